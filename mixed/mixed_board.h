#pragma once

#include <algorithm>
#include <cassert>

#include "mixed.h"

// The board that the kinds' tables share.
namespace mixed_board {

// The first table given: every table is of one board.
inline const AttackTable& anyTable(const KindTables& tables) {
  const auto* first =
      std::find_if(tables.begin(), tables.end(), [](const AttackTable* table) { return table; });
  assert(first != tables.end() && "a table for one kind at least");
  return **first;
}

}  // namespace mixed_board
