// The counts for scripts, whole or in parts, and the sum of the parts.
#include "counts.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "console.h"
#include "engine.h"
#include "exact.h"
#include "fixed.h"
#include "listings.h"
#include "memory.h"
#include "mixed.h"
#include "numbers.h"
#include "parts.h"
#include "progress.h"
#include "share_out.h"
#include "simple_counts.h"
#include "symmetries.h"
#include "tally.h"

namespace nonattack {

namespace {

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

}  // namespace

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
int table(const BoardCore& core, const Request& request, const std::function<int(int)>& maximal) {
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
int total(const BoardCore& core, const Request& request, const std::function<int(int)>& maximal) {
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

namespace {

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

}  // namespace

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
    const std::string every = std::accumulate(counts.begin(), counts.end(), Exact()).text();
    return printResult(program, request.parts != 0 ? partLine(request, {{every, ""}}) : every);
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

}  // namespace nonattack
