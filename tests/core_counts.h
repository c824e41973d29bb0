#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chess_desk.h"
#include "engine.h"
#include "queens.h"
#include "search.h"
#include "simple_counts.h"

// The counting engines on this core's board, its attacks read off its own
// marking operations, for the tests that hold them against the core's
// search and one another: the engines themselves know no search.
inline namespace NONATTACK_CORE {

inline Counted<Tally> countArrangements(int type, int pieces, const Counting& how) {
  return engine::countArrangements(attackTable(type), type, pieces, how);
}

// From none to the most that fit, which the search tells.
inline Counted<std::vector<Tally>> countEvery(int type, const Counting& how) {
  return engine::countEvery(
      attackTable(type), type, [type] { return maximalNumber(ChessDesk(), type); }, how);
}

// Cell by cell, where the counts fit in 64 bits, as on every board a walk
// finishes on in a test.
inline std::uint64_t countByCells(int type, int pieces, const Counting& how) {
  return static_cast<std::uint64_t>(engine::countByCells(attackTable(type), pieces, how).value());
}

inline std::vector<std::uint64_t> everyByCells(int type, const Counting& how) {
  const std::vector<Tally> every = engine::everyByCells(attackTable(type), how).value();
  return {every.begin(), every.end()};
}

// Queens row by row, the reference for their other ways.
inline std::uint64_t queensByRows(int pieces, const Counting& how) {
  return queens::byRows(*queens::Board::read(attackTable(Queen)), pieces, how);
}

inline std::vector<std::uint64_t> everyQueenByRows(const Counting& how) {
  return queens::everyByRows(*queens::Board::read(attackTable(Queen)), how);
}

inline std::optional<std::vector<Tally>> bishopsByColour() {
  return engine::bishopsByColour<Tally>(N, M);
}

inline std::optional<std::vector<Tally>> castlesByFormula() {
  return engine::castlesByFormula<Tally>(N, M);
}

inline int mostThatFit(int type) {
  return engine::mostThatFit(type, N, M);
}

}  // namespace NONATTACK_CORE
