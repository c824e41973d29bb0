// This side's entry in the table of sides.
#include "side_core.h"

#include "chess_desk.h"
#include "count.h"

inline namespace NONATTACK_CORE {
namespace {

long long listAll(int type, int pieces) {
  const ChessDesk desk;
  desk.call(AllArrangements, 0, 0, 0, pieces, type);
  return NUM_ARR;
}

int maximal(int type) {
  return maximalNumber(ChessDesk(), type);
}

}  // namespace
}  // namespace NONATTACK_CORE

// Named after the side, for the table of sides to find.
extern const SideCore NONATTACK_JOIN(coreOfSide, NONATTACK_SIDE);
const SideCore NONATTACK_JOIN(coreOfSide, NONATTACK_SIDE) = {N, listAll, maximal, countArrangements,
                                                             countEvery};
