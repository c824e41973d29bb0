#pragma once

#include "cell_set.h"
#include "chess_desk.h"

inline namespace NONATTACK_CORE {

// A set of cells of this board.
using Cells = CellSet<(kMostCells + 63) / 64>;

// A piece's attacks from the table, as a set of this board's cells.
inline Cells attacksAsCells(const AttackTable& table, int cell) {
  return Cells::of(table.from(cell));
}

}  // namespace NONATTACK_CORE
