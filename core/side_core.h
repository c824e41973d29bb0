#pragma once

#include <optional>
#include <vector>

#include "share_out.h"
#include "tally.h"

// What a program asks of the core of one board side. The cores of all sides
// are built from the same sources, each with its side as a constant; a
// program that holds several reaches the one it was asked for through this.
struct SideCore {
  int side;
  // Mode 1 of the dialogue: lists every arrangement of `pieces` pieces of code
  // `type` to the arrangement file, and returns the arrangements that this
  // side's searches have found so far in the run.
  long long (*listAll)(int type, int pieces);
  // Mode 2 of the dialogue: the most pieces of code `type` that fit.
  int (*maximal)(int type);
  // The number of arrangements of `pieces` pieces of code `type`, counted
  // without writing them; nothing where it does not fit in a Tally.
  std::optional<Tally> (*count)(int type, int pieces, const Counting& how);
  // The numbers of arrangements of every number of pieces from none to the
  // most that fit.
  std::optional<std::vector<Tally>> (*countEvery)(int type, const Counting& how);
};

inline constexpr int kLargestSide = 16;

// The core for boards of `side`, or nullptr for a side from outside 1 to
// kLargestSide.
const SideCore* coreForSide(int side);
