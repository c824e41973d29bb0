#pragma once

#include <string>

#include "arrangement_file.h"

// An arrangement as the squares of its pieces, in the order of the rows of
// the file: "a8 e7 h6 f5 c4 g3 b2 d1"; each with its letter before it where
// the file names the pieces' kinds: "Ka3 Kc3 Rb1".
std::string squaresOf(const Arrangement& arrangement);

// The piece placement of FEN: ranks from the 8th down, a letter for each
// piece, a digit for each run of empty squares. A piece of a file of one
// kind is `piece`; a file of several names each.
std::string fenOf(const Arrangement& arrangement, int piece);
