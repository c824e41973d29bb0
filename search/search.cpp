#include "search.h"

inline namespace NONATTACK_CORE {

Count NUM_ARR = 0;

Count ChessDesk::call(int mode, int x, int y, int NUM_ITER, int NUM_FIG, int type) const {
  ToArrangementFile file;
  return Search<ToArrangementFile>(mode, NUM_FIG, type, file).from(*this, x, y, NUM_ITER);
}

// One piece always fits on an empty board, and no more pieces than cells ever
// do, so the loop ends.
int maximalNumber(const ChessDesk& desk, int type) {
  int m = 1;
  while (desk.call(MaximalNumber, 0, 0, 0, m, type) != 0) {
    ++m;
  }
  return m - 1;
}

}  // namespace NONATTACK_CORE
