#pragma once

#include <cstddef>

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
  // About the most stack that each piece of a listing takes the search, a
  // board and what it knows of the cells ahead: for the largest boards,
  // some megabytes for every few hundred pieces.
  std::size_t stackPerPiece;
};

// The core for boards of `rows` by `columns` cells: up to kLargestCoreSide
// rows and columns, the core built for that board; past it, the core of as
// many 64-bit words as the board's cells take, set to the board's shape,
// which it keeps for the rest of the run. nullptr for a board that no core
// is built for, and for a second shape of one core's words.
const BoardCore* coreFor(int rows, int columns);
