// The groupings of the board that bound how many pieces fit, found from the
// marking operations alone: groups gathered from a corner, runs along lines,
// and the parts that no move joins.
//
// Why a grouping's count never cuts an arrangement: every cell of a group
// attacks every other cell of it (gather() and runsAlong() take a cell in
// only where it attacks all the cells taken so far, and pairAnew() keeps
// every group of two a pair of cells that attack each other), so two pieces
// in one group would attack each other, and no arrangement has more pieces
// than the groups that still hold a free cell. Parts are joined by no move,
// so the pieces of an arrangement in one part never bear on those in
// another, and each part may be counted with the grouping that counts
// fewest there.
#include <algorithm>
#include <array>
#include <optional>

#include "bound.h"

inline namespace NONATTACK_CORE {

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
  // Cells are taken row by row, from row `dy` and column `dx` on, round the
  // board: where groups start decides where they end.
  explicit Grouping(int type, int dy = 0, int dx = 0) : type_(type) {
    for (int k = 0; k < CELLS; ++k) {
      order_[k] = (k / M + dy) % N * M + (k % M + dx) % M;
    }
    groups_.fill(-1);
    for (int k = 0; k < CELLS; ++k) {
      if (groups_[order_[k]] == -1) {
        gather(k);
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
  // Starts a group with the k-th cell taken and takes in every later cell
  // without a group that attacks all cells taken so far.
  void gather(int k) {
    const int a = order_[k];
    join(a, a);
    ChessDesk common = attackedFrom(type_, a);  // attacked by every cell of the group
    for (int later = k + 1; later < CELLS; ++later) {
      const int b = order_[later];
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
  std::array<int, CELLS> order_{};
  Groups groups_{};
  std::array<int, CELLS> size_{};  // cells in each group
  std::array<bool, CELLS> seen_{};
};

int codeOf(int type) {
  return type >= Knight && type <= Castle ? type : 0;  // 0: any code that attacks nothing
}

// Runs of cells along one direction of the board: a run takes in the next
// cell of its line while that cell attacks every cell of the run.
Groups runsAlong(const PieceBound& bound, int dx, int dy) {
  Groups groups{};
  groups.fill(-1);
  int runs = 0;
  for (int start = 0; start < CELLS; ++start) {
    const int x = start % M - dx;
    const int y = start / M - dy;
    if (x >= 0 && x < M && y >= 0) {
      continue;  // not the first cell of its line
    }
    Cells run;
    for (int cx = start % M, cy = start / M; cx >= 0 && cx < M && cy < N; cx += dx, cy += dy) {
      const int cell = cy * M + cx;
      bool joins = !run.empty();
      run.forEach([&](int other) { joins = joins && bound.attacks(cell).has(other); });
      if (!joins) {
        run = Cells();
        ++runs;
      }
      run.add(cell);
      groups[cell] = runs - 1;
    }
  }
  return groups;
}

}  // namespace

const Groups& groupsOf(int type) {
  // A program searches for one code, so only its groups are found.
  static std::array<Groups, Castle + 1> all{};
  static std::array<bool, Castle + 1> found{};
  const int code = codeOf(type);
  if (!found[code]) {
    all[code] = Grouping(code).groups();
    found[code] = true;
  }
  return all[code];
}

PieceBound::PieceBound(int type) {
  for (int cell = 0; cell < CELLS; ++cell) {
    const ChessDesk marks = attackedFrom(type, cell);
    for (int other = 0; other < CELLS; ++other) {
      if (other != cell && isAttacked(marks, other)) {
        attacks_[cell].add(other);
      }
    }
  }
  // Groups gathered from each corner of a 2x2 block, as a king's are, and
  // runs that span whole lines: a direction has at most 2N - 1 lines.
  addGrouping(groupsOf(type), CELLS);
  addGrouping(Grouping(codeOf(type), 1, 0).groups(), CELLS);
  addGrouping(Grouping(codeOf(type), 0, 1).groups(), CELLS);
  addGrouping(Grouping(codeOf(type), 1, 1).groups(), CELLS);
  constexpr int directions[][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
  for (const auto& direction : directions) {
    addGrouping(runsAlong(*this, direction[0], direction[1]), 2 * N - 1);
  }
  findParts();
  chooseCrossing();
  if (crossing_) {
    keepCrossingOnly();
  }
  for (int at = 0; at < CELLS; ++at) {
    Cell& cell = cell_[at];
    cell.part = part_[at];
    cell.a = crossing_ ? group_[crossA_][at] : 0;
    cell.b = crossing_ ? group_[crossB_][at] : 0;
    cell.takesLines = crossing_ && cell.part != -1;  // a loose cell is on no line
    beyondLines_[at] = attacks_[at];
    for (int other = 0; other < CELLS; ++other) {
      const bool shares =
          crossing_ && (group_[crossA_][other] == cell.a || group_[crossB_][other] == cell.b);
      cell.takesLines = cell.takesLines && (!shares || other == at || attacks_[at].has(other));
      if (shares) {
        beyondLines_[at].remove(other);
      }
    }
    for (int k = 0; k < groupings_; ++k) {
      cell.slot.at(k) = slot_[k][at];
    }
  }
}

// Keeps a grouping of at most `most` groups, numbered from 0 in the order of
// the cells, unless it is one already kept or has a group per cell, which
// can never count fewest. One that finds no room is left out: the bound is
// then only looser.
void PieceBound::addGrouping(const Groups& groups, int most) {
  Groups numbered{};
  std::array<int, CELLS> renumbered{};
  renumbered.fill(-1);
  int count = 0;
  for (int cell = 0; cell < CELLS; ++cell) {
    int& number = renumbered[groups[cell]];
    if (number == -1) {
      number = count++;
    }
    numbered[cell] = number;
  }
  for (int k = 0; k < groupings_; ++k) {
    if (group_[k] == numbered) {
      return;
    }
  }
  int first = 0;  // its groups come after those of the groupings before it
  for (int k = 0; k < groupings_; ++k) {
    first += groupCount_[k];
  }
  if (count < CELLS && count <= most && first + count <= Ahead::kMaxSlots) {
    group_[groupings_] = numbered;
    groupCount_[groupings_] = count;
    for (int cell = 0; cell < CELLS; ++cell) {
      slot_[groupings_][cell] = first + numbered[cell];
    }
    ++groupings_;
    slots_ = first + count;
  }
}

// Where lines cross, their pairing is what bounds the pieces; another
// grouping seldom counts fewer, and every grouping kept costs the search
// time at every cell it passes. So only the two crossing ones are kept.
void PieceBound::keepCrossingOnly() {
  const std::array<int, 2> kept = {crossA_, crossB_};
  std::array<Groups, 2> groups = {group_[crossA_], group_[crossB_]};
  std::array<int, 2> counts = {groupCount_[crossA_], groupCount_[crossB_]};
  std::array<std::array<GroupSet, Ahead::kMaxParts>, 2> in = {groupsIn_[kept[0]],
                                                              groupsIn_[kept[1]]};
  slots_ = 0;
  for (int k = 0; k < 2; ++k) {
    group_[k] = groups[k];
    groupCount_[k] = counts[k];
    groupsIn_[k] = in[k];
    for (int cell = 0; cell < CELLS; ++cell) {
      slot_[k][cell] = slots_ + group_[k][cell];
    }
    slots_ += counts[k];
  }
  groupings_ = 2;
  crossA_ = 0;
  crossB_ = 1;
}

// Cells joined by moves, directly or through other cells, form a part.
void PieceBound::findParts() {
  part_.fill(-1);
  for (int cell = 0; cell < CELLS; ++cell) {
    if (attacks_[cell].empty()) {
      loose_.add(cell);
      continue;
    }
    if (part_[cell] != -1) {
      continue;
    }
    const int part = parts_ < Ahead::kMaxParts ? parts_++ : Ahead::kMaxParts - 1;
    std::array<int, CELLS> todo{};
    int waiting = 0;
    todo[waiting++] = cell;
    part_[cell] = part;
    while (waiting > 0) {
      const int at = todo[--waiting];
      attacks_[at].forEach([&](int next) {
        if (part_[next] == -1) {
          part_[next] = part;
          todo[waiting++] = next;
        }
      });
    }
  }
  for (int k = 0; k < groupings_; ++k) {
    for (int cell = 0; cell < CELLS; ++cell) {
      if (part_[cell] != -1) {
        groupsIn_[k][part_[cell]].add(group_[k][cell]);
      }
    }
  }
}

const PieceBound& boundFor(int type) {
  // A program searches for one code, so only its bound is made.
  static std::array<std::optional<PieceBound>, Castle + 1> made;
  std::optional<PieceBound>& bound = made[codeOf(type)];
  if (!bound) {
    bound.emplace(codeOf(type));
  }
  return *bound;
}

int atMost(int type, const Cells& free) {
  return PieceBound::atMost(boundFor(type).ahead(free));
}

}  // namespace NONATTACK_CORE
