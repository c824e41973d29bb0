#include "bound.h"

namespace {

// The cells that a piece of code `type` on `cell` attacks, as its marking
// operation marks them (its own cell among them, for a line piece).
ChessDesk attackedFrom(int type, int cell) {
  ChessDesk desk;
  markAttacks(desk, type, cell % M, cell / M);
  return desk;
}

bool isAttacked(const ChessDesk& desk, int cell) {
  return desk.mas[cell / M][cell % M] == Attacked;
}

class Grouping {
 public:
  explicit Grouping(int type) : type_(type) {
    groups_.fill(-1);
    for (int a = 0; a < CELLS; ++a) {
      if (groups_[a] == -1) {
        gather(a);
      }
    }
    for (int a = 0; a < CELLS; ++a) {
      if (size_[groups_[a]] == 1) {
        seen_.fill(false);
        pairAnew(a);
      }
    }
  }

  const Groups& groups() const { return groups_; }

 private:
  // Starts group `a` with cell a and takes in every later cell without a
  // group that attacks all cells taken so far.
  void gather(int a) {
    join(a, a);
    ChessDesk common = attackedFrom(type_, a);  // attacked by every cell of the group
    for (int b = a + 1; b < CELLS; ++b) {
      if (groups_[b] != -1 || !isAttacked(common, b)) {
        continue;
      }
      join(b, a);
      const ChessDesk marks = attackedFrom(type_, b);
      for (int c = 0; c < CELLS; ++c) {
        if (!isAttacked(marks, c)) {
          common.mas[c / M][c % M] = Free;
        }
      }
    }
  }

  // Gathering leaves cells alone that could still share a group of two, as a
  // knight's cells only ever can: a chain of pairs re-paired one step along
  // makes room for them. Moves cell a, alone or one of a pair, into a group of
  // two with a cell it attacks, if such a chain exists; every group of two
  // stays a pair of cells that attack each other.
  bool pairAnew(int a) {
    seen_[a] = true;
    const ChessDesk marks = attackedFrom(type_, a);
    for (int b = 0; b < CELLS; ++b) {
      if (b == a || seen_[b] || !isAttacked(marks, b) || size_[groups_[b]] > 2) {
        continue;
      }
      seen_[b] = true;
      if (size_[groups_[b]] == 1 || pairAnew(partnerOf(b))) {
        join(a, groups_[b]);
        return true;
      }
    }
    return false;
  }

  int partnerOf(int b) const {
    for (int c = 0; c < CELLS; ++c) {
      if (c != b && groups_[c] == groups_[b]) {
        return c;
      }
    }
    return b;
  }

  // A group left empty is never counted: it holds no free cell.
  void join(int cell, int group) {
    if (groups_[cell] != -1) {
      --size_[groups_[cell]];
    }
    groups_[cell] = group;
    ++size_[group];
  }

  int type_;
  Groups groups_{};
  std::array<int, CELLS> size_{};  // cells in each group
  std::array<bool, CELLS> seen_{};
};

}  // namespace

const Groups& groupsOf(int type) {
  // Code 0 stands for every code that attacks nothing. A program searches for
  // one code, so only its groups are found.
  constexpr int codes = Castle + 1;
  static std::array<Groups, codes> all{};
  static std::array<bool, codes> found{};
  const int code = type >= Knight && type <= Castle ? type : 0;
  if (!found[code]) {
    all[code] = Grouping(code).groups();
    found[code] = true;
  }
  return all[code];
}

Bound::Bound(const ChessDesk& desk, int type, int from) : groups_(groupsOf(type)) {
  lastFree_.fill(-1);
  for (int cell = from; cell < CELLS; ++cell) {
    if (desk.mas[cell / M][cell % M] == Free) {
      int& last = lastFree_[groups_[cell]];
      live_ += last == -1 ? 1 : 0;
      last = cell;
    }
  }
}
