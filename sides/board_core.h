#pragma once

#include "attack_table.h"
#include "board_range.h"

// What a program asks of the core of one board. The cores of all boards are
// built from the same sources, each with its rows and columns as constants;
// a program that holds several reaches the one it was asked for through
// this.
struct BoardCore {
  // What a listing found: its arrangements, and those it wrote, the first
  // of each class where it was asked for no more.
  struct Listing {
    long long found;
    long long written;
  };

  int rows;
  int columns;
  // Mode 1 of the dialogue: lists every arrangement of `pieces` pieces of code
  // `type` to the arrangement file, or only the first of each class that the
  // turns and mirrors of the board make; `found` is what this board's
  // searches have found so far in the run.
  Listing (*listAll)(int type, int pieces, bool firstOfClasses);
  // Mode 2 of the dialogue: the most pieces of code `type` that fit.
  int (*maximal)(int type);
  // The cells that a piece of code `type` attacks from each cell, as the
  // board's marking operations mark them: what the counting engines count
  // from.
  const AttackTable& (*attacks)(int type);
};

// The core for boards of `rows` by `columns` cells, or nullptr for a board
// that no core is built for.
const BoardCore* coreFor(int rows, int columns);
