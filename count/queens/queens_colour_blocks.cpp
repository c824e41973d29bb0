// Every number of queens by colours, block by block, each block's
// arrangements listed as it is counted; for boards past 16 and for counts
// in parts. The count is that of queens_colours.cpp:
//
//   count(K) = sum over R', C with |R'| + |C| = K of U(R', C) V(R', C),
//   U(R', C) = sum over R disjoint from R' of L(R, C),
//   V(R', C) = sum over C' disjoint from C of D(R', C'),
//
// with the columns cut into high ones, whose set in C picks a block, and low
// ones. A block's arrays hold U and V over every R' and the low columns of
// C: the arrangements of the exact colour whose high columns are the
// block's, listed column by column with those columns held as the block
// says, and those of the other colour that keep off the block's high
// columns, listed row by row. No list outlives its block, so a thread holds
// only its two arrays, and a part of the count only its own blocks.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "disjoint_sums.h"
#include "long_lists.h"
#include "memory.h"
#include "queen_bits.h"
#include "queens.h"
#include "queens_ways.h"

namespace queens {
namespace {

using engine::LongList;
using Row = Board::Row;

}  // namespace

// A sum of arrangements of one colour: at most the number of them. A board
// of up to 17 by 17 lies in the corner of the largest with its colours, on
// whose light cells stand 881,912,818 arrangements and on whose dark cells
// 821,400,713: below 2^32 (kMostNarrowSums). On 18x18 each colour has
// 4,539,382,781. Past 17 a sum takes 64 bits, and so does a product of two
// sums and the total of such products, each at most the number of
// arrangements of the board: wherever the ways to put castles in other rows
// and columns are below 2^64, so are those of queens.
bool colourSumsFit(const Board& board) {
  Tally castles = 0;
  Tally term = 1;  // C(rows, k) C(columns, k) k!, from k = 0
  const int most = std::min(board.rows(), board.columns());
  for (int k = 0; k <= most; ++k) {
    if (__builtin_add_overflow(castles, term, &castles) ||
        castles > std::numeric_limits<std::uint64_t>::max()) {
      return false;
    }
    // The next term is this one times (rows - k)(columns - k) / (k + 1),
    // exact as C(rows, k + 1) is a whole number.
    const int ways = (board.rows() - k) * (board.columns() - k);
    if (__builtin_mul_overflow(term, static_cast<Tally>(ways), &term)) {
      return false;
    }
    term /= static_cast<Tally>(k + 1);
  }
  return true;
}

namespace {

// One colour's arrangements listed line by line (lines the rows or the
// columns, crosses the others) in a fixed order of the lines: each line
// holds one queen or none. An arrangement's place in a block's arrays is
// the sum of the bits that its lines and crosses stand for there. The first
// `forced` lines of the order hold a queen where the block says, and only
// there.
class Listing {
 public:
  Listing(int lines, int colour, std::vector<int> order) : lines_(lines), order_(std::move(order)) {
    for (int line = 0; line < lines_; ++line) {
      for (int cross = 0; cross < Board::kMostSide; ++cross) {
        if ((line + cross) % 2 == colour) {
          cells_.at(static_cast<std::size_t>(line)) |= Row{1} << cross;
        }
      }
    }
  }

  std::array<std::size_t, Board::kMostSide> lineBit{};
  std::array<std::size_t, Board::kMostSide> crossBit{};
  int forced = 0;

  // What one listing keeps to: queens only on the crosses `allowed`, at
  // most `most` of them, the forced lines holding queens where `held` has
  // bits (bit k for the k-th line of the order).
  struct Task {
    Row allowed;
    std::uint32_t held;
    int most;
  };

  // Calls take(place) for each arrangement of the task.
  template <typename Take>
  void list(const Task& task, const Take& take) const {
    from(0, 0, 0, 0, 0, 0, task, take);
  }

 private:
  // On through the lines from the `depth`-th of the order on, the crosses
  // `used` taken and the diagonals `rising` (by line + cross) and `falling`
  // (by lines - 1 - line + cross) too, at `place` with `placed` queens.
  template <typename Take>
  void from(int depth, Row used, std::uint64_t rising, std::uint64_t falling, std::size_t place,
            int placed, const Task& task, const Take& take) const {
    if (depth == lines_) {
      take(place);
      return;
    }
    const int line = order_[static_cast<std::size_t>(depth)];
    const Row free = freeOn(line, used, rising, falling, task);
    const std::size_t onLine = place | lineBit[static_cast<std::size_t>(line)];
    if (depth + 1 == lines_ && depth >= forced) {
      lastOf(free, place, onLine, placed, task, take);
      return;
    }
    // The last line, where it is free, is listed here at once rather than
    // by a call for each arrangement that reaches it.
    const bool nextIsLast = depth + 2 == lines_ && depth + 1 >= forced;
    const auto after = static_cast<std::size_t>(depth) + 1;
    const int next = nextIsLast ? order_[after] : 0;
    const auto onward = [&](Row onUsed, std::uint64_t onRising, std::uint64_t onFalling,
                            std::size_t at, int onPlaced) {
      if (nextIsLast) {
        lastOf(freeOn(next, onUsed, onRising, onFalling, task), at,
               at | lineBit[static_cast<std::size_t>(next)], onPlaced, task, take);
      } else {
        from(depth + 1, onUsed, onRising, onFalling, at, onPlaced, task, take);
      }
    };
    if (depth >= forced || (task.held >> depth & 1U) == 0) {
      onward(used, rising, falling, place, placed);
      if (depth < forced) {
        return;
      }
    }
    if (placed == task.most) {
      return;
    }
    const int back = lines_ - 1 - line;
    for (Row rest = free; rest != 0; rest &= rest - 1) {
      const Row piece = rest & (~rest + 1);
      onward(used | piece, rising | std::uint64_t{piece} << line,
             falling | std::uint64_t{piece} << back,
             onLine | crossBit[static_cast<std::size_t>(__builtin_ctz(piece))], placed + 1);
    }
  }

  // The cells of `line` that no queen so far attacks.
  Row freeOn(int line, Row used, std::uint64_t rising, std::uint64_t falling,
             const Task& task) const {
    return cells_[static_cast<std::size_t>(line)] & task.allowed & ~used &
           ~static_cast<Row>(rising >> line) & ~static_cast<Row>(falling >> (lines_ - 1 - line));
  }

  // The arrangements that end on the last line, a free one: as they stand,
  // and with a queen on each cell of `free`.
  template <typename Take>
  void lastOf(Row free, std::size_t place, std::size_t onLine, int placed, const Task& task,
              const Take& take) const {
    take(place);
    if (placed == task.most) {
      return;
    }
    for (Row rest = free; rest != 0; rest &= rest - 1) {
      take(onLine | crossBit[static_cast<std::size_t>(__builtin_ctz(rest))]);
    }
  }

  int lines_;
  std::vector<int> order_;
  std::array<Row, Board::kMostSide> cells_{};
};

// The lines of one side of the board (its rows, or its columns) from the
// edges in, which hold queens most often: the first `high` of them are the
// high lines, and each other one stands for a bit of the arrays' places, in
// the order of the lines.
struct Side {
  Side(int lines, int highLines) : high(highLines), low(lines - highLines) {
    for (int left = 0, right = lines - 1; left <= right; ++left, --right) {
      highFirst.push_back(left);
      if (right != left) {
        highFirst.push_back(right);
      }
    }
    highFirst.resize(static_cast<std::size_t>(high));
    int next = 0;
    for (int line = 0; line < lines; ++line) {
      if (std::find(highFirst.begin(), highFirst.end(), line) == highFirst.end()) {
        bit.at(static_cast<std::size_t>(line)) = std::uint32_t{1} << next++;
        highFirst.push_back(line);
      }
    }
  }

  // The lines whose bits `set` has, bit k for the k-th high line.
  Row linesOf(std::size_t set) const {
    Row lines = 0;
    for (int k = 0; k < high; ++k) {
      if ((set >> k & 1U) != 0) {
        lines |= Row{1} << highFirst[static_cast<std::size_t>(k)];
      }
    }
    return lines;
  }

  int high;
  int low;
  std::vector<int> highFirst;                         // the high lines, then the low ones
  std::array<std::uint32_t, Board::kMostSide> bit{};  // [line], 0 for a high one
};

// The blocks of a board: its high rows and high columns, a block the set of
// high rows that the other colour takes (R') and the set of high columns
// that the exact colour takes (C). A block's arrays are indexed by the low
// rows of R' above the low columns of C.
struct Blocks {
  Blocks(const Board& board, const ColourBlocks& cut)
      : rows(board.rows()), columns(board.columns()), byRows(rows, 0), byColumns(columns, 0) {
    const int high = cut.high >= 0 ? std::min(cut.high, rows + columns)
                                   : std::clamp(rows + columns - kMostPlaceBits,
                                                std::min(rows + columns, 6), rows + columns);
    // Half the high lines across the rows and half across the columns, as
    // the board allows: the fewer high lines each colour keeps off, the
    // fewer the blocks that list each of its arrangements.
    const int highColumns = std::clamp((high + 1) / 2, high - rows, columns);
    byRows = Side(rows, high - highColumns);
    byColumns = Side(columns, highColumns);
  }

  // The bits of a block's places where the board leaves the choice: 2^26
  // entries in each array, which a processor streams through in well under
  // a second.
  static constexpr int kMostPlaceBits = 26;

  std::size_t count() const { return std::size_t{1} << (byRows.high + byColumns.high); }
  std::size_t length() const { return std::size_t{1} << byColumns.low; }
  std::size_t lowRows() const { return std::size_t{1} << byRows.low; }
  std::size_t places() const { return lowRows() * length(); }
  // A block's high rows and high columns, by its number.
  std::size_t rowsOf(std::size_t block) const { return block >> byColumns.high; }
  std::size_t columnsOf(std::size_t block) const {
    return block & ((std::size_t{1} << byColumns.high) - 1);
  }

  int rows;
  int columns;
  Side byRows;
  Side byColumns;
};

// Places in an array waiting to be counted in, sorted by the tiles of the
// array that they fall in before each is counted, so that the counting
// stays within a processor's cache a tile at a time.
class Pending {
 public:
  static constexpr std::size_t kMost = std::size_t{1} << 20;  // places held
  static constexpr int kTileBits = 16;                        // entries of a tile

  static std::uint64_t memory(std::size_t places) {
    return 2 * kMost * sizeof(std::uint32_t) + ((places >> kTileBits) + 2) * sizeof(std::size_t);
  }

  template <typename Sum>
  void add(std::uint32_t place, LongList<Sum>& sums) {
    held_.push_back(place);
    if (held_.size() == kMost) {
      countIn(sums);
    }
  }

  template <typename Sum>
  void countIn(LongList<Sum>& sums) {
    const std::size_t tiles = (sums.size() >> kTileBits) + 1;
    first_.assign(tiles + 1, 0);
    for (const std::uint32_t place : held_) {
      ++first_[(place >> kTileBits) + 1];
    }
    std::partial_sum(first_.begin(), first_.end(), first_.begin());
    sorted_.resize(held_.size());
    for (const std::uint32_t place : held_) {
      sorted_[first_[place >> kTileBits]++] = place;
    }
    for (const std::uint32_t place : sorted_) {
      ++sums[place];
    }
    held_.clear();
  }

  void reserve() {
    held_.reserve(kMost);
    sorted_.reserve(kMost);
  }

 private:
  std::vector<std::uint32_t> held_;
  std::vector<std::uint32_t> sorted_;
  std::vector<std::size_t> first_;
};

// What one thread keeps: a block's sums of each colour, whole, the places
// waiting to go in, and its counts by the pieces of a term's rows and high
// columns, [those][low columns].
template <typename Sum>
struct Arrays {
  LongList<Sum> exact;
  LongList<Sum> apart;
  Pending pending;
  std::vector<std::uint64_t> counts;
};

// Adds the terms of `block` to the thread's counts: U made whole and summed
// over the low rows, V made whole and then summed over the low columns a
// tile of rows at a time, as each tile is held against U; both arrays left
// at 0 for the next block.
template <typename Sum>
void countBlock(std::size_t block, const Blocks& blocks, const Listing& exact, const Listing& apart,
                int fewest, int most, Arrays<Sum>& mine) {
  const std::size_t highRows = blocks.rowsOf(block);
  const std::size_t highColumns = blocks.columnsOf(block);
  const int inRows = cellsIn(static_cast<Row>(highRows));
  const int inColumns = cellsIn(static_cast<Row>(highColumns));
  if (inRows + inColumns > most) {
    return;
  }
  const Row allRows = static_cast<Row>((std::uint64_t{1} << blocks.rows) - 1);
  const Row allColumns = static_cast<Row>((std::uint64_t{1} << blocks.columns) - 1);
  LongList<Sum>& u = mine.exact;
  LongList<Sum>& v = mine.apart;
  std::size_t listed = 0;
  exact.list({allRows & ~blocks.byRows.linesOf(highRows), static_cast<std::uint32_t>(highColumns),
              most - inRows},
             [&](std::size_t place) {
               mine.pending.add(static_cast<std::uint32_t>(place), u);
               ++listed;
             });
  mine.pending.countIn(u);
  if (listed == 0) {
    return;
  }
  apart.list({allColumns & ~blocks.byColumns.linesOf(highColumns),
              static_cast<std::uint32_t>(highRows), most - inColumns},
             [&](std::size_t place) {
               mine.pending.add(static_cast<std::uint32_t>(place), v);
               ++listed;
             });
  mine.pending.countIn(v);

  constexpr std::size_t kTile = std::size_t{1} << Pending::kTileBits;
  const std::size_t length = blocks.length();
  const std::size_t rows = blocks.lowRows();
  const std::size_t tileRows = rowsOfTile(rows, length, kTile);
  const std::size_t tile = tileRows * length;
  for (std::size_t first = 0; first < rows * length; first += tile) {
    overRowsWithin(u, first, tileRows, length);
  }
  overRowsAcross(u, rows, tileRows, length);

  std::vector<std::uint64_t>& counts = mine.counts;
  for (std::size_t start = 0; start < rows; start += tileRows) {
    const std::size_t first = start * length;
    overColumnsFrom(v, first, tileRows, blocks.byColumns.low);
    for (std::size_t row = 0; row < tileRows; ++row) {
      const int pieces = cellsIn(static_cast<Row>(start + row)) + inRows + inColumns;
      const std::size_t at = first + row * length;
      if (pieces <= most && pieces + blocks.byColumns.low >= fewest) {
        const std::size_t into = static_cast<std::size_t>(pieces) * length;
        for (std::size_t x = 0; x < length; ++x) {
          counts[into + x] += static_cast<std::uint64_t>(u[at + x]) * v[at + x];
        }
      }
    }
    std::fill_n(u.begin() + static_cast<std::ptrdiff_t>(first), tile, 0);
    std::fill_n(v.begin() + static_cast<std::ptrdiff_t>(first), tile, 0);
  }
}

template <typename Sum>
Counted<std::vector<Tally>> countByBlocks(const Board& board, int fewest, int most,
                                          const Counting& how, const ColourBlocks& cut) {
  const int largest = std::min(board.rows(), board.columns());
  std::vector<Tally> counts(static_cast<std::size_t>(largest) + 1);
  const Blocks blocks(board, cut);

  // Each thread's arrays, said before any is taken: as many threads as the
  // memory holds, and none where it holds not one.
  const std::uint64_t threadMemory =
      2 * std::uint64_t{blocks.places()} * sizeof(Sum) + Pending::memory(blocks.places()) +
      (static_cast<std::uint64_t>(most) + 1) * blocks.length() * sizeof(std::uint64_t);
  if (how.memory < threadMemory) {
    Counted<std::vector<Tally>> refused;
    refused.memoryNeeded = threadMemory;
    refused.memoryAllowed = how.memory;
    return refused;
  }
  std::vector<std::size_t> taken;
  for (std::size_t block = 0; block < blocks.count(); ++block) {
    if (how.part.takes(block)) {
      taken.push_back(block);
    }
  }
  if (how.watch != nullptr) {
    how.watch->branches = static_cast<long long>(taken.size());
  }
  // Each thread past the calling one takes its arrays and the address
  // space of its stack and heap.
  const std::uint64_t more = (how.memory - threadMemory) / (threadMemory + kThreadRoom);
  const int jobs = static_cast<int>(
      std::clamp<std::uint64_t>(std::min<std::uint64_t>(1 + more, taken.size()), 1,
                                static_cast<std::uint64_t>(std::max(1, how.jobs))));

  // The exact colour column by column and the other row by row, the high
  // lines first, held as the block says.
  const int exactColour = cut.swapped ? 1 : 0;
  Listing exact(blocks.columns, exactColour, blocks.byColumns.highFirst);
  exact.forced = blocks.byColumns.high;
  Listing apart(blocks.rows, 1 - exactColour, blocks.byRows.highFirst);
  apart.forced = blocks.byRows.high;
  for (int row = 0; row < blocks.rows; ++row) {
    const std::size_t bit = std::size_t{blocks.byRows.bit.at(static_cast<std::size_t>(row))}
                            << blocks.byColumns.low;
    exact.crossBit.at(static_cast<std::size_t>(row)) = bit;
    apart.lineBit.at(static_cast<std::size_t>(row)) = bit;
  }
  for (int column = 0; column < blocks.columns; ++column) {
    const std::size_t bit = blocks.byColumns.bit.at(static_cast<std::size_t>(column));
    exact.lineBit.at(static_cast<std::size_t>(column)) = bit;
    apart.crossBit.at(static_cast<std::size_t>(column)) = bit;
  }

  std::vector<Arrays<Sum>> arrays(static_cast<std::size_t>(jobs));
  shareOut(
      static_cast<long long>(taken.size()), jobs,
      [&](long long k, int thread) {
        Arrays<Sum>& mine = arrays[static_cast<std::size_t>(thread)];
        if (mine.exact.empty()) {
          mine.exact.resize(blocks.places());
          mine.apart.resize(blocks.places());
          mine.pending.reserve();
          mine.counts.resize((static_cast<std::size_t>(most) + 1) * blocks.length());
        }
        countBlock(taken[static_cast<std::size_t>(k)], blocks, exact, apart, fewest, most, mine);
        if (how.watch != nullptr) {
          ++how.watch->done;
        }
      },
      how.meanwhile);
  const std::size_t length = blocks.length();
  for (const Arrays<Sum>& mine : arrays) {
    for (std::size_t k = 0; k < mine.counts.size(); ++k) {
      const int pieces = static_cast<int>(k / length) + cellsIn(static_cast<Row>(k % length));
      if (pieces >= fewest && pieces <= most) {
        counts[static_cast<std::size_t>(pieces)] += mine.counts[k];
      }
    }
  }
  return counts;
}

}  // namespace

std::uint64_t colourBlocks(const Board& board, const ColourBlocks& cut) {
  return Blocks(board, cut).count();
}

Counted<std::vector<Tally>> byColourBlocks(const Board& board, int fewest, int most,
                                           const Counting& how, const ColourBlocks& cut) {
  const int largest = std::min(board.rows(), board.columns());
  fewest = std::max(fewest, 0);
  most = std::min(most, largest);
  if (fewest > most) {
    return std::vector<Tally>(static_cast<std::size_t>(largest) + 1);
  }
  if (board.rows() <= kMostNarrowSums && board.columns() <= kMostNarrowSums) {
    return countByBlocks<std::uint32_t>(board, fewest, most, how, cut);
  }
  if (!colourSumsFit(board)) {
    Counted<std::vector<Tally>> refused;
    refused.memoryNeeded = kMemoryUntold;
    refused.memoryAllowed = how.memory;
    return refused;
  }
  return countByBlocks<std::uint64_t>(board, fewest, most, how, cut);
}

}  // namespace queens
