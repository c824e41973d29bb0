#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "memory.h"

// How far a count shared out among threads has come: read by the thread
// that waits for it, and by a signal handler, so lock-free atomics. The
// work is measured in units of about the same cost, so that the share done
// is the share of the time. A count made in parts one after another (all
// arrangements, then their classes) gives each part an equal share of the
// whole, and each part sets the units of its own work afresh.
struct CountWatch {
  std::atomic<long long> branches{0};  // the units of work of this part
  std::atomic<long long> done{0};      // the units done
  std::atomic<long long> counted{0};   // arrangements found in them, where that is known
  std::atomic<int> part{0};            // the part under way, from 0
  std::atomic<int> parts{1};           // the parts in all

  // The share of the whole count done, in tenths of a percent: never back.
  long long tenthsDone() const;
};
static_assert(std::atomic<long long>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "read by a signal handler");

// A share of a count made in parts (--part I/P), each perhaps on a machine
// of its own. A count's units of work are numbered from 0 in an order that
// depends only on its question, never on the threads or the machine; part
// `index` (from 0) of `of` takes the units whose numbers leave `index` over
// when divided by `of`, so that the parts add up to the whole however many
// they are. What a count makes outside its units (the empty board, or the
// whole of a count that has no units), the first part takes.
struct Part {
  std::uint64_t index = 0;
  std::uint64_t of = 1;

  bool first() const { return index == 0; }
  bool takes(std::uint64_t unit) const { return unit % of == index; }
};

// How a count is made: on how many threads, watched through what, what the
// thread that waits for them does meanwhile, the most memory it may hold at
// its peak, in bytes (countMemory(), for a count a person asked for), and
// which part of it.
struct Counting {
  int jobs = 1;
  CountWatch* watch = nullptr;
  std::function<void()> meanwhile;
  std::uint64_t memory = kCountMemoryCeiling;
  Part part;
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
// what it found in its branch, for the watch. The branches are the count's
// units of work: of a count in parts, only those of its part are counted.
template <typename Count, bool kChecked = true, typename Branch, typename Work>
std::optional<std::vector<Count>> shareBranchesChecked(const std::vector<Branch>& branches,
                                                       std::size_t size, const Counting& how,
                                                       Work work) {
  const int jobs = std::max(1, how.jobs);
  std::vector<std::vector<Count>> totals(static_cast<std::size_t>(jobs), std::vector<Count>(size));
  std::vector<std::size_t> taken;
  for (std::size_t k = 0; k < branches.size(); ++k) {
    if (how.part.takes(k)) {
      taken.push_back(k);
    }
  }
  if (how.watch != nullptr) {
    how.watch->branches = static_cast<long long>(taken.size());
  }
  shareOut(
      static_cast<long long>(taken.size()), jobs,
      [&](long long k, int thread) {
        const Count found = work(branches[taken[static_cast<std::size_t>(k)]],
                                 totals[static_cast<std::size_t>(thread)]);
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
