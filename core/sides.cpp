/*
 * Finds the core for a board side given at run time, through a fixed table of addresses.
 */
#include <array>

#include "side_core.h"

// Defined by each side's core.
extern const SideCore coreOfSide1, coreOfSide2, coreOfSide3, coreOfSide4, coreOfSide5, coreOfSide6,
    coreOfSide7, coreOfSide8, coreOfSide9, coreOfSide10, coreOfSide11, coreOfSide12, coreOfSide13,
    coreOfSide14, coreOfSide15, coreOfSide16;

const SideCore* coreForSide(int side) {
  // Must stay in order of side, without gaps: position alone picks the core.
  static const std::array<const SideCore*, kLargestSide> cores = {
      &coreOfSide1,  &coreOfSide2,  &coreOfSide3,  &coreOfSide4,  &coreOfSide5,  &coreOfSide6,
      &coreOfSide7,  &coreOfSide8,  &coreOfSide9,  &coreOfSide10, &coreOfSide11, &coreOfSide12,
      &coreOfSide13, &coreOfSide14, &coreOfSide15, &coreOfSide16};
  // Side 16 reads index 15; 0 and 17 fail the test first, so at() never throws.
  return side >= 1 && side <= kLargestSide ? cores.at(side - 1) : nullptr;
}
