#include "cells.h"
#include "chess_desk.h"
#include "classes.h"
#include "output_file.h"
#include "piece_bound.h"
#include "watch.h"

inline namespace NONATTACK_CORE {

Count NUM_ARR = 0;

namespace {

int firstCell = 0;  // of the arrangements being tried now
unsigned tried = 0;

// A watcher hears from the search every few thousand cells tried: often
// enough for a person watching, too seldom to cost the search anything.
void lookIn(int cell, int NUM_ITER) {
  if (NUM_ITER == 0) {
    firstCell = cell;
  }
  const Watcher watcher = searchWatcher();
  if (watcher != nullptr && ++tried % 4096 == 0) {
    watcher(NUM_ARR, firstCell, CELLS);
  }
}

}  // namespace

Count ChessDesk::call(int mode, int x, int y, int NUM_ITER, int NUM_FIG, int type) const {
  if (mode != AllArrangements && mode != MaximalNumber) {
    return 0;
  }
  Cells free;
  for (int cell = y * M + x; cell < CELLS; ++cell) {
    if (mas[cell / M][cell % M] == Free) {
      free.add(cell);
    }
  }
  Ahead ahead = boundFor(type).ahead(free);
  if (NUM_ITER + PieceBound::atMost(ahead) < NUM_FIG) {
    return mode == AllArrangements ? NUM_ARR : 0;
  }
  return call(mode, x, y, NUM_ITER, NUM_FIG, type, ahead);
}

// Each new piece goes on a free cell after the last one in row-major order,
// so every set of cells is tried once, and arrangements come out in
// lexicographic order of their cells. Every attack relation is symmetric, so
// marking only the new piece's attacks keeps all pieces apart. A cell is
// passed over without building its board where the bound shows that the
// cells its piece would leave free cannot take the rest, and the scan stops
// where nothing from there on can, or where a listing for a script can no
// longer be written.
Count ChessDesk::call(int mode, int x, int y, int NUM_ITER, int NUM_FIG, int type,
                      Ahead& rest) const {
  const PieceBound& bound = boundFor(type);
  const int n = NUM_ITER + 1;
  Ahead left;  // place() fills what is read of it
  ChessDesk desk;
  for (int cell = rest.free.next(y * M + x); cell < CELLS; cell = rest.free.next(cell)) {
    const int i = cell / M;
    const int j = cell % M;
    lookIn(cell, NUM_ITER);
    if (n == NUM_FIG) {
      rest.free.remove(cell);  // the last piece asks nothing more of what is ahead
    } else {
      bound.pass(rest, cell);
      if (n < NUM_FIG && !bound.leavesRoom(rest, cell, NUM_FIG - n, left)) {
        if (NUM_ITER + PieceBound::atMost(rest) < NUM_FIG) {
          break;
        }
        continue;
      }
    }
    desk = *this;
    markAttacks(desk, type, j, i);
    desk.mas[i][j] = Piece;
    if (n == NUM_FIG) {
      if (mode == MaximalNumber) {
        return 1;
      }
      if (!onlyFirstOfClasses || firstOfItsClass(desk)) {
        desk.Out();
        ++classesListed;
      }
      ++NUM_ARR;
      if (listingStopped()) {
        return NUM_ARR;
      }
    } else if (n < NUM_FIG) {
      const Count found = desk.call(mode, j, i, n, NUM_FIG, type, left);
      if (mode == MaximalNumber ? found != 0 : listingStopped()) {
        return mode == MaximalNumber ? 1 : NUM_ARR;
      }
    }
  }
  return mode == AllArrangements ? NUM_ARR : 0;
}

// One piece always fits on an empty board, and no more pieces than cells ever
// do, so the loop ends.
int maximalNumber(const ChessDesk& desk, int type) {
  int m = 1;
  while (desk.call(MaximalNumber, 0, 0, 0, m, type) != 0) {
    ++m;
  }
  return m - 1;
}

void ChessDesk::Out() const {
  char text[N * (M + 1) + 1];
  int k = 0;
  // cppcheck-suppress constVariable ; a row of a const board is already const
  for (const auto& row : mas) {
    for (const int cell : row) {
      text[k++] = cell == Piece ? '1' : '0';
    }
    text[k++] = '\n';
  }
  text[k++] = '\n';
  appendOutput(text, sizeof text);
}

}  // namespace NONATTACK_CORE
