#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "options.h"

// A count made in parts, each of which may run on a machine of its own
// (--part I/P), and the sum of the parts (--sum). A part prints one line,
//   part 3/64 of --board 20x20 --piece queen --count 20: 1234567
// the question as the command line that asks it whole, which part of how
// many, and its terms: one for --count and --total, one for each number of
// pieces from 1 for --table. With --unique a term is N+F: N arrangements,
// and F, the sum over the board's other turns and mirrors of the
// arrangements each leaves unchanged, of which the sum makes the classes
// by Burnside's lemma.

// One term of a part's count, in decimal digits; `unchanged` empty
// without --unique.
struct PartTerm {
  std::string all;
  std::string unchanged;
};

// The question a request asks, as the command line that asks it whole:
// every option spelt out and in one order, so that the parts of one
// question print it alike however each was asked.
std::string questionOf(const Request& request);

// A part's line: part `index` (from 1) of `of`.
std::string partLine(const Request& request, const std::vector<PartTerm>& terms);

// What the part lines of `files` (standard input for "-") add up to: the
// whole answer as the question prints it asked whole, where every part of
// one question is there once; otherwise, and where a line is not a part
// line, `wrong` says why in one line (file:line where a line is to blame).
struct PartSum {
  std::string answer;
  std::string wrong;
};
PartSum sumParts(const About& about, const std::vector<std::string>& files);
