// The dialogue and the listings for scripts.
#include "listings.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

#include "console.h"
#include "memory.h"
#include "numbers.h"
#include "output_file.h"
#include "pieces.h"
#include "progress.h"
#include "watch.h"

namespace nonattack {

namespace {

// Room on the stack for the search to list `pieces` pieces on the board of
// `core`, a level each; where the system's hard limit leaves too little,
// said in one line.
bool stackFor(const BoardCore& core, int pieces) {
  const auto levels = static_cast<std::uint64_t>(std::clamp(pieces, 0, core.rows * core.columns));
  const std::uint64_t needed = (std::uint64_t{1} << 20) + levels * core.stackPerPiece;
  const std::uint64_t most = roomForStack(needed);
  if (most == 0) {
    return true;
  }
  std::cerr << program << ": listing " << pieces << " pieces on " << core.rows << "x"
            << core.columns << " would need " << sizeText(static_cast<long long>(needed))
            << " of stack, more than the " << sizeText(static_cast<long long>(most))
            << " that ulimit -s allows\n";
  return false;
}

}  // namespace

int dialogue(const BoardCore& core, const std::function<int(int)>& maximal) {
  emptyOutput();
  reportOutputError(program);
  int c = 0;
  int mode = 0;

  std::cout << "Input:\n"
            << pieceMenu([](const PieceFacts& piece) { return piece.name; }) << "\nYour choice is ";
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
    if (!stackFor(core, m)) {
      return 1;
    }
    long long found = 0;
    {
      const ListingProgress progress(program);
      found = core.listAll(c, m, false).found;
    }
    reportOutputError(program);
    std::cout << "\nNumber of arrangements: " << found;
  } else if (mode == MaximalNumber) {
    std::cout << "\nMaximal number of figures: " << maximal(c);
  }
  return 0;
}

namespace {

// Every arrangement to the file the command line names, and their number on
// standard output once they are all there. The first write that fails ends
// the listing. Listed on standard output, the arrangements have it to
// themselves, and their number goes to standard error; a reader that goes
// away, as `head` does, ends the listing quietly. listing() lists them and
// says what it found and wrote.
template <typename Listing>
int list(const Request& request, Listing listing) {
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
    listed = listing();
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

}  // namespace

int list(const BoardCore& core, const Request& request) {
  if (!stackFor(core, request.pieces)) {
    return 1;
  }
  return list(request, [&] { return core.listAll(request.piece, request.pieces, request.unique); });
}

// A listing of pieces of several kinds: each board a row of letters a rank,
// as a listing of one kind writes its 1s. The progress line hears of it
// every few thousand boards, by the first cell of the last one.
int listSet(const BoardCore& core, const Request& request) {
  const PieceSet& set = *request.set;
  const auto columns = static_cast<std::size_t>(core.columns);
  std::string block(static_cast<std::size_t>(core.rows) * (columns + 1) + 1, '\n');
  return list(request, [&] {
    const Watcher watcher = searchWatcher();
    long long handed = 0;
    const Listed listed =
        listMixed(tablesOf(core, set), set, request.unique, [&](const char* letters) {
          const std::string_view cells(letters);
          for (std::size_t row = 0; row < static_cast<std::size_t>(core.rows); ++row) {
            cells.copy(&block[row * (columns + 1)], columns, row * columns);
          }
          appendOutput(block.data(), block.size());
          if (watcher != nullptr && ++handed % 4096 == 0) {
            watcher(handed, static_cast<int>(cells.find_first_not_of('0')),
                    core.rows * core.columns);
          }
          return !listingStopped();
        });
    finishOutput();
    return BoardCore::Listing{listed.found, listed.written};
  });
}

// The attack tables of the kinds that a set holds, from the board's core.
KindTables tablesOf(const BoardCore& core, const PieceSet& set) {
  KindTables tables{};
  for (std::size_t kind = 0; kind < tables.size(); ++kind) {
    if (set.counts[kind] > 0) {
      tables[kind] = &core.attacks(PieceSet::kOrder[kind]);
    }
  }
  return tables;
}

}  // namespace nonattack
