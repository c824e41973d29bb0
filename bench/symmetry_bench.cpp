// The arrangements each symmetry of a board leaves unchanged, with the CPU
// time each count takes, the median of ROUNDS rounds:
//   symmetry_bench PIECE ROWS COLUMNS [K|all] [JOBS] [MOST] [ROUNDS] [TOTAL]
// every number of pieces up to MOST (or every cell) when K is "all". Given
// TOTAL, the count of all arrangements of K pieces (what `nonattack --count
// K` prints), it prints their classes too.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "fixed.h"

namespace {

// The rules stated directly, as the tests state them: the bench runs on
// boards of any shape, which no core is built for.
bool attacks(int type, int columns, int a, int b) {
  const int dr = std::abs(a / columns - b / columns);
  const int dc = std::abs(a % columns - b % columns);
  switch (type) {
    case 1: return (dr == 1 && dc == 2) || (dr == 2 && dc == 1);
    case 2: return dr <= 1 && dc <= 1;
    case 3: return dr == 0 || dc == 0 || dr == dc;
    case 4: return dr == dc;
    case 5: return dr == 0 || dc == 0;
    default: return false;
  }
}

// CPU seconds of the whole process, every thread's.
double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);  // NOLINT(*-pointer-arithmetic): argv
  const auto number = [&](std::size_t k, int otherwise) {
    return k < args.size() ? std::stoi(args[k]) : otherwise;
  };
  if (args.size() < 4) {
    std::cerr
        << "usage: symmetry_bench PIECE ROWS COLUMNS [K|all] [JOBS] [MOST] [ROUNDS] [TOTAL]\n";
    return 2;
  }
  const int type = number(1, 0);
  const int rows = number(2, 0);
  const int columns = number(3, 0);
  const bool every = args.size() < 5 || args[4] == "all";
  const int pieces = every ? 0 : number(4, 0);
  Counting how;
  how.jobs = std::max(1, number(5, 1));
  const int most = every ? (number(6, 0) > 0 ? number(6, 0) : rows * columns) : pieces;
  const int rounds = std::max(1, number(7, 1));
  const AttackTable table(rows, columns,
                          [&](int a, int b) { return attacks(type, columns, a, b); });
  std::cout << std::fixed << std::setprecision(6);
  std::vector<double> totals;
  std::vector<std::vector<Tally>> fixedCounts;
  for (int round = 0; round < rounds; ++round) {
    double total = 0;
    for (const Symmetry symmetry : symmetriesOf(rows, columns)) {
      if (symmetry == Symmetry::Identity) {
        continue;
      }
      const double before = cpuSeconds();
      const FixedCounts fixed = countFixed(table, type, symmetry, every ? 0 : pieces, most, how);
      const double seconds = cpuSeconds() - before;
      total += seconds;
      if (round + 1 < rounds) {
        continue;
      }
      fixedCounts.push_back(fixed.counts);
      std::cout << std::left << std::setw(22) << symmetryName(symmetry) << " " << seconds << " s ";
      if (fixed.outcome == FixedCounts::Outcome::TooMuchMemory) {
        std::cout << "refused: would need " << fixed.bytesNeeded << " bytes or more\n";
      } else if (fixed.outcome == FixedCounts::Outcome::TooLarge) {
        std::cout << "a count passes 128 bits\n";
      } else if (every) {
        for (const Tally count : fixed.counts) {
          std::cout << " " << tallyText(count);
        }
        std::cout << "\n";
      } else {
        std::cout << tallyText(fixed.counts[static_cast<std::size_t>(pieces)]) << "\n";
      }
    }
    totals.push_back(total);
  }
  std::cout << "all symmetries: " << median(totals) << " s CPU, median of " << rounds << " (least "
            << *std::min_element(totals.begin(), totals.end()) << ", most "
            << *std::max_element(totals.begin(), totals.end()) << ")\n";
  if (!every && args.size() > 8 && !fixedCounts.empty()) {
    std::vector<Tally> identity(static_cast<std::size_t>(pieces) + 1);
    for (const char digit : args[8]) {
      identity.back() = identity.back() * 10 + static_cast<Tally>(digit - '0');
    }
    const auto classes = classesByBurnside(identity, fixedCounts);
    std::cout << "classes of " << args[8] << ": "
              << (classes ? tallyText(classes->back()) : "past 128 bits") << "\n";
  }
  return 0;
}
