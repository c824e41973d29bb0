// The 4x4 search as the dialogue runs it: listing every arrangement at the
// counts that cost most, writing the arrangement file in a temporary folder,
// and the maximal-number loop.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "chess_desk.h"
#include "output_file.h"
#include "search.h"

namespace {

// Runs the benchmarks in a fresh folder, so output.txt lands there.
class InTempFolder {
 public:
  InTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nonattack-bench-XXXXXX");
    if (mkdtemp(pattern.data()) != nullptr) {
      folder_ = pattern;
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(folder_);
    }
  }
  ~InTempFolder() {
    if (!folder_.empty()) {
      std::filesystem::current_path(previous_);
      std::filesystem::remove_all(folder_);
    }
  }
  InTempFolder(const InTempFolder&) = delete;
  InTempFolder& operator=(const InTempFolder&) = delete;
  InTempFolder(InTempFolder&&) = delete;
  InTempFolder& operator=(InTempFolder&&) = delete;

 private:
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

void listAll(benchmark::State& state) {
  const InTempFolder folder;
  const int type = static_cast<int>(state.range(0));
  const int pieces = static_cast<int>(state.range(1));
  const ChessDesk desk;
  long long found = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
    emptyOutput();
    NUM_ARR = 0;
    desk.call(AllArrangements, 0, 0, 0, pieces, type);
    found += NUM_ARR;
  }
  state.counters["arrangements"] =
      benchmark::Counter(static_cast<double>(found), benchmark::Counter::kIsRate);
}

// Arrangements of every size: the last, failing pass of the maximal-number
// loop walks through each of them once. The passes that succeed stop early
// and add little.
long long everySet(const ChessDesk& desk, int type) {
  NUM_ARR = 0;
  for (int pieces = 1; pieces <= N * M; ++pieces) {
    desk.call(AllArrangements, 0, 0, 0, pieces, type);
  }
  return NUM_ARR;
}

void maximal(benchmark::State& state) {
  const InTempFolder folder;
  const int type = static_cast<int>(state.range(0));
  const ChessDesk desk;
  const long long sets = everySet(desk, type);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
    benchmark::DoNotOptimize(maximalNumber(desk, type));
  }
  state.counters["sets"] =
      benchmark::Counter(static_cast<double>(sets) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

}  // namespace

// The count of pieces with the most arrangements, for each piece code;
// code 6 stands for every piece that attacks nothing.
BENCHMARK(listAll)
    ->ArgNames({"code", "pieces"})
    ->Args({Knight, 4})
    ->Args({King, 3})
    ->Args({Queen, 2})
    ->Args({Bishop, 4})
    ->Args({Castle, 3})
    ->Args({6, 8});
BENCHMARK(maximal)->ArgName("code")->DenseRange(1, 6);
