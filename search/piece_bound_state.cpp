// The state the search hands down from each piece placed to the next: the
// counts of the groupings and of the crossing matching, kept up to date as
// cells are passed. Why they never cut an arrangement: piece_bound.h.
// atMostAfter() tells without placing the piece what placing it would leave:
// a piece on a cell that takes both its crossing lines leaves neither with a
// free cell, and place() takes such lines away whole.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "piece_bound.h"

inline namespace NONATTACK_CORE {

namespace {

// A group of one crossing grouping has lost its last link.
void lose(int group, Ahead::Lines& alive, Ahead::Lines cover, int& live, int& covering) {
  alive &= ~groupBit(group);
  --live;
  if ((cover & groupBit(group)) != 0) {
    --covering;
  }
}

}  // namespace

Ahead PieceBound::ahead(const Cells& free) const {
  Ahead ahead{};
  ahead.free = free;
  free.forEach([&](int at) {
    const Cell& cell = cell_[at];
    if (cell.part == -1) {
      ++ahead.loose;
    } else if (crossing_) {
      ahead.linksA[cell.a] |= groupBit(cell.b);
      ahead.linksB[cell.b] |= groupBit(cell.a);
      ahead.aliveA |= groupBit(cell.a);
      ahead.aliveB |= groupBit(cell.b);
    } else {
      for (int k = 0; k < groupings_; ++k) {
        if (ahead.left[cell.slot[k]]++ == 0) {
          ++ahead.live[k][cell.part];
        }
      }
    }
  });
  ahead.total = ahead.loose;
  for (int part = 0; part < parts_; ++part) {
    if (crossing_) {
      ahead.liveA[part] = bitsIn(ahead.aliveA & partA_[part]);
      ahead.liveB[part] = bitsIn(ahead.aliveB & partB_[part]);
      ahead.fewest[part] = std::min(ahead.liveA[part], ahead.liveB[part]);
    } else {
      ahead.fewest[part] = CELLS;
      for (int k = 0; k < groupings_; ++k) {
        ahead.fewest[part] = std::min(ahead.fewest[part], ahead.live[k][part]);
      }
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

void PieceBound::settle(Ahead& ahead, int part) {
  lower(ahead, part, std::min({ahead.liveA[part], ahead.liveB[part], ahead.covering[part]}));
}

void PieceBound::cut(Ahead& ahead, int a, int b, int part) {
  ahead.linksA[a] &= ~groupBit(b);
  ahead.linksB[b] &= ~groupBit(a);
  if ((ahead.pairedA & groupBit(a)) != 0 && ahead.partnerA[a] == b) {
    ahead.pairedA &= ~groupBit(a);
    ahead.pairedB &= ~groupBit(b);
  }
  // A group with no link left holds no free cell.
  const bool goneA = ahead.linksA[a] == 0;
  const bool goneB = ahead.linksB[b] == 0;
  if (goneA) {
    lose(a, ahead.aliveA, ahead.coverA, ahead.liveA[part], ahead.covering[part]);
  }
  if (goneB) {
    lose(b, ahead.aliveB, ahead.coverB, ahead.liveB[part], ahead.covering[part]);
  }
  if (goneA || goneB) {
    settle(ahead, part);
  }
}

void PieceBound::drop(Ahead& ahead, int at) const {
  const Cell& cell = cell_[at];
  if (cell.part == -1) {
    --ahead.loose;
    --ahead.total;
  } else if (crossing_) {
    cut(ahead, cell.a, cell.b, cell.part);
  } else {
    for (int k = 0; k < groupings_; ++k) {
      if (--ahead.left[cell.slot[k]] == 0) {
        lower(ahead, cell.part, --ahead.live[k][cell.part]);
      }
    }
  }
}

void PieceBound::pass(Ahead& ahead, int at) const {
  ahead.free.remove(at);
  drop(ahead, at);
}

int PieceBound::atMostAfter(const Ahead& ahead, int at) const {
  const Cell& cell = cell_[at];
  if (!cell.takesLines || ahead.fewest[cell.part] != ahead.covering[cell.part]) {
    return ahead.total;
  }
  // Both lines lose every free cell, so those of them in the covering set
  // leave it.
  const Ahead::Lines a = ahead.coverA & ahead.aliveA & groupBit(cell.a);
  const Ahead::Lines b = ahead.coverB & ahead.aliveB & groupBit(cell.b);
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
  // Ahead holds plain values: copying its bytes copies it.
  void* const into = &to;
  if (crossing_) {
    std::memcpy(into, &from, offsetof(Ahead, live));
    return;
  }
  // Only the counts of the groupings kept are copied: a piece has few.
  std::memcpy(into, &from, offsetof(Ahead, linksA));
  std::memcpy(&to.live, &from.live, offsetof(Ahead, left) - offsetof(Ahead, live) + slots_);
}

void PieceBound::place(const Ahead& ahead, int at, Ahead& left) const {
  copy(ahead, left);
  left.free = ahead.free.without(attacks_[at]);
  const Cell& cell = cell_[at];
  if (!cell.takesLines) {
    ahead.free.within(attacks_[at]).forEach([&](int other) { drop(left, other); });
    return;
  }
  // The piece takes every free cell of both its lines: they lose all their
  // links, and the groups across lose a link each, at once.
  const int part = cell.part;
  for (Ahead::Lines across = left.linksA[cell.a]; across != 0; across &= across - 1) {
    const int b = firstGroup(across);
    if ((left.linksB[b] &= ~groupBit(cell.a)) == 0) {
      lose(b, left.aliveB, left.coverB, left.liveB[part], left.covering[part]);
    }
  }
  for (Ahead::Lines across = left.linksB[cell.b]; across != 0; across &= across - 1) {
    const int a = firstGroup(across);
    if ((left.linksA[a] &= ~groupBit(cell.b)) == 0) {
      lose(a, left.aliveA, left.coverA, left.liveA[part], left.covering[part]);
    }
  }
  // Passing the piece's own cell may have left either line without links.
  if ((left.aliveA & groupBit(cell.a)) != 0) {
    left.linksA[cell.a] = 0;
    lose(cell.a, left.aliveA, left.coverA, left.liveA[part], left.covering[part]);
  }
  if ((left.aliveB & groupBit(cell.b)) != 0) {
    left.linksB[cell.b] = 0;
    lose(cell.b, left.aliveB, left.coverB, left.liveB[part], left.covering[part]);
  }
  if ((left.pairedA & groupBit(cell.a)) != 0) {
    left.pairedB &= ~groupBit(left.partnerA[cell.a]);
    left.pairedA &= ~groupBit(cell.a);
  }
  if ((left.pairedB & groupBit(cell.b)) != 0) {
    left.pairedA &= ~groupBit(left.partnerB[cell.b]);
    left.pairedB &= ~groupBit(cell.b);
  }
  settle(left, part);
  ahead.free.within(beyondLines_[at]).forEach([&](int other) { drop(left, other); });
}

}  // namespace NONATTACK_CORE
