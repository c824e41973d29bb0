// The table of sides of a program that holds the core of one side alone,
// the side it is built with: the same program as nonattack otherwise, for
// timing what holding every side costs. Every --side gets that one core.
#include "chess_desk.h"
#include "side_core.h"

extern const SideCore NONATTACK_JOIN(coreOfSide, NONATTACK_SIDE);

const SideCore* coreForSide(int /*side*/) {
  return &NONATTACK_JOIN(coreOfSide, NONATTACK_SIDE);
}
