// Cell by cell, for any piece: the walk that every other way of counting is
// held against.
#include <algorithm>
#include <array>
#include <atomic>

#include "attack_groups.h"
#include "bits.h"
#include "cell_set.h"
#include "simple_counts.h"

namespace engine {
namespace {

// What the walk needs of a piece on a board of at most 64 * kWords cells,
// made once from the table of its attacks.
template <int kWords>
class CellMoves {
 public:
  using Cells = CellSet<kWords>;

  explicit CellMoves(const AttackTable& attacks) : cells_(attacks.cells()) {
    for (int cell = 0; cell < cells_; ++cell) {
      after_[cell] = Cells::range(cell + 1, cells_).without(Cells::of(attacks.from(cell)));
    }
    // Cells that attack each other: at most one piece fits in each group.
    const std::vector<int> groups = attackGroups(attacks);
    std::array<Cells, Cells::kCapacity> byNumber{};
    for (int cell = 0; cell < cells_; ++cell) {
      byNumber.at(static_cast<std::size_t>(groups[static_cast<std::size_t>(cell)])).add(cell);
    }
    for (const Cells& group : byNumber) {
      if (!group.empty()) {
        groups_.push_back(group);
        largest_ = std::max(largest_, group.size());
      }
    }
  }

  int cells() const { return cells_; }

  // The cells after `cell` that a piece there leaves free.
  const Cells& after(int cell) const { return after_[cell]; }

  // Whether the `n` cells of `free` may take `needed` pieces: not if fewer
  // groups than that hold them. The groups are only looked at where their
  // size alone leaves it open.
  bool mayTake(const Cells& free, int n, int needed) const {
    if (n < needed) {
      return false;
    }
    if ((n + largest_ - 1) / largest_ >= needed) {
      return true;
    }
    int held = 0;
    return std::any_of(groups_.begin(), groups_.end(), [&](const Cells& group) {
      return !free.within(group).empty() && ++held >= needed;
    });
  }

 private:
  int cells_;
  std::array<Cells, Cells::kCapacity> after_{};
  std::vector<Cells> groups_;
  int largest_ = 1;
};

// A part of the count that a thread takes on its own: the free cells ahead
// of the pieces placed so far.
template <int kWords>
struct Branch {
  CellSet<kWords> free;
  int n;
  int placed;
};

// Counts are held as Count; where they could pass it, every sum is checked
// (kChecked), and one that does not fit is noted in overflowed().
template <int kWords, typename Count, bool kChecked>
class CellCount {
 public:
  using Cells = CellSet<kWords>;

  explicit CellCount(const AttackTable& attacks) : moves_(attacks) {}

  // Arrangements of `left` more pieces on the `n` cells of `free`.
  NONATTACK_COUNTS_BITS Count count(Cells free, int n, int left) const {
    if (left == 1) {
      return static_cast<Count>(n);
    }
    Count total = 0;
    for (; n >= left; --n) {
      const int cell = free.next(0);
      const Cells rest = free.within(moves_.after(cell));
      free.remove(cell);
      const int m = rest.size();
      if (moves_.mayTake(rest, m, left - 1)) {
        add(total, count(rest, m, left - 1));
      }
    }
    return total;
  }

  // Adds every arrangement that adds pieces to `placed` ones on the `n`
  // cells of `free` to the counts by number of pieces.
  NONATTACK_COUNTS_BITS void every(Cells free, int n, int placed,
                                   std::vector<Count>& counts) const {
    add(counts[placed + 1], static_cast<Count>(n));
    for (; n > 0; --n) {
      const int cell = free.next(0);
      const Cells rest = free.within(moves_.after(cell));
      free.remove(cell);
      if (!rest.empty()) {
        every(rest, rest.size(), placed + 1, counts);
      }
    }
  }

  bool overflowed() const { return overflowed_; }

  void add(Count& total, Count more) const {
    if constexpr (kChecked) {
      if (__builtin_add_overflow(total, more, &total)) {
        overflowed_ = true;
      }
    } else {
      total += more;
    }
  }

  // The branches after `depth` pieces, where `pieces` are wanted in all (or
  // any number, for 0), each a part of the board that may still take them.
  std::vector<Branch<kWords>> branches(int depth, int pieces) const {
    std::vector<Branch<kWords>> found;
    const int cells = moves_.cells();
    split({Cells::range(0, cells), cells, 0}, depth, pieces, found);
    return found;
  }

 private:
  void split(Branch<kWords> branch, int depth, int pieces,
             std::vector<Branch<kWords>>& found) const {
    if (branch.placed == depth) {
      found.push_back(branch);
      return;
    }
    for (Cells free = branch.free; !free.empty();) {
      const int cell = free.next(0);
      const Cells rest = free.within(moves_.after(cell));
      free.remove(cell);
      const int m = rest.size();
      if (pieces == 0 || branch.placed + 1 == pieces ||
          moves_.mayTake(rest, m, pieces - branch.placed - 1)) {
        split({rest, m, branch.placed + 1}, depth, pieces, found);
      }
    }
  }

  CellMoves<kWords> moves_;
  mutable std::atomic<bool> overflowed_{false};
};

// Whether every count of up to `most` pieces on `cells` cells fits in 64
// bits: none is more than the sets of as many cells, C(cells, k).
bool fitsIn64Bits(int cells, int most) {
  long double sets = 1;  // C(cells, k); a bit of room is left for rounding
  for (int k = 0; k <= most && k <= cells; ++k) {
    if (sets >= 0x1p63L) {
      return false;
    }
    sets = sets * static_cast<long double>(cells - k) / static_cast<long double>(k + 1);
  }
  return true;
}

template <int kWords, typename Count, bool kChecked>
std::optional<Tally> countOn(const AttackTable& attacks, int pieces, const Counting& how) {
  const CellCount<kWords, Count, kChecked> counter(attacks);
  // Two pieces deep, the branches are many more than the threads, and small.
  const int depth = std::min(pieces - 1, 2);
  const std::optional<std::vector<Count>> total = shareBranchesChecked<Count, kChecked>(
      counter.branches(depth, pieces), 1, how,
      [&](const Branch<kWords>& branch, std::vector<Count>& totals) {
        const Count found = counter.count(branch.free, branch.n, pieces - branch.placed);
        counter.add(totals[0], found);
        return found;
      });
  if (!total || counter.overflowed()) {
    return std::nullopt;
  }
  return (*total)[0];
}

template <int kWords>
std::optional<Tally> countOnWords(const AttackTable& attacks, int pieces, const Counting& how) {
  if (fitsIn64Bits(attacks.cells(), pieces)) {
    return countOn<kWords, std::uint64_t, false>(attacks, pieces, how);
  }
  return countOn<kWords, Tally, true>(attacks, pieces, how);
}

template <int kWords, typename Count, bool kChecked>
std::optional<std::vector<Tally>> everyOn(const AttackTable& attacks, const Counting& how) {
  const int cells = attacks.cells();
  const CellCount<kWords, Count, kChecked> counter(attacks);
  std::vector<Branch<kWords>> branches = counter.branches(std::min(2, cells), 0);
  std::optional<std::vector<Count>> counts = shareBranchesChecked<Count, kChecked>(
      branches, static_cast<std::size_t>(cells) + 2, how,
      [&](const Branch<kWords>& branch, std::vector<Count>& total) {
        counter.add(total[branch.placed], 1);
        const Count before = total[branch.placed + 1];
        counter.every(branch.free, branch.n, branch.placed, total);
        return total[branch.placed + 1] - before + 1;
      });
  if (!counts || counter.overflowed()) {
    return std::nullopt;
  }
  // The empty board, and the single pieces when the branches are two deep:
  // of a count in parts, the first part's.
  if (how.part.first()) {
    (*counts)[0] = 1;
    if (cells >= 2) {
      (*counts)[1] = static_cast<Count>(cells);
    }
  }
  while (counts->size() > 1 && counts->back() == 0) {
    counts->pop_back();
  }
  return std::vector<Tally>(counts->begin(), counts->end());
}

template <int kWords>
std::optional<std::vector<Tally>> everyOnWords(const AttackTable& attacks, const Counting& how) {
  if (fitsIn64Bits(attacks.cells(), attacks.cells())) {
    return everyOn<kWords, std::uint64_t, false>(attacks, how);
  }
  return everyOn<kWords, Tally, true>(attacks, how);
}

}  // namespace

// The walk is built for the numbers of words a board's cells take, so that
// a small board's sets are a word or two, as a core built for it has them.
std::optional<Tally> countByCells(const AttackTable& attacks, int pieces, const Counting& how) {
  const int cells = attacks.cells();
  if (pieces < 1 || pieces > cells) {
    return 0;
  }
  if (pieces == 1) {
    return how.part.first() ? cells : 0;  // no units of work to share out
  }
  return onWordsFor(cells, [&](auto words) { return countOnWords<words()>(attacks, pieces, how); });
}

std::optional<std::vector<Tally>> everyByCells(const AttackTable& attacks, const Counting& how) {
  return onWordsFor(attacks.cells(),
                    [&](auto words) { return everyOnWords<words()>(attacks, how); });
}

}  // namespace engine
