// The groupings of the board that bound how many pieces fit, found from the
// marking operations alone: groups gathered from each corner, runs along
// lines, and the parts that no move joins. Why their counts never cut an
// arrangement: piece_bound.h. They are found once a run, so they are built
// as cold code: unrolling their loops over a large board's cells took most
// of its core's build.
#include "piece_bound.h"

#include <algorithm>
#include <array>
#include <optional>

#include "attack_groups.h"

inline namespace NONATTACK_CORE {

namespace {

Groups asGroups(const std::vector<int>& groups) {
  Groups numbered{};
  std::copy(groups.begin(), groups.end(), numbered.begin());
  return numbered;
}

int codeOf(int type) {
  return pieceFacts(type) != nullptr ? type : 0;  // 0: any code that attacks nothing
}

// Runs of cells along one direction of the board: a run takes in the next
// cell of its line while that cell attacks every cell of the run.
[[gnu::cold]] Groups runsAlong(const PieceBound& bound, int dx, int dy) {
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
  static std::array<Groups, kPieces.size() + 1> all{};
  static std::array<bool, kPieces.size() + 1> found{};
  const int code = codeOf(type);
  if (!found[code]) {
    all[code] = asGroups(attackGroups(attackTable(code)));
    found[code] = true;
  }
  return all[code];
}

[[gnu::cold]] PieceBound::PieceBound(int type) {
  const AttackTable& table = attackTable(type);
  for (int cell = 0; cell < CELLS; ++cell) {
    attacks_[cell] = attacksAsCells(table, cell);
  }
  // Groups gathered from each corner of a 2x2 block, as a king's are, and
  // runs that span whole lines: a direction has at most rows + columns - 1
  // lines.
  addGrouping(groupsOf(type), CELLS);
  addGrouping(asGroups(attackGroups(table, 1, 0)), CELLS);
  addGrouping(asGroups(attackGroups(table, 0, 1)), CELLS);
  addGrouping(asGroups(attackGroups(table, 1, 1)), CELLS);
  constexpr int directions[][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
  for (const auto& direction : directions) {
    addGrouping(runsAlong(*this, direction[0], direction[1]), Ahead::kMaxLines);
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
[[gnu::cold]] void PieceBound::addGrouping(const Groups& groups, int most) {
  Groups numbered{};
  std::array<int, kMostCells> renumbered{};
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
[[gnu::cold]] void PieceBound::keepCrossingOnly() {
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
[[gnu::cold]] void PieceBound::findParts() {
  part_.fill(-1);
  for (int cell = 0; cell < CELLS; ++cell) {
    if (attacks_[cell].empty()) {
      continue;
    }
    if (part_[cell] != -1) {
      continue;
    }
    const int part = parts_ < Ahead::kMaxParts ? parts_++ : Ahead::kMaxParts - 1;
    std::array<int, kMostCells> todo{};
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
  static std::array<std::optional<PieceBound>, kPieces.size() + 1> made;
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
