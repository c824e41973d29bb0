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

// Each level of the search holds a board and what is known ahead of it,
// with room for what the compiler keeps beside them.
constexpr std::size_t kStackPerPiece = 2 * (sizeof(ChessDesk) + sizeof(Ahead)) + 256;

}  // namespace
}  // namespace NONATTACK_CORE

#if NONATTACK_SHAPE_AT_RUN_TIME
inline namespace NONATTACK_CORE {

int N = 0;
int M = 0;
int CELLS = 0;

}  // namespace NONATTACK_CORE

// Named after its words, for the table of boards to find. What the core
// makes on first use (the attack tables, the bound) is made for the board
// it first plays on, so it takes one shape a run.
extern const BoardCore* NONATTACK_CORE_ENTRY(int rows, int columns);
const BoardCore* NONATTACK_CORE_ENTRY(int rows, int columns) {
  static BoardCore shaped = {0, 0, listAll, maximal, attackTable, kStackPerPiece};
  const bool fits = rows >= kSmallestSide && rows <= kMostRows && columns >= kSmallestSide &&
                    columns <= kMostColumns && rows * columns <= kMostCells;
  if (!fits || (N != 0 && (N != rows || M != columns))) {
    return nullptr;
  }
  N = rows;
  M = columns;
  CELLS = rows * columns;
  shaped.rows = rows;
  shaped.columns = columns;
  return &shaped;
}
#else
// Named after the board, for the table of boards to find.
extern const BoardCore NONATTACK_CORE_ENTRY;
const BoardCore NONATTACK_CORE_ENTRY = {N, M, listAll, maximal, attackTable, kStackPerPiece};
#endif
