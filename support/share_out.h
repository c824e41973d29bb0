#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// How far a count shared out among threads has come: read by the thread
// that waits for it, and by a signal handler, so lock-free atomics. The
// work is measured in units of about the same cost, so that the share done
// is the share of the time; an engine that counts a table one number of
// pieces at a time says which number it is on, and starts its work afresh
// for each.
struct CountWatch {
  std::atomic<long long> branches{0};  // the units of work in all
  std::atomic<long long> done{0};      // the units done
  std::atomic<long long> counted{0};   // arrangements found in them, where that is known
  std::atomic<int> pieces{0};          // the number of pieces counted now, or 0 for all at once
  std::atomic<int> most{0};            // the most pieces counted, where `pieces` is not 0
};
static_assert(std::atomic<long long>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "read by a signal handler");

// How a count is made: on how many threads, watched through what, and what
// the thread that waits for them does meanwhile.
struct Counting {
  int jobs = 1;
  CountWatch* watch = nullptr;
  std::function<void()> meanwhile;
};

// Threads to count on when none are asked for: one per core.
int coreCount();

// Calls work(branch, thread) once for every branch from 0 to `branches` - 1,
// on `jobs` threads (numbered from 0) that take the branches in turn through
// one counter. The calling thread waits, calling meanwhile() a few times a
// second; for one job it does the work itself, between branches. Whatever
// the threads share, they share through `work`.
void shareOut(long long branches, int jobs,
              const std::function<void(long long branch, int thread)>& work,
              const std::function<void()>& meanwhile);

// Counts each of `branches` with work(branch, totals), on the threads of
// `how`, each thread adding into `size` totals of its own of type Count, and
// sums those; nothing where a sum does not fit in a Count. work() returns
// what it found in its branch, for the watch.
template <typename Count, bool kChecked = true, typename Branch, typename Work>
std::optional<std::vector<Count>> shareBranchesChecked(const std::vector<Branch>& branches,
                                                       std::size_t size, const Counting& how,
                                                       Work work) {
  const int jobs = std::max(1, how.jobs);
  std::vector<std::vector<Count>> totals(static_cast<std::size_t>(jobs), std::vector<Count>(size));
  if (how.watch != nullptr) {
    how.watch->branches = static_cast<long long>(branches.size());
  }
  shareOut(
      static_cast<long long>(branches.size()), jobs,
      [&](long long k, int thread) {
        const Count found =
            work(branches[static_cast<std::size_t>(k)], totals[static_cast<std::size_t>(thread)]);
        if (how.watch != nullptr) {
          how.watch->counted += static_cast<long long>(found);
          ++how.watch->done;
        }
      },
      how.meanwhile);
  std::vector<Count> total(size);
  for (const auto& mine : totals) {
    for (std::size_t k = 0; k < size; ++k) {
      if constexpr (kChecked) {
        if (__builtin_add_overflow(total[k], mine[k], &total[k])) {
          return std::nullopt;
        }
      } else {
        total[k] += mine[k];
      }
    }
  }
  return total;
}

// The same, for counts that provably fit in 64 bits.
template <typename Branch, typename Work>
std::vector<std::uint64_t> shareBranches(const std::vector<Branch>& branches, std::size_t size,
                                         const Counting& how, Work work) {
  return *shareBranchesChecked<std::uint64_t, false>(branches, size, how, work);
}
