#pragma once

#include <optional>
#include <vector>

#include "attack_table.h"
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
// none to the most that fit; nothing where a count does not fit in a Tally.
// Castles are rooks: K of them take K rows and K columns, matched one to
// one. A bishop keeps to one colour, whose diagonals cross as rows and
// columns do.
std::optional<std::vector<Tally>> bishopsByColour(int rows, int columns);
std::optional<std::vector<Tally>> castlesByFormula(int rows, int columns);

// The bishops on the squares of one colour alone: those where r + c has
// the parity of `colour`.
std::optional<std::vector<Tally>> bishopsOnColour(int rows, int columns, int colour);

}  // namespace engine
