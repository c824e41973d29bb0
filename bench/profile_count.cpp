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

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() < 3 || stepsOf(arguments[0]).empty()) {
    std::fprintf(stderr, "usage: profile_count knight|king ROWS COLUMNS [FEWEST MOST [JOBS]]\n");
    return 2;
  }
  const Steps steps = stepsOf(arguments[0]);
  const int rows = std::atoi(arguments[1].c_str());
  const int columns = std::atoi(arguments[2].c_str());
  if (rows < 1 || columns < 1 || rows > AttackTable::kLargestSide ||
      columns > AttackTable::kLargestSide) {
    std::fprintf(stderr, "profile_count: rows and columns from 1 to 16\n");
    return 2;
  }
  const int fewest = arguments.size() > 4 ? std::atoi(arguments[3].c_str()) : 0;
  const int most = arguments.size() > 4 ? std::atoi(arguments[4].c_str()) : rows * columns;
  Counting how;
  how.jobs = arguments.size() > 5 ? std::atoi(arguments[5].c_str()) : coreCount();

  const AttackTable table(rows, columns, [&](int a, int b) {
    for (const auto& [down, across] : steps) {
      if (a / columns + down == b / columns && a % columns + across == b % columns) {
        return true;
      }
    }
    return false;
  });
  const double cpuBefore = cpuSeconds();
  const auto wallBefore = std::chrono::steady_clock::now();
  const ProfileCount profile(table);
  const ProfileCount::Cost cost = profile.cost(fewest, most);
  const ProfileCount::Result result = profile.counts(fewest, most, how);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  const double cpu = cpuSeconds() - cpuBefore;

  int status = 0;
  if (const auto* counts = std::get_if<std::vector<Tally>>(&result)) {
    for (std::size_t k = 0; k < counts->size(); ++k) {
      if ((*counts)[k] != 0) {
        std::printf("%zu %s\n", k, tallyText((*counts)[k]).c_str());
      }
    }
  } else if (const auto* over = std::get_if<ProfileCount::OverMemory>(&result)) {
    std::fprintf(stderr, "refused: would need %.2f GB\n", static_cast<double>(over->memory) / 1e9);
    status = 1;
  } else {
    std::fprintf(
        stderr, "no count: %s\n",
        std::holds_alternative<ProfileCount::Unserved>(result) ? "not served" : "overflow");
    status = 1;
  }
  std::fprintf(stderr,
               "%s %dx%d, %d to %d pieces, %d threads: %.3f s CPU, %.3f s wall; profile %d "
               "cells%s; estimated %.1f MB, %.3g counts added; peak %.1f MB\n",
               arguments[0].c_str(), rows, columns, fewest, most, how.jobs, cpu, wall,
               profile.profileWidth(), profile.byColumns() ? " by columns" : "",
               static_cast<double>(cost.memory) / 1e6, cost.work,
               static_cast<double>(peakKilobytes()) / 1e3);
  return status;
}
