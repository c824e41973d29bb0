#pragma once

#include "cells.h"
#include "chess_desk.h"
#include "output_file.h"
#include "piece_bound.h"
#include "watch.h"

inline namespace NONATTACK_CORE {

// Arrangements found by every mode-1 search of this run.
extern Count NUM_ARR;

// The maximal-number mode as the dialogues run it: searches `desk` for one
// more piece each time until that fails, and returns the last number that fit.
int maximalNumber(const ChessDesk& desk, int type);

// The sink of ChessDesk::call: every arrangement to the arrangement file, by
// the board's Out, until a write fails where that ends the listing; or,
// with a filter, those that it keeps, as the first of each class.
// (A filter rather than a sink of its own, so that a core builds the search
// once.) What is still held for the file is written when the sink goes.
class ToArrangementFile {
 public:
  using Filter = bool (*)(const ChessDesk& desk);

  explicit ToArrangementFile(Filter keep = nullptr) : keep_(keep) {}
  ~ToArrangementFile() { finishOutput(); }
  ToArrangementFile(const ToArrangementFile&) = delete;
  ToArrangementFile& operator=(const ToArrangementFile&) = delete;
  ToArrangementFile(ToArrangementFile&&) = delete;
  ToArrangementFile& operator=(ToArrangementFile&&) = delete;

  bool take(const ChessDesk& desk) {
    if (keep_ != nullptr && !keep_(desk)) {
      return true;
    }
    ++written_;
    desk.Out();
    return !listingStopped();
  }

  // The arrangements it has written.
  long long written() const { return written_; }

 private:
  Filter keep_;
  long long written_ = 0;
};

// The search behind ChessDesk::call, which hands each arrangement it finds
// in mode 1 to a sink: sink.take(desk) gets the board that holds it and
// says whether the listing goes on. call's sink appends the board to the
// arrangement file; a listing of classes keeps the first of each.
//
// Each new piece goes on a free cell after the last one in row-major order,
// so every set of cells is tried once, and arrangements come out in
// lexicographic order of their cells. Every attack relation is symmetric, so
// marking only the new piece's attacks keeps all pieces apart. A cell is
// passed over without building its board where the bound shows that the
// cells its piece would leave free cannot take the rest, and the scan stops
// where nothing from there on can, or where the sink wants no more.
template <typename Sink>
class Search {
 public:
  Search(int mode, int NUM_FIG, int type, Sink& sink)
      : mode_(mode),
        NUM_FIG_(NUM_FIG),
        type_(type),
        bound_(boundFor(type)),
        sink_(sink),
        watcher_(searchWatcher()) {}

  // What call(mode, x, y, NUM_ITER, NUM_FIG, type) on `board` returns.
  Count from(const ChessDesk& board, int x, int y, int NUM_ITER) {
    if (mode_ != AllArrangements && mode_ != MaximalNumber) {
      return 0;
    }
    Cells free;
    for (int cell = y * M + x; cell < CELLS; ++cell) {
      if (board.mas[cell / M][cell % M] == Free) {
        free.add(cell);
      }
    }
    Ahead ahead = bound_.ahead(free);
    if (NUM_ITER + PieceBound::atMost(ahead) < NUM_FIG_) {
      return mode_ == AllArrangements ? NUM_ARR : 0;
    }
    return scan(board, x, y, NUM_ITER, ahead);
  }

 private:
  // The search on `board`, told what is known of its free cells from
  // column x, row y on, as the caller's board and its new piece leave them.
  // It keeps that up to date as it scans, for the caller has no more use
  // for it.
  Count scan(const ChessDesk& board, int x, int y, int NUM_ITER, Ahead& rest) {
    const int n = NUM_ITER + 1;
    Ahead left;  // place() fills what is read of it
    ChessDesk desk;
    for (int cell = rest.free.next(y * M + x); cell < CELLS; cell = rest.free.next(cell)) {
      const int i = cell / M;
      const int j = cell % M;
      lookIn(cell, NUM_ITER);
      if (n == NUM_FIG_) {
        rest.free.remove(cell);  // the last piece asks nothing more of what is ahead
      } else {
        bound_.pass(rest, cell);
        if (n < NUM_FIG_ && !bound_.leavesRoom(rest, cell, NUM_FIG_ - n, left)) {
          if (NUM_ITER + PieceBound::atMost(rest) < NUM_FIG_) {
            break;
          }
          continue;
        }
      }
      desk = board;
      markAttacks(desk, type_, j, i);
      desk.mas[i][j] = Piece;
      if (n == NUM_FIG_) {
        if (mode_ == MaximalNumber) {
          return 1;
        }
        stopped_ = !sink_.take(desk);
        ++NUM_ARR;
        if (stopped_) {
          return NUM_ARR;
        }
      } else if (n < NUM_FIG_) {
        const Count found = scan(desk, j, i, n, left);
        if (mode_ == MaximalNumber ? found != 0 : stopped_) {
          return mode_ == MaximalNumber ? 1 : NUM_ARR;
        }
      }
    }
    return mode_ == AllArrangements ? NUM_ARR : 0;
  }

  // A watcher hears from the search every few thousand cells tried: often
  // enough for a person watching, too seldom to cost the search anything.
  void lookIn(int cell, int NUM_ITER) {
    if (NUM_ITER == 0) {
      firstCell_ = cell;
    }
    if (watcher_ != nullptr && ++tried_ % 4096 == 0) {
      watcher_(NUM_ARR, firstCell_, CELLS);
    }
  }

  int mode_;
  int NUM_FIG_;
  int type_;
  const PieceBound& bound_;
  Sink& sink_;
  Watcher watcher_;
  bool stopped_ = false;
  int firstCell_ = 0;  // of the arrangements being tried now
  unsigned tried_ = 0;
};

}  // namespace NONATTACK_CORE
