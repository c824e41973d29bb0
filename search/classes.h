#pragma once

#include "chess_desk.h"

inline namespace NONATTACK_CORE {

// Whether the arrangement on `desk` comes first, in the order of the
// listing, of all those that the turns and mirrors of the board make of it:
// the one arrangement of its class that a listing of classes writes, as the
// filter of its sink. Two arrangements of as many pieces are in the
// listing's order as their sets of cells are at the first cell that one
// holds and the other does not.
bool firstOfItsClass(const ChessDesk& desk);

}  // namespace NONATTACK_CORE
