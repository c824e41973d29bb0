#include <iostream>
#include <optional>

#include "board_core.h"
#include "console.h"
#include "engine.h"
#include "memory.h"
#include "options.h"
#include "output_file.h"
#include "pieces.h"
#include "progress.h"
#include "share_out.h"
#include "signals.h"
#include "tally.h"

namespace {

const char* const program = "nonattack";

// The program's dialogue, on the board of `core`.
int dialogue(const BoardCore& core) {
  emptyOutput();
  reportOutputError(program);
  int c = 0;
  int mode = 0;

  std::cout << "Input:\n1 - knight\n2 - king\n3 - queen\n4 - bishop\n5 - castle"
            << "\nYour choice is ";
  if (!readNumber(program, c)) {
    return 0;
  }
  std::cout << "\nInput mode: 1 - all arrangements, 2 - maximal number of figures"
            << "\nYour choice is ";
  if (!readNumber(program, mode)) {
    return 0;
  }

  if (mode == AllArrangements) {
    std::cout << "\nInput number of figures: ";
    int m = 1;
    if (!readNumber(program, m)) {
      return 0;
    }
    long long found = 0;
    {
      const ListingProgress progress(program);
      found = core.listAll(c, m, false).found;
    }
    reportOutputError(program);
    std::cout << "\nNumber of arrangements: " << found;
  } else if (mode == MaximalNumber) {
    std::cout << "\nMaximal number of figures: " << core.maximal(c);
  }
  return 0;
}

// Every arrangement to the file the command line names, and their number on
// standard output once they are all there. The first write that fails ends
// the listing. Listed on standard output, the arrangements have it to
// themselves, and their number goes to standard error; a reader that goes
// away, as `head` does, ends the listing quietly.
int list(const BoardCore& core, const Request& request) {
  if (!request.output.empty()) {
    chooseOutput(request.output.c_str());
  }
  stopListingOnFailure();
  emptyOutput();
  if (reportOutputError(program)) {
    return 1;
  }
  BoardCore::Listing listed{};
  {
    const ListingProgress progress(program);
    listed = core.listAll(request.piece, request.pieces, request.unique);
  }
  if (outputReaderGone()) {
    return 1;
  }
  if (reportOutputError(program)) {
    return 1;
  }
  // With --unique, the classes are the arrangements written.
  const std::string found =
      std::to_string(listed.found) + (request.unique ? " " + std::to_string(listed.written) : "");
  if (outputIsStandard()) {
    std::cerr << found << '\n';
    return 0;
  }
  return printResult(program, found);
}

// Counts with every core, or as many threads as asked, showing how far
// they have come.
template <typename Counted>
auto countShowing(const Request& request, Counted counted) {
  CountWatch watch;
  watch.parts = request.unique ? 2 : 1;  // all arrangements, then their classes
  CountingProgress progress(program, watch);
  Counting how;
  how.jobs = request.jobs > 0 ? request.jobs : coreCount();
  how.memory = countMemory();
  how.watch = &watch;
  how.meanwhile = [&] { progress.update(); };
  return counted(how);
}

// Why a count gave no number.
template <typename Counts>
int refused(const Counted<Counts>& count) {
  const std::string allowed = sizeText(static_cast<long long>(count.memoryAllowed));
  if (count.memoryNeeded == kMemoryUntold) {
    std::cerr << program << ": the count would need more memory than the " << allowed
              << " it may take here\n";
  } else if (count.memoryNeeded > 0) {
    std::cerr << program << ": the count would need "
              << sizeText(static_cast<long long>(
                     std::min<std::uint64_t>(count.memoryNeeded, kCountMemoryCeiling * 1024)))
              << " of memory, more than the " << allowed << " it may take here\n";
  } else {
    std::cerr << program << ": the count is too large: past 2^128 - 1\n";
  }
  return 1;
}

// The number of arrangements, counted without a file.
// With --unique, the number of their classes after it.
int count(const BoardCore& core, const Request& request) {
  // More pieces than squares stand in no way at all: said before anything
  // is made for that many.
  if (request.pieces > core.rows * core.columns) {
    return printResult(program, request.unique ? "0 0" : "0");
  }
  const AttackTable& attacks = core.attacks(request.piece);
  const auto [found, classes] = countShowing(request, [&](const Counting& how) {
    const Counted<Tally> all =
        engine::countArrangements(attacks, request.piece, request.pieces, how);
    if (!all || !request.unique) {
      return std::make_pair(all, Counted<std::vector<Tally>>());
    }
    std::vector<Tally> byPieces(static_cast<std::size_t>(request.pieces) + 1);
    byPieces.back() = *all;
    how.watch->part = 1;
    return std::make_pair(
        all, engine::countClasses(attacks, request.piece, byPieces, request.pieces, how));
  });
  if (!found) {
    return refused(found);
  }
  if (!request.unique) {
    return printResult(program, tallyText(*found));
  }
  if (!classes) {
    return refused(classes);
  }
  return printResult(program, tallyText(*found) + " " + tallyText(classes->back()));
}

// The number of arrangements of every number of pieces that fit, a line
// each, as "K count".
// With --unique, "K count classes".
int table(const BoardCore& core, const Request& request) {
  const AttackTable& attacks = core.attacks(request.piece);
  const auto [counts, classes] = countShowing(request, [&](const Counting& how) {
    const Counted<std::vector<Tally>> all = engine::countEvery(
        attacks, request.piece, [&] { return core.maximal(request.piece); }, how);
    if (!all || !request.unique) {
      return std::make_pair(all, Counted<std::vector<Tally>>());
    }
    how.watch->part = 1;
    return std::make_pair(all, engine::countClasses(attacks, request.piece, *all, 0, how));
  });
  if (!counts) {
    return refused(counts);
  }
  if (request.unique && !classes) {
    return refused(classes);
  }
  std::string lines;
  for (std::size_t k = 1; k < counts->size(); ++k) {
    lines += std::to_string(k) + " " + tallyText((*counts)[k]) +
             (request.unique ? " " + tallyText((*classes)[k]) : "") +
             (k + 1 < counts->size() ? "\n" : "");
  }
  return printResult(program, lines);
}

}  // namespace

int main(int argc, char** argv) {
  failWritesPastTheSizeLimit();
  keepStandardOutput();
  const About about = {program, 4, true, "asks", " and prints how many there are"};
  const Request request = readRequest(about, argc, argv);
  if (const int status = answerRequest(about, request); status >= 0) {
    return status;
  }
  const BoardCore* const built = coreFor(request.rows, request.columns);
  if (built == nullptr) {
    std::cerr << program << ": this build holds no core for a board of " << request.rows << "x"
              << request.columns << "\n";
    return 2;
  }
  const BoardCore& core = *built;
  switch (request.action) {
    case Request::Action::List: return list(core, request);
    case Request::Action::Count: return count(core, request);
    case Request::Action::Table: return table(core, request);
    case Request::Action::Max:
      return printResult(program, std::to_string(core.maximal(request.piece)));
    default: {
      // The dialogue ends with status 0 whatever happens; a standard output
      // that could not take it is only said.
      dialogue(core);
      standardOutputWritten(program);
      return 0;
    }
  }
}
