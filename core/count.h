#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chess_desk.h"
#include "share_out.h"
#include "tally.h"

inline namespace NONATTACK_CORE {

// The number of arrangements of `pieces` pieces of code `type`: what a
// listing of them would write, counted the fastest way there is for the
// piece. Nothing where the count does not fit in a Tally.
std::optional<Tally> countArrangements(int type, int pieces, const Counting& how);

// The number of arrangements of every number of pieces, from none (the
// empty board, one way) to the most that fit.
std::optional<std::vector<Tally>> countEvery(int type, const Counting& how);

// Cell by cell, for any piece: the free cells ahead as a set, each piece on
// a later cell than the one before, as a listing places them, and the last
// piece counted as the cells left for it. Every other way is held against
// this one.
std::uint64_t countByCells(int type, int pieces, const Counting& how);
std::vector<std::uint64_t> everyByCells(int type, const Counting& how);

// Queens row by row, the top queen in the left half of the board.
std::uint64_t queensByRows(int pieces, const Counting& how);
std::vector<std::uint64_t> everyQueenByRows(const Counting& how);

// Bishops by colour and castles by formula, for every number of pieces from
// none to the most that fit; nothing where a count does not fit in a Tally.
std::optional<std::vector<Tally>> bishopsByColour();
std::optional<std::vector<Tally>> castlesByFormula();

}  // namespace NONATTACK_CORE
