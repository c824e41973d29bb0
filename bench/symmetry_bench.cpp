// The arrangements each symmetry of a board leaves unchanged, with the CPU
// time each count takes: `symmetry_bench PIECE ROWS COLUMNS [K] [JOBS] [MOST]`,
// every number of pieces up to MOST (or every cell) when K is "all".
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: symmetry_bench PIECE ROWS COLUMNS [K|all] [JOBS] [MOST]\n");
    return 2;
  }
  const int type = std::atoi(argv[1]);
  const int rows = std::atoi(argv[2]);
  const int columns = std::atoi(argv[3]);
  const bool every = argc < 5 || std::string(argv[4]) == "all";
  const int pieces = every ? 0 : std::atoi(argv[4]);
  Counting how;
  how.jobs = argc > 5 ? std::atoi(argv[5]) : 1;
  const double start = cpuSeconds();
  const AttackTable table(rows, columns, [&](int a, int b) { return attacks(type, columns, a, b); });
  const int most = every ? (argc > 6 ? std::atoi(argv[6]) : rows * columns) : pieces;
  std::printf("table: %.6f s\n", cpuSeconds() - start);
  double total = 0;
  for (const Symmetry symmetry : symmetriesOf(rows, columns)) {
    if (symmetry == Symmetry::Identity) {
      continue;
    }
    const double before = cpuSeconds();
    const FixedCounts fixed = countFixed(table, type, symmetry, every ? 0 : pieces, most, how);
    const double seconds = cpuSeconds() - before;
    total += seconds;
    std::printf("%-22s %.6f s ", symmetryName(symmetry), seconds);
    if (fixed.outcome == FixedCounts::Outcome::TooMuchMemory) {
      std::printf("refused: would need %llu bytes or more\n",
                  static_cast<unsigned long long>(fixed.bytesNeeded));
      continue;
    }
    if (fixed.outcome == FixedCounts::Outcome::TooLarge) {
      std::printf("a count passes 128 bits\n");
      continue;
    }
    if (every) {
      for (const Tally count : fixed.counts) {
        std::printf(" %s", tallyText(count).c_str());
      }
      std::printf("\n");
    } else {
      std::printf("%s\n", tallyText(fixed.counts[static_cast<std::size_t>(pieces)]).c_str());
    }
  }
  std::printf("all symmetries: %.6f s CPU (whole process %.6f s)\n", total, cpuSeconds());
  return 0;
}
