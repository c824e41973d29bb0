// This board's entry in the table of boards.
#include "board_core.h"

#include "classes.h"
#include "search.h"

inline namespace NONATTACK_CORE {
namespace {

BoardCore::Listing listAll(int type, int pieces, bool firstOfClasses) {
  const ChessDesk desk;
  if (!firstOfClasses) {
    const Count before = NUM_ARR;
    desk.call(AllArrangements, 0, 0, 0, pieces, type);
    return {NUM_ARR, NUM_ARR - before};
  }
  ToArrangementFile classes(firstOfItsClass);
  Search<ToArrangementFile>(AllArrangements, pieces, type, classes).from(desk, 0, 0, 0);
  return {NUM_ARR, classes.written()};
}

int maximal(int type) {
  return maximalNumber(ChessDesk(), type);
}

}  // namespace
}  // namespace NONATTACK_CORE

// Named after the board, for the table of boards to find.
extern const BoardCore NONATTACK_CORE_ENTRY;
const BoardCore NONATTACK_CORE_ENTRY = {N, M, listAll, maximal, attackTable};
