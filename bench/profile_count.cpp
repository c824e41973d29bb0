// Runs the broken-profile count on one board and prints its counts, then
// what it took, so that its figures can be reproduced:
//
//     profile_count knight 14 14             every number of knights on 14x14
//     profile_count knight 16 16 8 8 2       8 knights on 16x16, on 2 threads
//
// Arguments: piece (knight or king), rows, columns, and optionally the
// fewest and the most pieces wanted (every number by default) and the
// threads (every core by default). Standard output gets `K count` for each
// number of pieces wanted that has arrangements; standard error the CPU and
// wall seconds, the engine's estimate of its memory and work, and the peak
// memory of the process.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "attack_table.h"
#include "profile.h"
#include "tally.h"

namespace {

using Steps = std::vector<std::pair<int, int>>;

// The moves of the pieces benchmarked, as steps of rows and columns.
Steps stepsOf(const std::string& piece) {
  if (piece == "knight") {
    return {{1, 2}, {2, 1}, {-1, 2}, {-2, 1}, {1, -2}, {2, -1}, {-1, -2}, {-2, -1}};
  }
  if (piece == "king") {
    return {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
  }
  return {};
}

// CPU seconds so far, and the peak of memory in megabytes.
std::pair<double, double> usage() {
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  const long peak = used.ru_maxrss;  // NOLINT(*-union-access): how glibc declares it
  return {seconds(used.ru_utime) + seconds(used.ru_stime), static_cast<double>(peak) / 1e3};
}

int number(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (const std::logic_error&) {
    return -1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);  // NOLINT(*-pointer-arithmetic): argv
  const Steps steps = args.size() >= 4 ? stepsOf(args[1]) : Steps{};
  const int rows = steps.empty() ? 0 : number(args[2]);
  const int columns = steps.empty() ? 0 : number(args[3]);
  if (rows < 1 || columns < 1 || rows > kLargestCoreSide || columns > kLargestCoreSide) {
    std::cerr << "usage: profile_count knight|king ROWS COLUMNS [FEWEST MOST [JOBS]], "
                 "rows and columns from 1 to 16\n";
    return 2;
  }
  const int fewest = args.size() > 5 ? number(args[4]) : 0;
  const int most = args.size() > 5 ? number(args[5]) : rows * columns;
  Counting how;
  how.jobs = args.size() > 6 ? number(args[6]) : coreCount();

  const AttackTable table(rows, columns, [&](int a, int b) {
    const std::pair<int, int> step = {b / columns - a / columns, b % columns - a % columns};
    return std::find(steps.begin(), steps.end(), step) != steps.end();
  });
  const double cpuBefore = usage().first;
  const auto wallBefore = std::chrono::steady_clock::now();
  const ProfileCount profile(table);
  const ProfileCount::Cost cost = profile.cost(fewest, most);
  const ProfileCount::Result result = profile.counts(fewest, most, how);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
  const auto [cpu, peak] = usage();

  int status = 0;
  if (const auto* counts = std::get_if<std::vector<Tally>>(&result)) {
    for (std::size_t k = 0; k < counts->size(); ++k) {
      if ((*counts)[k] != 0) {
        std::cout << k << ' ' << tallyText((*counts)[k]) << '\n';
      }
    }
  } else {
    std::cerr << "no count: ";
    if (const auto* over = std::get_if<ProfileCount::OverMemory>(&result)) {
      std::cerr << "would need " << static_cast<double>(over->memory) / 1e9 << " GB\n";
    } else if (std::holds_alternative<ProfileCount::Unserved>(result)) {
      std::cerr << "the attacks reach too far ahead\n";
    } else {
      std::cerr << "a count passes 128 bits\n";
    }
    status = 1;
  }
  std::cerr << std::fixed << std::setprecision(3) << args[1] << ' ' << rows << 'x' << columns
            << ", " << fewest << " to " << most << " pieces, " << how.jobs
            << " threads: " << cpu - cpuBefore << " s CPU, " << wall.count()
            << " s wall; profile of " << profile.profileWidth() << " cells"
            << (profile.byColumns() ? " by columns" : "") << "; estimated " << std::setprecision(1)
            << static_cast<double>(cost.memory) / 1e6 << " MB, " << std::setprecision(3)
            << std::scientific << cost.work << " counts added; peak " << std::fixed
            << std::setprecision(1) << peak << " MB\n";
  return status;
}
