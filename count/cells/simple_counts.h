#pragma once

#include <optional>
#include <vector>

#include "attack_table.h"
#include "exact.h"
#include "share_out.h"
#include "tally.h"

// Counts that need nothing but the table of attacks, or nothing but the
// board's shape.
namespace engine {

// Cell by cell, for any piece: the free cells ahead as a set, each piece on
// a later cell than the one before, as a listing places them, and the last
// piece counted as the cells left for it: every set of cells of which no
// two attack each other is counted once, which is the definition itself.
// Every other way is held against this one. Nothing where a count does not
// fit in a Tally.
std::optional<Tally> countByCells(const AttackTable& attacks, int pieces, const Counting& how);
std::optional<std::vector<Tally>> everyByCells(const AttackTable& attacks, const Counting& how);

// Bishops by colour and castles by formula, for every number of pieces from
// none to the most that fit, in a Tally or an Exact; nothing where a count
// does not fit in a Tally. Castles are rooks: K of them take K rows and K
// columns, matched one to one. A bishop keeps to one colour, whose
// diagonals cross as rows and columns do.
template <typename Count>
std::optional<std::vector<Count>> bishopsByColour(int rows, int columns);
template <typename Count>
std::optional<std::vector<Count>> castlesByFormula(int rows, int columns);

// Whether bishopsByColour() counts on the board: on a square board of any
// size, where the diagonals of a colour nest; on another, while the sets of
// a colour's diagonals are few enough to count each, which they are up to
// kMostBishopLines rows and columns together.
bool bishopsByColourServes(int rows, int columns);
inline constexpr int kMostBishopLines = 41;

// The bishops on the squares of one colour alone: those where r + c has
// the parity of `colour`.
std::optional<std::vector<Tally>> bishopsOnColour(int rows, int columns, int colour);

// The most pieces of code `type` that fit on a board of `rows` by `columns`
// cells, by formula; a code that names no piece attacks nothing.
int mostThatFit(int type, int rows, int columns);

}  // namespace engine
