#pragma once

#include <array>

#include "chess_desk.h"

// The cells of the board split into groups in which every cell attacks every
// other, for a piece code. Each cell holds the number of its group.
using Groups = std::array<int, CELLS>;

// The groups for pieces of code `type`, found once per code from the marking
// operations: each cell that no group holds yet, in row-major order, starts a
// group and takes in every later cell that attacks all cells taken so far;
// then cells left alone join a cell they attack in a group of two wherever
// re-pairing a chain of such groups makes room. Fewer groups make a tighter
// bound. Every code outside 1 to 5 attacks nothing, so each cell is a group.
const Groups& groupsOf(int type);

// How many more pieces can still go on a board, as its search scans on.
//
// Why cutting the search with it never loses an arrangement: no two pieces
// can stand in one group, since they would attack each other, and the pieces
// that the search adds from a scan position on stand on cells that are free
// at or after it. So at most one of them goes in each group that still holds
// such a cell, and when that many cannot reach the number wanted, nothing
// from this position on can.
class Bound {
 public:
  // For pieces of code `type` added to `desk` on cells from `from` on, with
  // cells numbered row by row.
  Bound(const ChessDesk& desk, int type, int from);

  // No more pieces than this fit at or after the scan position.
  int atMost() const { return live_; }

  // The scan moves past `cell`, a free cell of the board.
  void pass(int cell) {
    if (lastFree_[groups_[cell]] == cell) {
      --live_;
    }
  }

 private:
  const Groups& groups_;
  std::array<int, CELLS> lastFree_{};  // per group, its last free cell from `from` on, or -1
  int live_ = 0;                       // groups whose last free cell is still ahead
};
