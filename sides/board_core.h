#pragma once

#include <optional>
#include <vector>

#include "board_range.h"
#include "engine.h"
#include "share_out.h"
#include "tally.h"

// What a program asks of the core of one board. The cores of all boards are
// built from the same sources, each with its rows and columns as constants;
// a program that holds several reaches the one it was asked for through
// this.
struct BoardCore {
  int rows;
  int columns;
  // Mode 1 of the dialogue: lists every arrangement of `pieces` pieces of code
  // `type` to the arrangement file, and returns the arrangements that this
  // board's searches have found so far in the run.
  long long (*listAll)(int type, int pieces);
  // Mode 2 of the dialogue: the most pieces of code `type` that fit.
  int (*maximal)(int type);
  // The number of arrangements of `pieces` pieces of code `type`, counted
  // without writing them; nothing where it does not fit in a Tally or would
  // need more memory than a count may take.
  Counted<Tally> (*count)(int type, int pieces, const Counting& how);
  // The numbers of arrangements of every number of pieces from none to the
  // most that fit.
  Counted<std::vector<Tally>> (*countEvery)(int type, const Counting& how);
};

// The core for boards of `rows` by `columns` cells, or nullptr for a board
// that no core is built for.
const BoardCore* coreFor(int rows, int columns);
