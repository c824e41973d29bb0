#include <functional>
#include <iostream>

#include "board_core.h"
#include "console.h"
#include "counts.h"
#include "listings.h"
#include "memory.h"
#include "options.h"
#include "output_file.h"
#include "piece_set.h"
#include "pieces.h"
#include "signals.h"
#include "simple_counts.h"

using namespace nonattack;  // the program's own

namespace {

// A set of one kind is that piece's question, answered as the options for
// one piece answer it, 0s and 1s in the file.
Request oneKind(Request request) {
  const PieceSet& set = *request.set;
  for (std::size_t kind = 0; kind < set.counts.size(); ++kind) {
    if (set.counts[kind] > 0) {
      request.piece = PieceSet::kOrder[kind];
      request.pieces = set.counts[kind];
    }
  }
  request.set.reset();
  return request;
}

}  // namespace

int main(int argc, char** argv) {
  failWritesPastTheSizeLimit();
  shareHeapsWithinLimits();
  keepStandardOutput();
  const About about = {program, 4, true, "asks", " and prints how many there are"};
  const Request request = readRequest(about, argc, argv);
  if (const int status = answerRequest(about, request); status >= 0) {
    return status;
  }
  if (request.action == Request::Action::Sum) {
    return sumOfParts(about, request);
  }
  const BoardCore* const built = coreFor(request.rows, request.columns);
  if (built == nullptr) {
    std::cerr << program << ": this build holds no core for a board of " << request.rows << "x"
              << request.columns << "\n";
    return 2;
  }
  const BoardCore& core = *built;
  if (request.set && request.set->kinds() > 1) {
    return request.action == Request::Action::List ? listSet(core, request)
                                                   : countSet(core, request);
  }
  const Request single = request.set ? oneKind(request) : request;
  // Past the cores' sides the most that fit are told by formula: the search
  // takes seconds to find them on the largest boards. The formula gives
  // what the search finds on every board with a core.
  const bool past = request.rows > kLargestCoreSide || request.columns > kLargestCoreSide;
  const std::function<int(int)> maximal = [&](int type) {
    return past ? engine::mostThatFit(type, request.rows, request.columns) : core.maximal(type);
  };
  if (past && (single.piece == Bishop || single.piece == Castle) &&
      (single.action == Request::Action::Count || single.action == Request::Action::Table ||
       single.action == Request::Action::Total)) {
    return printExactly(single);
  }
  switch (single.action) {
    case Request::Action::List: return list(core, single);
    case Request::Action::Count: return count(core, single);
    case Request::Action::Table: return table(core, single, maximal);
    case Request::Action::Total: return total(core, single, maximal);
    case Request::Action::Max: return printResult(program, std::to_string(maximal(single.piece)));
    default: {
      // The dialogue ends with status 0 whatever happens; a standard output
      // that could not take it is only said.
      const int status = dialogue(core, maximal);
      standardOutputWritten(program);
      return status;
    }
  }
}
