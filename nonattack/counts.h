#pragma once

#include <functional>

#include "board_core.h"
#include "options.h"

namespace nonattack {

// What nonattack counts for scripts, without a file: one number of pieces,
// every number, all of them together, a set of several kinds, each whole or
// in parts; and the sum of the parts. Each returns the exit status.

// --count K, with --unique the classes too.
int count(const BoardCore& core, const Request& request);
// --table, every number of pieces up to the most that fit, which `maximal`
// tells for a piece code.
int table(const BoardCore& core, const Request& request, const std::function<int(int)>& maximal);
// --total, any number of pieces, the empty board among them.
int total(const BoardCore& core, const Request& request, const std::function<int(int)>& maximal);
// --pieces SET --count.
int countSet(const BoardCore& core, const Request& request);
// Bishops and castles on a board past the cores' sides, by formula in
// numbers of any size.
int printExactly(const Request& request);
// --sum FILE...
int sumOfParts(const About& about, const Request& request);

}  // namespace nonattack
