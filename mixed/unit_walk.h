#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

#include "bits.h"
#include "cell_set.h"
#include "mixed.h"
#include "mixed_board.h"

// The search that counts mixed arrangements, over units of cells that each
// take pieces of one kind: single cells for all arrangements, the orbits of
// a symmetry for those it leaves unchanged (see mixed.h).
namespace unit_walk {

constexpr int kKinds = PieceSet::kKinds;
// A turn or mirror repeats after 1, 2 or 4 steps, so its orbits hold at
// most four cells.
constexpr int kLargestUnit = 4;

// The kinds of a set in the order the search places them: those whose
// pieces attack the most cells first, as they leave the fewest ways open
// for the rest and so cut the search soonest (on a chessboard: queens,
// castles, bishops, kings, knights).
struct KindOrder {
  int size = 0;
  std::array<int, kKinds> kind{};  // an index into PieceSet's kinds
  std::array<int, kKinds> pieces{};
};

inline KindOrder searchOrder(const KindTables& tables, const PieceSet& set) {
  KindOrder order;
  std::array<long long, kKinds> reach{};
  for (int kind = 0; kind < kKinds; ++kind) {
    if (set.counts[static_cast<std::size_t>(kind)] == 0) {
      continue;
    }
    const AttackTable* table = tables[static_cast<std::size_t>(kind)];
    assert(table != nullptr && "a table for every kind the set holds");
    for (int cell = 0; cell < table->cells(); ++cell) {
      for (const std::uint64_t word : table->from(cell)) {
        reach[static_cast<std::size_t>(kind)] += bitsIn(word);
      }
    }
    order.kind[static_cast<std::size_t>(order.size++)] = kind;
  }
  std::stable_sort(order.kind.begin(), order.kind.begin() + order.size, [&](int a, int b) {
    return reach[static_cast<std::size_t>(a)] > reach[static_cast<std::size_t>(b)];
  });
  for (int at = 0; at < order.size; ++at) {
    order.pieces[static_cast<std::size_t>(at)] =
        set.counts[static_cast<std::size_t>(order.kind[static_cast<std::size_t>(at)])];
  }
  return order;
}

// The placement of the pieces of each kind in turn, in the order above, on
// the units of a board: each unit known by its first cell, and a unit of s
// cells taking s pieces of one kind. Kind k may take a unit whose cells do
// not attack one another as k. A set of cells that the pieces placed
// forbid is a union of units (on orbits, the symmetry maps what it forbids
// onto itself), so a set of the units' first cells says which units are
// open.
template <int kWords>
class UnitWalk {
 public:
  using Set = CellSet<kWords>;
  using Open = std::array<Set, kKinds>;

  // A point of the search: the kind being placed (by its place in the
  // order; past the last where every piece stands), how many of its pieces
  // are left, and the units still open to each kind from it on, to this
  // kind only after the last unit it took.
  struct State {
    int at = 0;
    int left = 0;
    Open open{};
  };

  UnitWalk(const KindTables& tables, const KindOrder& order,
           const std::vector<std::vector<int>>& units)
      : last_(order.size - 1), pieces_(order.pieces) {
    const int cells = mixed_board::anyTable(tables).cells();
    size_.assign(static_cast<std::size_t>(cells), 0);
    after_.resize(static_cast<std::size_t>(cells));
    for (int cell = 0; cell < cells; ++cell) {
      after_[static_cast<std::size_t>(cell)] = Set::range(cell + 1, cells);
    }
    for (auto& blocks : block_) {
      blocks.resize(static_cast<std::size_t>(cells));
    }
    for (const std::vector<int>& unit : units) {
      const int first = unit.front();
      const int size = static_cast<int>(unit.size());
      assert(size <= kLargestUnit);
      size_[static_cast<std::size_t>(first)] = size;
      exactly_[static_cast<std::size_t>(size)].add(first);
      for (int most = size; most <= kLargestUnit; ++most) {
        upTo_[static_cast<std::size_t>(most)].add(first);
      }
      for (int at = 0; at < order.size; ++at) {
        const AttackTable& table =
            *tables[static_cast<std::size_t>(order.kind[static_cast<std::size_t>(at)])];
        Set& block = block_[static_cast<std::size_t>(at)][static_cast<std::size_t>(first)];
        bool apart = true;
        for (const int cell : unit) {
          block.add(cell);
          Set::of(table.from(cell)).forEach([&](int attacked) { block.add(attacked); });
          for (const int other : unit) {
            apart = apart && !table.attacks(cell, other);
          }
        }
        if (apart) {
          root_.open[static_cast<std::size_t>(at)].add(first);
        }
      }
    }
    root_.left = pieces_[0];
  }

  const State& root() const { return root_; }
  bool finished(const State& state) const { return state.at > last_; }

  // The units the next piece may take.
  Set choices(const State& state) const {
    return state.open[static_cast<std::size_t>(state.at)].within(
        upTo_[static_cast<std::size_t>(std::min(state.left, kLargestUnit))]);
  }

  // `state` with the next pieces on `unit`, one of its choices(), or false
  // where that leaves a later kind no unit at all.
  bool place(const State& state, int unit, State& next) const {
    next.at = state.at;
    next.left = state.left - size_[static_cast<std::size_t>(unit)];
    if (!step(state.at, next.left, unit, state.open, next.open)) {
      return false;
    }
    if (next.left == 0) {
      ++next.at;
      next.left = next.at <= last_ ? pieces_[static_cast<std::size_t>(next.at)] : 0;
    }
    return true;
  }

  // The arrangements that complete `state`.
  std::uint64_t count(const State& state) const {
    return finished(state) ? 1 : count(state.at, state.left, state.open);
  }

 private:
  // What a piece of kind `at` on `unit` leaves open: to its own kind, where
  // `left` of them are still to come, the units after it that it neither
  // attacks nor stands on; to each later kind, the units that it does not
  // attack and that do not attack it. False where a later kind has none
  // left.
  bool step(int at, int left, int unit, const Open& open, Open& next) const {
    const Set& mine = block_[static_cast<std::size_t>(at)][static_cast<std::size_t>(unit)];
    if (left > 0) {
      next[static_cast<std::size_t>(at)] = open[static_cast<std::size_t>(at)]
                                               .within(after_[static_cast<std::size_t>(unit)])
                                               .without(mine);
    }
    for (int later = at + 1; later <= last_; ++later) {
      next[static_cast<std::size_t>(later)] =
          open[static_cast<std::size_t>(later)].without(mine).without(
              block_[static_cast<std::size_t>(later)][static_cast<std::size_t>(unit)]);
      if (next[static_cast<std::size_t>(later)].empty()) {
        return false;
      }
    }
    return true;
  }

  // Where the search spends its time. The last kind's last unit is never
  // placed: the units open to it are counted, one arrangement each.
  NONATTACK_COUNTS_BITS std::uint64_t count(int at, int left, const Open& open) const {
    const Set& mine = open[static_cast<std::size_t>(at)];
    std::uint64_t total = 0;
    Set units = mine.within(upTo_[static_cast<std::size_t>(std::min(left, kLargestUnit))]);
    if (at == last_) {
      if (left <= kLargestUnit) {
        total += static_cast<std::uint64_t>(
            mine.within(exactly_[static_cast<std::size_t>(left)]).size());
      }
      units = mine.within(upTo_[static_cast<std::size_t>(std::min(left - 1, kLargestUnit))]);
    }
    Open next;
    units.forEach([&](int unit) {
      const int rest = left - size_[static_cast<std::size_t>(unit)];
      if (!step(at, rest, unit, open, next)) {
        return;
      }
      const int nextAt = rest > 0 ? at : at + 1;
      const int nextLeft =
          rest > 0 ? rest : pieces_[static_cast<std::size_t>(std::min(nextAt, last_))];
      if (nextAt == last_ && nextLeft == 1) {
        total += static_cast<std::uint64_t>(
            next[static_cast<std::size_t>(last_)].within(exactly_[1]).size());
      } else {
        total += count(nextAt, nextLeft, next);
      }
    });
    return total;
  }

  int last_;
  std::array<int, kKinds> pieces_;
  State root_;
  std::vector<int> size_;   // of the unit that starts at a cell; 0 for other cells
  std::vector<Set> after_;  // the cells after a cell
  std::array<std::vector<Set>, kKinds> block_;  // what a piece of a kind on a unit forbids its
                                                // kind: the unit and the cells it attacks
  std::array<Set, kLargestUnit + 1> upTo_{};    // units of at most so many cells
  std::array<Set, kLargestUnit + 1> exactly_{};
};

}  // namespace unit_walk
