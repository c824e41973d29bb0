#include <algorithm>
#include <functional>
#include <iostream>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

#include "board_core.h"
#include "console.h"
#include "engine.h"
#include "exact.h"
#include "fixed.h"
#include "memory.h"
#include "mixed.h"
#include "options.h"
#include "output_file.h"
#include "parts.h"
#include "pieces.h"
#include "progress.h"
#include "queens.h"
#include "share_out.h"
#include "signals.h"
#include "simple_counts.h"
#include "symmetries.h"
#include "tally.h"
#include "watch.h"

namespace {

const char* const program = "nonattack";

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

// The program's dialogue, on the board of `core`; `maximal` answers its
// second mode for a piece code. It ends with status 0 whatever was
// answered, but where the stack cannot hold the listing asked for.
template <typename Maximal>
int dialogue(const BoardCore& core, Maximal maximal) {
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

int list(const BoardCore& core, const Request& request) {
  if (!stackFor(core, request.pieces)) {
    return 1;
  }
  return list(request, [&] { return core.listAll(request.piece, request.pieces, request.unique); });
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

// What a count came to: its lines, or why there are none.
struct Answer {
  std::string lines;
  bool refused = false;
  std::uint64_t memoryNeeded = 0;  // where it was refused for memory
  std::uint64_t memoryAllowed = 0;
};

template <typename Counts>
Answer refusal(const Counted<Counts>& count) {
  return {"", true, count.memoryNeeded, count.memoryAllowed};
}

// The part of a count that a request asks for, if any, for the engines.
Part partOf(const Request& request) {
  Part part;
  if (request.parts != 0) {
    part.index = request.part - 1;
    part.of = request.parts;
  }
  return part;
}

// Counts with every core, or as many threads as asked, showing how far
// they have come, and prints what it came to once the progress line is
// gone. With --unique, the arrangements each turn and mirror of the board
// leaves unchanged are counted first: where the machine cannot hold their
// count, nothing else is counted.
template <typename Count>
int countShowing(const Request& request, Count count) {
  Answer answer;
  {
    CountWatch watch;
    watch.parts = request.unique ? 2 : 1;
    CountingProgress progress(program, watch);
    Counting how;
    how.jobs = request.jobs > 0 ? std::min(request.jobs, coreCount()) : coreCount();
    how.memory = countMemory();
    how.part = partOf(request);
    how.watch = &watch;
    how.meanwhile = [&] { progress.update(); };
    answer = count(how);
  }
  if (!answer.refused) {
    return printResult(program, answer.lines);
  }
  const std::string allowed = sizeText(static_cast<long long>(answer.memoryAllowed));
  if (answer.memoryNeeded == kMemoryUntold) {
    std::cerr << program << ": the count would need more memory than the " << allowed
              << " it may take here\n";
  } else if (answer.memoryNeeded > 0) {
    std::cerr << program << ": the count would need "
              << sizeText(static_cast<long long>(
                     std::min<std::uint64_t>(answer.memoryNeeded, kCountMemoryCeiling * 1024)))
              << " of memory, more than the " << allowed << " it may take here\n";
  } else {
    std::cerr << program << ": the count is too large: past 2^128 - 1\n";
  }
  return 1;
}

// The arrangements of `fewest` to `most` pieces that the turns and mirrors
// of the board leave unchanged, where --unique asks for classes; the next
// part of the count is the arrangements themselves.
Counted<std::vector<std::vector<Tally>>> unchanged(const AttackTable& attacks,
                                                   const Request& request, int fewest, int most,
                                                   const Counting& how) {
  if (!request.unique) {
    return std::vector<std::vector<Tally>>();
  }
  Counted<std::vector<std::vector<Tally>>> found =
      engine::countUnchanged(attacks, request.piece, fewest, most, how);
  how.watch->part = 1;
  return found;
}

// What a count's numbers say, from `first` pieces on: "K count" a line for
// a table, the count alone for one number of pieces; with --unique, the
// classes after each count, by Burnside's lemma from `fixed`, what each of
// the board's other turns and mirrors leaves unchanged. Of a part of a
// count, its line: the count and the sum of `fixed` for each number, which
// the sum of the parts makes the classes of.
Answer answerOf(const Request& request, std::size_t first, const std::vector<Tally>& all,
                const std::vector<std::vector<Tally>>& fixed) {
  const bool everyNumber = request.action == Request::Action::Table;
  if (request.parts != 0) {
    std::vector<PartTerm> terms;
    for (std::size_t k = first; k < all.size(); ++k) {
      PartTerm term{tallyText(all[k]), ""};
      if (request.unique) {
        Tally unchanged = 0;
        for (const std::vector<Tally>& counts : fixed) {
          if (k < counts.size() && __builtin_add_overflow(unchanged, counts[k], &unchanged)) {
            return refusal(Counted<Tally>());
          }
        }
        term.unchanged = tallyText(unchanged);
      }
      terms.push_back(term);
    }
    return Answer{partLine(request, terms)};
  }
  Counted<std::vector<Tally>> classes;
  if (request.unique && !(classes = engine::classesOf(all, fixed))) {
    return refusal(classes);
  }
  Answer answer;
  for (std::size_t k = first; k < all.size(); ++k) {
    answer.lines += (everyNumber ? std::to_string(k) + " " : "") + tallyText(all[k]) +
                    (request.unique ? " " + tallyText((*classes)[k]) : "") +
                    (k + 1 < all.size() ? "\n" : "");
  }
  return answer;
}

// The number of arrangements, counted without a file.
// With --unique, the number of their classes after it.
int count(const BoardCore& core, const Request& request) {
  // More pieces than squares stand in no way at all: said before anything
  // is made for that many.
  const auto pieces = static_cast<std::size_t>(request.pieces);
  if (request.pieces > core.rows * core.columns) {
    const std::vector<Tally> none(1);
    return printResult(program, answerOf(request, 0, none, {}).lines);
  }
  const AttackTable& attacks = core.attacks(request.piece);
  return countShowing(request, [&](const Counting& how) {
    const auto fixed = unchanged(attacks, request, request.pieces, request.pieces, how);
    if (!fixed) {
      return refusal(fixed);
    }
    const Counted<Tally> all =
        engine::countArrangements(attacks, request.piece, request.pieces, how);
    if (!all) {
      return refusal(all);
    }
    std::vector<Tally> byPieces(pieces + 1);
    byPieces.back() = *all;
    return answerOf(request, pieces, byPieces, *fixed);
  });
}

// The number of arrangements of every number of pieces that fit, a line
// each, as "K count".
// With --unique, "K count classes".
// `maximal` tells the most that fit, where a count needs to know it.
template <typename Maximal>
int table(const BoardCore& core, const Request& request, Maximal maximal) {
  const AttackTable& attacks = core.attacks(request.piece);
  std::optional<int> most;
  const auto mostThatFit = [&] {
    most = most ? *most : maximal(request.piece);
    return *most;
  };
  return countShowing(request, [&](const Counting& how) {
    const auto fixed = unchanged(attacks, request, 0, request.unique ? mostThatFit() : 0, how);
    if (!fixed) {
      return refusal(fixed);
    }
    const Counted<std::vector<Tally>> counts =
        engine::countEvery(attacks, request.piece, mostThatFit, how);
    if (!counts) {
      return refusal(counts);
    }
    return answerOf(request, 1, *counts, *fixed);
  });
}

// The number of arrangements of any number of pieces, the empty board
// among them, in digits of any size.
template <typename Maximal>
int total(const BoardCore& core, const Request& request, Maximal maximal) {
  const AttackTable& attacks = core.attacks(request.piece);
  return countShowing(request, [&](const Counting& how) {
    const Counted<Exact> sum = engine::countTotal(
        attacks, request.piece, [&] { return maximal(request.piece); }, how);
    if (!sum) {
      return refusal(sum);
    }
    return request.parts != 0 ? Answer{partLine(request, {{sum->text(), ""}})}
                              : Answer{sum->text()};
  });
}

// The number of arrangements of pieces of several kinds, and with --unique
// the number of their classes.
int countSet(const BoardCore& core, const Request& request) {
  const PieceSet& set = *request.set;
  if (set.total() > core.rows * core.columns) {
    const std::vector<Tally> none(1);
    return printResult(program, answerOf(request, 0, none, {}).lines);
  }
  const KindTables tables = tablesOf(core, set);
  return countShowing(request, [&](const Counting& how) {
    const Counted<Tally> all = countMixed(tables, set, how);
    if (!all) {
      return refusal(all);
    }
    if (!request.unique) {
      return answerOf(request, 0, {*all}, {});
    }
    how.watch->part = 1;
    if (request.parts != 0) {
      const Counted<Tally> unchanged = countMixedUnchanged(tables, set, how);
      return unchanged ? answerOf(request, 0, {*all}, {{*unchanged}}) : refusal(unchanged);
    }
    const Counted<Tally> classes = countMixedClasses(tables, set, how);
    if (!classes) {
      return refusal(classes);
    }
    return Answer{tallyText(*all) + " " + tallyText(*classes)};
  });
}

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

// Bishops and castles on a board past the cores' sides, counted by formula
// whatever the size of the numbers, where they pass the 128 bits of every
// other count: every number of them. An Exact holds any count.
std::vector<Exact> exactlyPastTheCores(const Request& request) {
  const std::optional<std::vector<Exact>> counts =
      request.piece == Castle ? engine::castlesByFormula<Exact>(request.rows, request.columns)
                              : engine::bishopsByColour<Exact>(request.rows, request.columns);
  return counts.value();
}

// What the board's turns and mirrors but the identity leave unchanged of
// them, each by formula too.
std::vector<std::vector<Exact>> keptByFormula(const Request& request) {
  std::vector<std::vector<Exact>> kept;
  for (const Symmetry symmetry : symmetriesOf(request.rows, request.columns)) {
    if (symmetry != Symmetry::Identity) {
      kept.push_back(
          fixedByFormula<Exact>(request.piece, request.rows, request.columns, symmetry).value());
    }
  }
  return kept;
}

// As count(), table() and total() print them: "count" or "K count" a line,
// with --unique "count classes" and "K count classes", the classes by
// Burnside's lemma, the mean over the board's turns and mirrors of the
// arrangements each leaves unchanged, checked to be whole; of a part, its
// line, all of it in the first part.
int printExactly(const Request& request) {
  std::vector<Exact> counts = exactlyPastTheCores(request);
  std::vector<std::vector<Exact>> kept;
  if (request.unique) {
    kept = keptByFormula(request);
  }
  if (request.parts != 0 && request.part != 1) {
    std::fill(counts.begin(), counts.end(), Exact());
    for (std::vector<Exact>& each : kept) {
      std::fill(each.begin(), each.end(), Exact());
    }
  }
  const auto at = [](const std::vector<Exact>& numbers, std::size_t k) {
    return k < numbers.size() ? numbers[k] : Exact();
  };
  std::vector<std::size_t> numbers;  // of pieces, each a term or a line
  if (request.action == Request::Action::Count) {
    numbers.push_back(static_cast<std::size_t>(request.pieces));
  } else if (request.action == Request::Action::Table) {
    for (std::size_t k = 1; k < counts.size(); ++k) {
      numbers.push_back(k);
    }
  }
  if (request.action == Request::Action::Total) {
    const std::string total = std::accumulate(counts.begin(), counts.end(), Exact()).text();
    return printResult(program, request.parts != 0 ? partLine(request, {{total, ""}}) : total);
  }
  if (request.parts != 0) {
    std::vector<PartTerm> terms;
    for (const std::size_t k : numbers) {
      const Exact unchanged = std::accumulate(
          kept.begin(), kept.end(), Exact(),
          [&](const Exact& sum, const std::vector<Exact>& each) { return sum + at(each, k); });
      terms.push_back({at(counts, k).text(), request.unique ? unchanged.text() : ""});
    }
    return printResult(program, partLine(request, terms));
  }
  const std::vector<Exact> classes =
      request.unique ? classesByBurnside(counts, kept).value() : counts;
  std::string lines;
  for (const std::size_t k : numbers) {
    lines += (request.action == Request::Action::Table ? std::to_string(k) + " " : "") +
             at(counts, k).text() + (request.unique ? " " + at(classes, k).text() : "") +
             (k != numbers.back() ? "\n" : "");
  }
  return printResult(program, lines);
}

// The whole count that the lines of its parts in the files add up to.
int sumOfParts(const About& about, const Request& request) {
  const PartSum added = sumParts(about, request.files);
  if (!added.wrong.empty()) {
    std::cerr << program << ": --sum: " << added.wrong << "\n";
    return 1;
  }
  return printResult(program, added.answer);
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
