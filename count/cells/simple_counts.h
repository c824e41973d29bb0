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
// none to the most that fit, in a Tally or an Exact, on every board;
// nothing where a count does not fit in a Tally. Castles are rooks: K of
// them take K rows and K columns, matched one to one. A bishop keeps to one
// colour, whose diagonals cross as rows and columns do.
template <typename Count>
std::optional<std::vector<Count>> bishopsByColour(int rows, int columns);
template <typename Count>
std::optional<std::vector<Count>> castlesByFormula(int rows, int columns);

// The bishops on the squares of one colour alone: those where r + c has
// the parity of `colour`.
template <typename Count>
std::optional<std::vector<Count>> bishopsOnColour(int rows, int columns, int colour);

// The same on a board that is not square counted by sets of the colour's
// diagonals in use, a slower way that the count along the lines is held
// against: where the sets are few enough to count each, up to
// kMostBishopLines rows and columns together; nothing elsewhere.
bool diagonalSetsServe(int rows, int columns);
std::optional<std::vector<Tally>> bishopsOnColourBySets(int rows, int columns, int colour);
inline constexpr int kMostBishopLines = 41;

// The most pieces of code `type` that fit on a board of `rows` by `columns`
// cells, by formula; a code that names no piece attacks nothing.
int mostThatFit(int type, int rows, int columns);

}  // namespace engine
