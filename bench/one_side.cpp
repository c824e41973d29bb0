// The table of boards of a program that holds the core of one board alone,
// the board it is built with: the same program as nonattack otherwise, for
// timing what holding every board costs. Every board asked for gets that
// one core.
#include "board_core.h"
#include "chess_desk.h"

extern const BoardCore NONATTACK_CORE_ENTRY;

const BoardCore* coreFor(int /*rows*/, int /*columns*/) {
  return &NONATTACK_CORE_ENTRY;
}
