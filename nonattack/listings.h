#pragma once

#include <functional>

#include "board_core.h"
#include "mixed.h"
#include "options.h"
#include "piece_set.h"

namespace nonattack {

// What nonattack lists: its dialogue, and the listings for scripts, to the
// arrangement file or standard output.

// The program's name, as it says it on standard error.
inline constexpr const char* program = "nonattack";

// The dialogue on the board of `core`; `maximal` answers its second mode
// for a piece code. It ends with status 0 whatever was answered, but where
// the stack cannot hold the listing asked for.
int dialogue(const BoardCore& core, const std::function<int(int)>& maximal);

// --list: every arrangement of one kind's pieces, or of a set's of several
// kinds, and their number; the exit status.
int list(const BoardCore& core, const Request& request);
int listSet(const BoardCore& core, const Request& request);

// The attack tables of the kinds that a set holds, from the board's core.
KindTables tablesOf(const BoardCore& core, const PieceSet& set);

}  // namespace nonattack
