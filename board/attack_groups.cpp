#include "attack_groups.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

class Grouping {
 public:
  Grouping(const AttackTable& table, int dy, int dx)
      : table_(table),
        cells_(table.cells()),
        order_(static_cast<std::size_t>(cells_)),
        groups_(static_cast<std::size_t>(cells_), -1),
        size_(static_cast<std::size_t>(cells_)),
        seen_(static_cast<std::size_t>(cells_)) {
    const int rows = table.rows();
    const int columns = table.columns();
    for (int k = 0; k < cells_; ++k) {
      order_[at(k)] = (k / columns + dy) % rows * columns + (k % columns + dx) % columns;
    }
    for (int k = 0; k < cells_; ++k) {
      if (groups_[at(order_[at(k)])] == -1) {
        gather(k);
      }
    }
    for (int a = 0; a < cells_; ++a) {
      if (size_[at(groups_[at(a)])] == 1) {
        std::fill(seen_.begin(), seen_.end(), false);
        pairAnew(a);
      }
    }
  }

  std::vector<int> groups() && { return std::move(groups_); }

 private:
  static std::size_t at(int k) { return static_cast<std::size_t>(k); }

  // Starts a group with the k-th cell taken and takes in every later cell
  // without a group that attacks all cells taken so far.
  void gather(int k) {
    const int a = order_[at(k)];
    join(a, a);
    const AttackTable::Set attacked = table_.from(a);
    std::vector<std::uint64_t> common(attacked.begin(),
                                      attacked.end());  // by every cell of the group
    for (int later = k + 1; later < cells_; ++later) {
      const int b = order_[at(later)];
      if (groups_[at(b)] != -1 || ((common[at(b / 64)] >> (b % 64)) & 1U) == 0) {
        continue;
      }
      join(b, a);
      for (std::size_t w = 0; w < common.size(); ++w) {
        common[w] &= table_.from(b)[w];
      }
    }
  }

  // Moves cell a, alone or one of a pair, into a group of two with a cell it
  // attacks, if a chain of pairs re-paired one step along makes room; every
  // group of two stays a pair of cells that attack each other.
  bool pairAnew(int a) {
    seen_[at(a)] = true;
    for (int b = 0; b < cells_; ++b) {
      if (b == a || seen_[at(b)] || !table_.attacks(a, b) || size_[at(groups_[at(b)])] > 2) {
        continue;
      }
      seen_[at(b)] = true;
      if (size_[at(groups_[at(b)])] == 1 || pairAnew(partnerOf(b))) {
        join(a, groups_[at(b)]);
        return true;
      }
    }
    return false;
  }

  int partnerOf(int b) const {
    for (int c = 0; c < cells_; ++c) {
      if (c != b && groups_[at(c)] == groups_[at(b)]) {
        return c;
      }
    }
    return b;
  }

  // A group left empty is never counted: it holds no free cell.
  void join(int cell, int group) {
    if (groups_[at(cell)] != -1) {
      --size_[at(groups_[at(cell)])];
    }
    groups_[at(cell)] = group;
    ++size_[at(group)];
  }

  const AttackTable& table_;
  int cells_;
  std::vector<int> order_;
  std::vector<int> groups_;
  std::vector<int> size_;  // cells in each group
  std::vector<bool> seen_;
};

}  // namespace

std::vector<int> attackGroups(const AttackTable& table, int dy, int dx) {
  return Grouping(table, dy, dx).groups();
}
