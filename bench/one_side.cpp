// The table of boards of a program that holds the core of one board alone,
// the board it is built with: the same program as nonattack otherwise, for
// timing what holding every board costs. It refuses every other board.
#include "board_core.h"
#include "chess_desk.h"

extern const BoardCore NONATTACK_CORE_ENTRY;

const BoardCore* coreFor(int rows, int columns) {
  return rows == N && columns == M ? &NONATTACK_CORE_ENTRY : nullptr;
}
