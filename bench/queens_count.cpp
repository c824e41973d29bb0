// Counts queens with the engine of count/queens.h, for timing against the
// classic count, queens_reference, and against nonattack:
//   queens_count SIDE|ROWSxCOLUMNS PIECES|table [JOBS [WAY [PART/PARTS]]]
// on boards of up to 32 by 32.
// WAY is best (the engine's choice, by default), rows, joined, halves, band,
// colours, or blocks[-swapped][:HIGH] (by colours, in blocks of HIGH high
// columns, the light and dark roles swapped); a join or a count by colours
// may count part PART (from 0) of PARTS.
// A count prints its number; a table prints `K count` for every K from 1.
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "queens.h"

namespace {

std::optional<int> number(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
      text.size() > 4) {
    return std::nullopt;
  }
  return std::stoi(text);
}

int usage() {
  std::cerr << "usage: queens_count SIDE|ROWSxCOLUMNS PIECES|table "
               "[JOBS [best|rows|joined|halves|band|colours|blocks[-swapped][:HIGH] "
               "[PART/PARTS]]]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);  // NOLINT(*-pointer-arithmetic): argv
  if (args.size() < 2 || args.size() > 5) {
    return usage();
  }
  const std::size_t by = args[0].find('x');
  const std::optional<int> rows = number(args[0].substr(0, by));
  const std::optional<int> columns =
      by == std::string::npos ? rows : number(args[0].substr(by + 1));
  const bool table = args[1] == "table";
  const std::optional<int> pieces = table ? std::optional<int>(0) : number(args[1]);
  const std::optional<int> jobs = args.size() > 2 ? number(args[2]) : std::optional<int>(1);
  const std::string way = args.size() > 3 ? args[3] : "best";
  Counting how;
  if (args.size() > 4) {
    const std::size_t slash = args[4].find('/');
    const std::optional<int> index = number(args[4].substr(0, slash));
    const std::optional<int> of =
        slash == std::string::npos ? std::nullopt : number(args[4].substr(slash + 1));
    if (!index || !of || *index >= *of) {
      return usage();
    }
    how.part.index = static_cast<std::uint64_t>(*index);
    how.part.of = static_cast<std::uint64_t>(*of);
  }
  const std::optional<queens::Board> board =
      rows && columns ? queens::Board::ofSize(*rows, *columns) : std::nullopt;
  if (!board || !pieces || !jobs || *jobs < 1) {
    return usage();
  }
  how.jobs = *jobs;
  const int largest = std::min(*rows, *columns);
  std::vector<Tally> counts;
  bool refused = false;
  const auto take = [&](const Counted<Tally>& counted) {
    refused = !counted;
    return counted ? *counted : Tally{0};
  };
  const auto takeAll = [&](const Counted<std::vector<Tally>>& counted) {
    refused = !counted;
    return counted ? *counted : std::vector<Tally>(static_cast<std::size_t>(largest) + 1);
  };
  if (way == "best") {
    if (table) {
      counts = takeAll(queens::every(*board, how));
    } else {
      counts.resize(static_cast<std::size_t>(*pieces) + 1);
      counts.back() = take(queens::count(*board, *pieces, how));
    }
  } else if (way == "rows") {
    if (table) {
      const std::vector<std::uint64_t> every = queens::everyByRows(*board, how);
      counts.assign(every.begin(), every.end());
    } else {
      counts.resize(static_cast<std::size_t>(*pieces) + 1);
      counts.back() = queens::byRows(*board, *pieces, how);
    }
  } else if ((way == "joined" || way == "halves" || way == "band") && !table) {
    const queens::Cutting cutting = way == "halves" ? queens::Cutting::kHalves
                                    : way == "band" ? queens::Cutting::kBand
                                                    : queens::Cutting::kFaster;
    counts.resize(static_cast<std::size_t>(*pieces) + 1);
    counts.back() = *pieces == largest ? take(queens::joined(*board, how, cutting)) : Tally{0};
  } else if (way == "colours" || way.rfind("blocks", 0) == 0) {
    // blocks[-swapped][:HIGH], the count by blocks cut so.
    queens::ColourBlocks cut;
    cut.swapped = way.find("-swapped") != std::string::npos;
    const std::size_t colon = way.find(':');
    if (colon != std::string::npos) {
      const std::optional<int> high = number(way.substr(colon + 1));
      if (!high) {
        return usage();
      }
      cut.high = *high;
    }
    const int fewest = table ? 0 : *pieces;
    const int most = table ? largest : *pieces;
    counts = takeAll(way == "colours" ? queens::byColours(*board, fewest, most, how)
                                      : queens::byColourBlocks(*board, fewest, most, how, cut));
    if (!table) {
      counts.resize(static_cast<std::size_t>(*pieces) + 1);
    }
  } else {
    return usage();
  }
  if (refused) {
    std::cerr << "queens_count: the count would need more memory than it may take\n";
    return 1;
  }
  if (table) {
    for (std::size_t k = 1; k < counts.size() && counts[k] != 0; ++k) {
      std::cout << k << ' ' << tallyText(counts[k]) << '\n';
    }
  } else {
    std::cout << tallyText(counts.back()) << '\n';
  }
  return 0;
}
