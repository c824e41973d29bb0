#include "count.h"

#include <algorithm>
#include <array>

#include "bound.h"
#include "cells.h"
#include "count_transfer.h"

inline namespace NONATTACK_CORE {
namespace {

// What the cell-by-cell count needs of a piece, made once from the bound's
// attacks and groups.
class CellMoves {
 public:
  explicit CellMoves(int type) {
    const PieceBound& bound = boundFor(type);
    for (int cell = 0; cell < CELLS; ++cell) {
      after_[cell] = Cells::from(cell + 1).without(bound.attacks(cell));
    }
    // Cells that attack each other, as the listing's bound groups them: at
    // most one piece fits in each group.
    const Groups& groups = groupsOf(type);
    std::array<Cells, CELLS> byNumber{};
    for (int cell = 0; cell < CELLS; ++cell) {
      byNumber[groups[cell]].add(cell);
    }
    for (const Cells& group : byNumber) {
      if (!group.empty()) {
        groups_.push_back(group);
        largest_ = std::max(largest_, group.size());
      }
    }
  }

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
  std::array<Cells, CELLS> after_{};
  std::vector<Cells> groups_;
  int largest_ = 1;
};

// A part of the count that a thread takes on its own: the free cells ahead
// of the pieces placed so far.
struct Branch {
  Cells free;
  int n;
  int placed;
};

class CellCount {
 public:
  explicit CellCount(int type) : moves_(type) {}

  // Arrangements of `left` more pieces on the `n` cells of `free`.
  std::uint64_t count(Cells free, int n, int left) const {
    if (left == 1) {
      return static_cast<std::uint64_t>(n);
    }
    std::uint64_t total = 0;
    for (; n >= left; --n) {
      const int cell = free.next(0);
      const Cells rest = free.within(moves_.after(cell));
      free.remove(cell);
      const int m = rest.size();
      if (moves_.mayTake(rest, m, left - 1)) {
        total += count(rest, m, left - 1);
      }
    }
    return total;
  }

  // Adds every arrangement that adds pieces to `placed` ones on the `n`
  // cells of `free` to the counts by number of pieces.
  void every(Cells free, int n, int placed, std::vector<std::uint64_t>& counts) const {
    counts[placed + 1] += static_cast<std::uint64_t>(n);
    for (; n > 0; --n) {
      const int cell = free.next(0);
      const Cells rest = free.within(moves_.after(cell));
      free.remove(cell);
      if (!rest.empty()) {
        every(rest, rest.size(), placed + 1, counts);
      }
    }
  }

  // The branches after `depth` pieces, where `pieces` are wanted in all (or
  // any number, for 0), each a part of the board that may still take them.
  std::vector<Branch> branches(int depth, int pieces) const {
    std::vector<Branch> found;
    split({Cells::from(0), CELLS, 0}, depth, pieces, found);
    return found;
  }

 private:
  void split(Branch branch, int depth, int pieces, std::vector<Branch>& found) const {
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

  CellMoves moves_;
};

}  // namespace

std::uint64_t countByCells(int type, int pieces, const Counting& how) {
  if (pieces < 1 || pieces > CELLS) {
    return 0;
  }
  if (pieces == 1) {
    return CELLS;
  }
  const CellCount counter(type);
  // Two pieces deep, the branches are many more than the threads, and small.
  const int depth = std::min(pieces - 1, 2);
  return shareBranches(counter.branches(depth, pieces), 1, how,
                       [&](const Branch& branch, std::vector<std::uint64_t>& total) {
                         const std::uint64_t found =
                             counter.count(branch.free, branch.n, pieces - branch.placed);
                         total[0] += found;
                         return found;
                       })[0];
}

std::vector<std::uint64_t> everyByCells(int type, const Counting& how) {
  const CellCount counter(type);
  std::vector<Branch> branches = counter.branches(std::min(2, CELLS), 0);
  std::vector<std::uint64_t> counts = shareBranches(
      branches, CELLS + 2, how, [&](const Branch& branch, std::vector<std::uint64_t>& total) {
        ++total[branch.placed];
        const std::uint64_t before = total[branch.placed + 1];
        counter.every(branch.free, branch.n, branch.placed, total);
        return total[branch.placed + 1] - before + 1;
      });
  // The empty board, and the single pieces when the branches are two deep.
  counts[0] = 1;
  if (CELLS >= 2) {
    counts[1] = CELLS;
  }
  while (counts.size() > 1 && counts.back() == 0) {
    counts.pop_back();
  }
  return counts;
}

namespace {

std::vector<Tally> wide(const std::vector<std::uint64_t>& counts) {
  return {counts.begin(), counts.end()};
}

// The counts for every number of pieces up to `most`, those below `fewest`
// left out, where one way gives them all at once more cheaply than walking
// the arrangements of one number; nothing where no way does. (A way that
// does gives nothing where a count does not fit.)
std::optional<std::optional<std::vector<Tally>>> everyAtOnce(int type, int fewest, int most,
                                                             const Counting& how) {
  if (type == Bishop) {
    return bishopsByColour();
  }
  if (type == Castle) {
    return castlesByFormula();
  }
  if (type == King || type == Knight) {
    const RowTransfer transfer(type);
    if (transfer.serves(most)) {
      return transfer.counts(fewest, most, how);
    }
  }
  return std::nullopt;
}

// Whether the arrangements of fewer than `pieces` pieces, which are what a
// walk cell by cell visits, are few enough to walk at once: then nothing
// pays for making another way ready.
bool quickToWalk(int pieces) {
  long double sets = 0;
  long double ofSize = 1;  // C(cells, k)
  for (int k = 0; k < pieces; ++k) {
    sets += ofSize;
    ofSize = ofSize * static_cast<long double>(CELLS - k) / static_cast<long double>(k + 1);
  }
  return sets <= 0x1p22L;
}

}  // namespace

std::optional<Tally> countArrangements(int type, int pieces, const Counting& how) {
  if (pieces < 1 || pieces > CELLS) {
    return 0;
  }
  if (type == Queen) {
    return queensByRows(pieces, how);
  }
  if (quickToWalk(pieces) && type != Bishop && type != Castle) {
    return countByCells(type, pieces, how);
  }
  if (const auto every = everyAtOnce(type, pieces, pieces, how)) {
    if (!*every) {
      return std::nullopt;
    }
    return pieces < static_cast<int>((*every)->size()) ? (**every)[pieces] : 0;
  }
  return countByCells(type, pieces, how);
}

std::optional<std::vector<Tally>> countEvery(int type, const Counting& how) {
  if (type == Queen) {
    return wide(everyQueenByRows(how));
  }
  const int most = maximalNumber(ChessDesk(), type);
  if (auto every = everyAtOnce(type, 0, most, how)) {
    if (*every) {
      (*every)->resize(static_cast<std::size_t>(most) + 1);
    }
    return *every;
  }
  return wide(everyByCells(type, how));
}

}  // namespace NONATTACK_CORE
