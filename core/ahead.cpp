// What the search knows of the free cells ahead of its scan, handed down
// from each piece placed to the next: the counts of the groupings and of
// the crossing pairing, kept up to date as cells are passed.
//
// Why these counts never cut an arrangement: a cell passed or attacked is
// never free again below this point of the search, so every count here
// falls exactly as the free cells of its groups do, and each count stays
// what groupings.cpp and pairing.cpp prove for the free cells left; the
// bound is the least of them, and only falls with them. atMostAfter() tells
// without placing the piece what placing it would leave: a piece on a cell
// that takes both its crossing lines leaves neither with a free cell.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bound.h"

inline namespace NONATTACK_CORE {

Ahead PieceBound::ahead(const Cells& free) const {
  Ahead ahead{};
  ahead.free = free;
  free.forEach([&](int at) {
    const Cell& cell = cell_[at];
    if (cell.part == -1) {
      ++ahead.loose;
      return;
    }
    for (int k = 0; k < groupings_; ++k) {
      if (ahead.left[cell.slot[k]]++ == 0) {
        ++ahead.live[k][cell.part];
      }
    }
    if (crossing_) {
      ahead.links[cell.a] |= std::uint64_t{1} << cell.b;
      ahead.aliveA |= std::uint64_t{1} << cell.a;
      ahead.aliveB |= std::uint64_t{1} << cell.b;
    }
  });
  ahead.total = ahead.loose;
  for (int part = 0; part < parts_; ++part) {
    ahead.fewest[part] = CELLS;
    for (int k = 0; k < groupings_; ++k) {
      ahead.fewest[part] = std::min(ahead.fewest[part], ahead.live[k][part]);
    }
    ahead.total += ahead.fewest[part];
  }
  tighten(ahead);
  return ahead;
}

// A count of a part has fallen to `count`: the bound follows it down. Counts
// only ever fall, so the fewest of each part is kept as they do.
void PieceBound::lower(Ahead& ahead, int part, int count) {
  if (count < ahead.fewest[part]) {
    ahead.total -= ahead.fewest[part] - count;
    ahead.fewest[part] = count;
  }
}

void PieceBound::pass(Ahead& ahead, int at) const {
  ahead.free.remove(at);
  const Cell& cell = cell_[at];
  if (cell.part == -1) {
    --ahead.loose;
    --ahead.total;
    return;
  }
  for (int k = 0; k < groupings_; ++k) {
    if (--ahead.left[cell.slot[k]] == 0) {
      lower(ahead, cell.part, --ahead.live[k][cell.part]);
    }
  }
  if (!crossing_) {
    return;
  }
  const std::uint64_t a = std::uint64_t{1} << cell.a;
  const std::uint64_t b = std::uint64_t{1} << cell.b;
  ahead.links[cell.a] &= ~b;
  if ((ahead.pairedB & b) != 0 && ahead.partner[cell.b] == cell.a) {
    ahead.pairedA &= ~a;
    ahead.pairedB &= ~b;
  }
  // A group with no link left holds no free cell.
  if (ahead.links[cell.a] == 0) {
    ahead.aliveA &= ~a;
    if ((ahead.coverA & a) != 0) {
      lower(ahead, cell.part, --ahead.covering[cell.part]);
    }
  }
  if (ahead.left[cell.slot[crossB_]] == 0) {
    ahead.aliveB &= ~b;
    if ((ahead.coverB & b) != 0) {
      lower(ahead, cell.part, --ahead.covering[cell.part]);
    }
  }
}

int PieceBound::atMostAfter(const Ahead& ahead, int at) const {
  const Cell& cell = cell_[at];
  if (!cell.takesLines || ahead.fewest[cell.part] != ahead.covering[cell.part]) {
    return ahead.total;
  }
  // Both lines lose every free cell, so those of them in the covering set
  // leave it.
  const std::uint64_t a = ahead.coverA & ahead.aliveA & (std::uint64_t{1} << cell.a);
  const std::uint64_t b = ahead.coverB & ahead.aliveB & (std::uint64_t{1} << cell.b);
  return ahead.total - (a != 0 ? 1 : 0) - (b != 0 ? 1 : 0);
}

bool PieceBound::leavesRoom(const Ahead& ahead, int at, int needed, Ahead& left) const {
  if (needed == 1) {
    // One more piece fits exactly where a free cell is left, and it needs
    // to know no more than that.
    left.free = ahead.free.without(attacks_[at]);
    return !left.free.empty();
  }
  if (atMostAfter(ahead, at) < needed) {
    return false;
  }
  place(ahead, at, left);
  if (left.total >= needed) {
    tighten(left);
  }
  return left.total >= needed;
}

void PieceBound::copy(const Ahead& from, Ahead& to) const {
  // Only the counts of the groupings kept are copied: a piece has few.
  std::memcpy(&to, &from, offsetof(Ahead, left) + slots_);
}

void PieceBound::place(const Ahead& ahead, int cell, Ahead& left) const {
  copy(ahead, left);
  ahead.free.within(attacks_[cell]).forEach([&](int other) { pass(left, other); });
}

}  // namespace NONATTACK_CORE
