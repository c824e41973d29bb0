#pragma once

#include <algorithm>
#include <cassert>

#include "mixed.h"

// The board that the kinds' tables share, and the number of 64-bit words
// that the engines' sets of its cells take.
namespace mixed_board {

// The first table given: every table is of one board.
inline const AttackTable& anyTable(const KindTables& tables) {
  const auto* first =
      std::find_if(tables.begin(), tables.end(), [](const AttackTable* table) { return table; });
  assert(first != tables.end() && "a table for one kind at least");
  return **first;
}

// The fewest 64-bit words that hold a set of `cells` cells: the engines
// are built for one to four.
inline int wordsFor(int cells) {
  return (cells + 63) / 64;
}

}  // namespace mixed_board
