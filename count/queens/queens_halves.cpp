// A piece on every row and every column of an n x n board, by joining its
// halves. The board is cut between two rows; the arrangements of the top part and of the
// bottom part, a piece on each of their rows, are listed apart, each as the
// columns it takes and the diagonals it takes that cross into the other
// part. A top part and a bottom part make an arrangement exactly when their
// columns are complements and their crossing diagonals are disjoint, so the
// parts are grouped by their columns, and each group of top parts is held
// against one group of bottom parts. The mirror image maps the group of
// columns c to that of the mirrored columns, and where the parts are as tall
// as each other, turning the board upside down maps it to the group of the
// other columns: one group of each such orbit is counted, times the orbit's
// size. The groups so counted, in the order of their columns, are the units
// of the count.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <numeric>
#include <vector>

#include "disjoint_pairs.h"
#include "long_lists.h"
#include "memory.h"
#include "queen_bits.h"
#include "queens.h"
#include "queens_ways.h"

namespace queens {
namespace {

using engine::DisjointPairs;
using engine::Key;  // a bit per diagonal that crosses between the parts
using engine::Keys;
using engine::LongList;
using engine::Unset;
using Row = Board::Row;

// The board cut below its first `top` rows. The diagonals that cross the
// cut are the bits of a key, numbered so that those with the most cells on
// both sides of the cut, which most parts take, come highest.
class Cut {
 public:
  explicit Cut(const Board& board) : side_(board.rows()), top_(board.rows() / 2) {
    struct Crossing {
      int pairs;  // cells above the cut times cells below it
      int line;
    };
    std::vector<Crossing> crossing;
    for (int line = 0; line < 2 * (side_ - 1); ++line) {
      int above = 0;
      int below = 0;
      for (int row = 0; row < side_; ++row) {
        for (int column = 0; column < side_; ++column) {
          if (onLine(row, column, line)) {
            ++(row < top_ ? above : below);
          }
        }
      }
      crossing.push_back({above * below, line});
    }
    std::stable_sort(crossing.begin(), crossing.end(),
                     [](const Crossing& a, const Crossing& b) { return a.pairs < b.pairs; });
    bits_ = static_cast<int>(crossing.size());
    for (int bit = 0; bit < bits_; ++bit) {
      for (int row = 0; row < side_; ++row) {
        for (int column = 0; column < side_; ++column) {
          if (onLine(row, column, crossing[static_cast<std::size_t>(bit)].line)) {
            key_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) |= Key{1}
                                                                                           << bit;
          }
        }
      }
    }
  }

  int side() const { return side_; }
  int top() const { return top_; }
  int bits() const { return bits_; }

  // The crossing diagonals of a piece on `column` of the board's `row`.
  Key key(int row, int column) const {
    return key_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }

 private:
  // Whether the cell is on crossing line `line`: for the first side - 1,
  // the antidiagonals row + column = s for s from top to top + side - 2,
  // then the diagonals row - column = d for d from top - side + 1 to top - 1.
  bool onLine(int row, int column, int line) const {
    const int antidiagonals = side_ - 1;
    return line < antidiagonals ? row + column == top_ + line
                                : row - column == top_ - side_ + 1 + (line - antidiagonals);
  }

  int side_;
  int top_;
  int bits_ = 0;
  std::array<std::array<Key, Board::kMostSide>, Board::kMostSide> key_{};
};

// A part being placed: its pieces' columns and keys, as the top part and as
// the bottom part (the same pieces turned upside down), and the same for its
// mirror image where that is another part to count.
struct Placing {
  Row columns;
  Row higher;  // the diagonals as they cross the next row
  Row lower;
  Row mirrorColumns;
  Key top;
  Key bottom;
  Key mirrorTop;
  Key mirrorBottom;
  bool mirrored;
};

// What a piece on a cell of a part's row adds to the part: its column, the
// mirrored column, and the keys.
struct Cell {
  Row piece;
  Row mirrorPiece;
  Key top;
  Key bottom;
  Key mirrorTop;
  Key mirrorBottom;
};

// The arrangements of the parts, a piece on each of their rows, with the
// keys of those that are wanted, by columns.
class Parts {
 public:
  static constexpr std::uint8_t kTop = 1;
  static constexpr std::uint8_t kBottom = 2;

  // The top part has a piece of its row `row` on the board's row `row`, the
  // bottom part on the row as far from the board's last. `wantedTop` and
  // `wantedBottom` are the columns of the parts wanted as each.
  Parts(const Board& board, const Cut& cut, const std::vector<Row>& wantedTop,
        const std::vector<Row>& wantedBottom)
      : side_(board.rows()),
        full_(board.full()),
        lastTop_(std::size_t{1} << side_),
        lastBottom_(std::size_t{1} << side_),
        wanted_(std::size_t{1} << side_) {
    for (int row = 0; row < side_; ++row) {
      for (int column = 0; column < side_; ++column) {
        const int mirror = side_ - 1 - column;
        cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = {
            Row{1} << column,     Row{1} << mirror,
            cut.key(row, column), cut.key(side_ - 1 - row, column),
            cut.key(row, mirror), cut.key(side_ - 1 - row, mirror)};
      }
    }
    const auto lastOf = [](const std::vector<Row>& wanted, std::vector<Row>& last) {
      for (const Row columns : wanted) {
        for (Row rest = columns; rest != 0; rest &= rest - 1) {
          last[columns ^ (rest & (~rest + 1))] |= rest & (~rest + 1);
        }
      }
    };
    lastOf(wantedTop, lastTop_);
    lastOf(wantedBottom, lastBottom_);
    for (const Row columns : wantedTop) {
      wanted_[columns] |= kTop;
    }
    for (const Row columns : wantedBottom) {
      wanted_[columns] |= kBottom;
    }
  }

  // The parts of `rows` rows after their first `depth` rows, or fewer, with
  // the top piece in the left half of the board: in the middle column it is
  // its own mirror image's.
  std::vector<Placing> starts(int rows, int depth) const {
    const Placing none{0, 0, 0, 0, 0, 0, 0, 0, false};
    if (rows == 0) {
      return {none};
    }
    std::vector<Placing> found;
    for (int column = 0; 2 * column < side_; ++column) {
      Placing part = placed(none, 0, column);
      part.mirrored = 2 * column + 1 != side_;
      found.push_back(part);
    }
    for (int row = 1; row < std::min(rows, depth); ++row) {
      std::vector<Placing> next;
      for (const Placing& part : found) {
        for (Row rest = free(part); rest != 0; rest &= rest - 1) {
          next.push_back(placed(part, row, __builtin_ctz(rest)));
        }
      }
      found.swap(next);
    }
    return found;
  }

  // Calls take(columns, key) for each wanted part that goes on from `part`
  // on its row `row` of `rows`; without kKeys, the keys are left out.
  template <bool kKeys, typename Take>
  void list(const Placing& part, int rows, int row, const Take& take) const {
    if (row + 1 < rows) {
      for (Row rest = free(part); rest != 0; rest &= rest - 1) {
        list<kKeys>(placed<kKeys>(part, row, __builtin_ctz(rest)), rows, row + 1, take);
      }
      return;
    }
    if (row == rows) {
      // A part of two rows or fewer, whole from its start.
      takeWhole(part.columns, part.top, part.bottom, take);
      if (part.mirrored) {
        takeWhole(part.mirrorColumns, part.mirrorTop, part.mirrorBottom, take);
      }
      return;
    }
    // The last row: only the cells that make wanted columns, as the part
    // is and mirrored.
    const auto& cells = cells_[static_cast<std::size_t>(row)];
    const Row open = free(part);
    takeLast(open & lastTop_[part.columns], part.columns, part.top, &Cell::top, cells, take);
    takeLast(open & lastBottom_[part.columns], part.columns, part.bottom, &Cell::bottom, cells,
             take);
    if (part.mirrored) {
      const Row turned = mirrored(open, side_);
      takeLast(turned & lastTop_[part.mirrorColumns], part.mirrorColumns, part.mirrorTop,
               &Cell::top, cells, take);
      takeLast(turned & lastBottom_[part.mirrorColumns], part.mirrorColumns, part.mirrorBottom,
               &Cell::bottom, cells, take);
    }
  }

 private:
  Row free(const Placing& part) const { return full_ & ~(part.columns | part.higher | part.lower); }

  template <bool kKeys = true>
  Placing placed(const Placing& part, int row, int column) const {
    const Row piece = Row{1} << column;
    const Cell& cell = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    Placing next = {part.columns | piece,
                    (part.higher | piece) << 1,
                    (part.lower | piece) >> 1,
                    part.mirrorColumns | cell.mirrorPiece,
                    0,
                    0,
                    0,
                    0,
                    part.mirrored};
    if constexpr (kKeys) {
      next.top = part.top | cell.top;
      next.bottom = part.bottom | cell.bottom;
      next.mirrorTop = part.mirrorTop | cell.mirrorTop;
      next.mirrorBottom = part.mirrorBottom | cell.mirrorBottom;
    }
    return next;
  }

  template <typename Take>
  void takeWhole(Row columns, Key top, Key bottom, const Take& take) const {
    if ((wanted_[columns] & kTop) != 0) {
      take(columns, top);
    }
    if ((wanted_[columns] & kBottom) != 0) {
      take(columns, bottom);
    }
  }

  template <typename Take>
  static void takeLast(Row pieces, Row columns, Key key, Key Cell::*keyOf,
                       const std::array<Cell, Board::kMostSide>& cells, const Take& take) {
    for (; pieces != 0; pieces &= pieces - 1) {
      const Cell& cell = cells[static_cast<std::size_t>(__builtin_ctz(pieces))];
      take(columns | cell.piece, key | cell.*keyOf);
    }
  }

  int side_;
  Row full_;
  std::array<std::array<Cell, Board::kMostSide>, Board::kMostSide> cells_{};
  // [columns of all the pieces but the last]: the columns of the last
  // piece that make the columns of a part wanted as the top part, and as
  // the bottom part.
  std::vector<Row> lastTop_;
  std::vector<Row> lastBottom_;
  std::vector<std::uint8_t> wanted_;  // [columns]: kTop, kBottom
};

// A group of top parts to count against its group of bottom parts, and the
// size of its orbit.
struct Group {
  Row top;
  Row bottom;
  std::uint64_t times;
  std::uint64_t work;
  std::size_t list;  // the top parts' keys, the bottom parts' next
};

// The groups counted, one of each orbit, by their top parts' columns.
template <typename Take>
void eachGroup(const Board& board, const Take& take) {
  const int side = board.rows();
  const int top = side / 2;
  const Row full = board.full();
  // Counted wider than a row, which holds the whole row at 32 columns.
  for (std::uint64_t each = 0; each <= full; ++each) {
    const auto columns = static_cast<Row>(each);
    if (cellsIn(columns) != top) {
      continue;
    }
    std::array<Row, 4> orbit{columns, mirrored(columns, side), columns, mirrored(columns, side)};
    if (2 * top == side) {
      orbit[2] = full & ~orbit[0];
      orbit[3] = full & ~orbit[1];
    }
    if (*std::min_element(orbit.begin(), orbit.end()) != columns) {
      continue;
    }
    std::sort(orbit.begin(), orbit.end());
    take(columns,
         static_cast<std::uint64_t>(std::unique(orbit.begin(), orbit.end()) - orbit.begin()));
  }
}

}  // namespace

std::uint64_t groupsOfHalves(const Board& board) {
  std::uint64_t groups = 0;
  eachGroup(board, [&](Row /*columns*/, std::uint64_t /*size*/) { ++groups; });
  return groups;
}

Counted<Tally> joinedByHalves(const Board& board, const Counting& how, std::uint64_t from,
                              std::uint64_t to) {
  const int side = board.rows();
  const auto refused = [&](std::uint64_t need) {
    Counted<Tally> none;
    none.memoryNeeded = need;
    none.memoryAllowed = how.memory;
    return none;
  };
  const Cut cut(board);
  const int top = cut.top();
  const int bottom = side - top;
  const int jobs = std::max(1, how.jobs);
  // Before anything is listed, what the groups take: each set of columns
  // the number of its group (16 GB at 32 columns), and at most a group for
  // each set of `top` columns, with the lengths of its two lists on each
  // thread.
  std::uint64_t sets = 1;  // C(side, top)
  for (int k = 1; k <= top; ++k) {
    sets = sets * static_cast<std::uint64_t>(side - top + k) / static_cast<std::uint64_t>(k);
  }
  const std::uint64_t groupBytes =
      (std::uint64_t{1} << side) * sizeof(std::uint32_t) +
      sets * (sizeof(Group) + 2 * sizeof(Row) +
              2 * sizeof(std::size_t) * static_cast<std::uint64_t>(jobs));
  if (groupBytes > how.memory) {
    return refused(groupBytes);
  }
  const Row full = board.full();
  // The groups of each orbit, and the one counted. A group is wanted as one
  // part only: the top parts' columns number `top`, and with the halves
  // equal, the group of the other columns of one counted is in its orbit.
  std::vector<Group> groups;
  std::vector<Row> wantedTop;
  std::vector<Row> wantedBottom;
  std::uint64_t unit = 0;
  eachGroup(board, [&](Row columns, std::uint64_t size) {
    if (unit >= from && unit < to) {
      wantedTop.push_back(columns);
      wantedBottom.push_back(full & ~columns);
      groups.push_back({columns, full & ~columns, size, 0, 0});
    }
    ++unit;
  });
  // The parts, listed from their first rows on the threads.
  constexpr int kDepth = 3;
  const Parts parts(board, cut, wantedTop, wantedBottom);
  struct Start {
    Placing part;
    int rows;
  };
  std::vector<Start> starts;
  for (const int rows : top == bottom ? std::vector<int>{top} : std::vector<int>{top, bottom}) {
    for (const Placing& part : parts.starts(rows, kDepth)) {
      starts.push_back({part, rows});  // cppcheck-suppress useStlAlgorithm ; a loop reads plainer
    }
  }
  if (how.watch != nullptr) {
    how.watch->branches =
        static_cast<long long>(starts.size()) + static_cast<long long>(groups.size());
  }
  // Listed twice: once to count the parts of each group that each thread
  // brings from the starts it takes, once for each thread to put the keys
  // of the same starts in place, after those of the threads before it.
  std::vector<std::uint32_t> groupOf(std::size_t{1} << side);
  for (std::size_t k = 0; k < groups.size(); ++k) {
    groupOf[groups[k].top] = static_cast<std::uint32_t>(2 * k);
    groupOf[groups[k].bottom] = static_cast<std::uint32_t>(2 * k + 1);
  }
  const std::size_t lists = 2 * groups.size();
  std::vector<std::vector<std::size_t>> at(static_cast<std::size_t>(jobs),
                                           std::vector<std::size_t>(lists));
  std::vector<int> takenBy(starts.size());
  // Counting goes on past the memory left while it is quick, to tell the
  // need, and stops once the keys alone would fill far more: on a board
  // too large for it that comes long before the end.
  const std::uint64_t mostKeys =
      std::max(how.memory - groupBytes, kCountedPastRoom) / sizeof(Unset<Key>);
  std::atomic<std::uint64_t> listed{0};
  std::atomic<bool> tooMany{false};
  shareOut(
      static_cast<long long>(starts.size()), jobs,
      [&](long long k, int thread) {
        if (tooMany.load(std::memory_order_relaxed)) {
          return;
        }
        const Start& start = starts[static_cast<std::size_t>(k)];
        std::vector<std::size_t>& mine = at[static_cast<std::size_t>(thread)];
        takenBy[static_cast<std::size_t>(k)] = thread;
        std::uint64_t brought = 0;
        parts.list<false>(start.part, start.rows, std::min(start.rows, kDepth),
                          [&](Row columns, Key /*key*/) {
                            ++mine[groupOf[columns]];
                            ++brought;
                          });
        if (listed.fetch_add(brought, std::memory_order_relaxed) + brought > mostKeys) {
          tooMany.store(true, std::memory_order_relaxed);
        }
      },
      how.meanwhile);
  if (tooMany.load()) {
    return refused(kMemoryUntold);
  }
  const std::vector<std::size_t> first = engine::placesByBucket(at, lists);
  // Counted, the parts tell what the join would hold: every part's key, and
  // on each thread the tables of its largest group. Where that is more than
  // the count may take, it takes none of it.
  std::uint64_t largest = 0;
  for (std::size_t list = 0; list < lists; list += 2) {
    largest =
        std::max(largest, DisjointPairs::bytesFor(first[list + 1] - first[list],
                                                  first[list + 2] - first[list + 1], cut.bits()));
  }
  const std::uint64_t need =
      groupBytes + first.back() * sizeof(Unset<Key>) + static_cast<std::uint64_t>(jobs) * largest;
  if (need > how.memory) {
    return refused(need);
  }
  LongList<Unset<Key>> keys(first.back());
  shareOut(
      jobs, jobs,
      [&](long long taker, int /*thread*/) {
        std::vector<std::size_t>& mine = at[static_cast<std::size_t>(taker)];
        for (std::size_t k = 0; k < starts.size(); ++k) {
          if (takenBy[k] == taker) {
            const Start& start = starts[k];
            parts.list<true>(
                start.part, start.rows, std::min(start.rows, kDepth),
                [&](Row columns, Key key) { keys[mine[groupOf[columns]]++].value = key; });
            if (how.watch != nullptr) {
              ++how.watch->done;
            }
          }
        }
      },
      how.meanwhile);
  at.clear();
  const auto keysOf = [&](std::size_t list) {
    return Keys{&keys, first[list], first[list + 1] - first[list]};
  };
  // The largest groups first, for the threads to end together.
  for (std::size_t k = 0; k < groups.size(); ++k) {
    groups[k].work = keysOf(2 * k).size() * keysOf(2 * k + 1).size();
    groups[k].list = 2 * k;
  }
  std::sort(groups.begin(), groups.end(),
            [](const Group& a, const Group& b) { return a.work > b.work; });
  std::vector<DisjointPairs> pairs(static_cast<std::size_t>(jobs));
  std::vector<std::uint64_t> totals(static_cast<std::size_t>(jobs));
  shareOut(
      static_cast<long long>(groups.size()), jobs,
      [&](long long k, int thread) {
        const Group& group = groups[static_cast<std::size_t>(k)];
        const std::uint64_t found =
            group.times * pairs[static_cast<std::size_t>(thread)].count(
                              keysOf(group.list), keysOf(group.list + 1), cut.bits());
        totals[static_cast<std::size_t>(thread)] += found;
        if (how.watch != nullptr) {
          how.watch->counted += static_cast<long long>(found);
          ++how.watch->done;
        }
      },
      how.meanwhile);
  return std::accumulate(totals.begin(), totals.end(), Tally{0});
}

}  // namespace queens
