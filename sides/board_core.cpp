// This board's entry in the table of boards.
#include "board_core.h"

#include "chess_desk.h"
#include "classes.h"

inline namespace NONATTACK_CORE {
namespace {

BoardCore::Listing listAll(int type, int pieces, bool firstOfClasses) {
  const ChessDesk desk;
  onlyFirstOfClasses = firstOfClasses;
  const long long before = classesListed;
  desk.call(AllArrangements, 0, 0, 0, pieces, type);
  return {NUM_ARR, classesListed - before};
}

int maximal(int type) {
  return maximalNumber(ChessDesk(), type);
}

}  // namespace
}  // namespace NONATTACK_CORE

// Named after the board, for the table of boards to find.
extern const BoardCore NONATTACK_CORE_ENTRY;
const BoardCore NONATTACK_CORE_ENTRY = {N, M, listAll, maximal, attackTable};
