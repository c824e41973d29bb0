// Every number of pieces by colours. A diagonal keeps to the cells of one
// colour, so a piece on a light cell and a piece on a dark cell attack each
// other only along a row or a column. An arrangement is thus a pair: one on
// the light cells and one on the dark cells whose rows and columns are
// disjoint. The arrangements of each colour are listed by the rows and the
// columns they take, L(R, C) and D(R, C) of each, |R| = |C| pieces, and the
// pairs are counted by two transforms of sums over subsets:
//
//   count(K) = sum over R', C with |R'| + |C| = K of U(R', C) V(R', C),
//   U(R', C) = sum over R disjoint from R' of L(R, C),
//   V(R', C) = sum over C' disjoint from C of D(R', C'),
//
// the number of pieces of a term being read off the sets it is taken at. The
// columns are cut into high and low bits: for each value of the high bits of
// C, the light arrangements with those high bits and the dark ones with high
// bits disjoint from them go into two arrays indexed by the rows and the low
// bits, which are transformed in place, U over the rows, V over the low bits.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "queen_bits.h"
#include "queens.h"

namespace queens {
namespace {

using Row = Board::Row;
using Key = std::uint32_t;  // the rows taken above the columns taken

// A sum of arrangements of one colour: at most the number of them, which
// stays below 2^32 on a board of up to 16 by 16 (172,514,675 on the light
// cells of the largest); a product of two such sums fits in 64 bits.
using Sum = std::uint32_t;

// The arrangements of one colour, listed by rows from their first rows on.
class OneColour {
 public:
  OneColour(const Board& board, int colour, int most)
      : columns_(board.columns()),
        rows_(board.rows()),
        most_(most),
        full_(board.full()),
        slant_(board.diagonals() ? ~Row{0} : Row{0}) {
    for (int row = 0; row < rows_; ++row) {
      for (int column = 0; column < columns_; ++column) {
        if ((row + column) % 2 == colour) {
          cellsOf_.at(static_cast<std::size_t>(row)) |= Row{1} << column;
        }
      }
    }
  }

  // A part of the listing: the arrangements that go on from these lines on
  // row `row` with `placed` pieces so far.
  struct Start {
    int row;
    int placed;
    Key key;
    Row columns;
    Row higher;
    Row lower;
  };

  // The arrangements on the first `rows` rows (or all), each a start.
  std::vector<Start> starts(int rows) const {
    std::vector<Start> found{{0, 0, 0, 0, 0, 0}};
    for (int row = 0; row < std::min(rows, rows_); ++row) {
      std::vector<Start> next;
      for (const Start& start : found) {
        next.push_back(skipped(start));
        if (start.placed < most_) {
          for (Row rest = free(start); rest != 0; rest &= rest - 1) {
            next.push_back(placed(start, rest & (~rest + 1)));
          }
        }
      }
      found.swap(next);
    }
    return found;
  }

  // Adds the keys of the arrangements that go on from `start` to `keys`.
  void list(const Start& start, std::vector<Key>& keys) const {
    if (start.row == rows_ || start.placed == most_) {
      keys.push_back(start.key);
      return;
    }
    if (start.row + 1 == rows_) {
      keys.push_back(start.key);
      const Key onLast = start.key | Key{1} << (columns_ + start.row);
      for (Row rest = free(start); rest != 0; rest &= rest - 1) {
        keys.push_back(onLast | (rest & (~rest + 1)));
      }
      return;
    }
    list(skipped(start), keys);
    for (Row rest = free(start); rest != 0; rest &= rest - 1) {
      list(placed(start, rest & (~rest + 1)), keys);
    }
  }

 private:
  Row free(const Start& start) const {
    return cellsOf_[static_cast<std::size_t>(start.row)] & full_ &
           ~(start.columns | start.higher | start.lower);
  }
  static Start skipped(const Start& start) {
    return {start.row + 1, start.placed,      start.key,
            start.columns, start.higher << 1, start.lower >> 1};
  }
  Start placed(const Start& start, Row piece) const {
    return {start.row + 1,
            start.placed + 1,
            start.key | piece | Key{1} << (columns_ + start.row),
            start.columns | piece,
            ((start.higher | piece) << 1) & slant_,
            ((start.lower | piece) >> 1) & slant_};
  }

  int columns_;
  int rows_;
  int most_;
  Row full_;
  Row slant_;
  std::array<Row, 16> cellsOf_{};
};

// The arrangements of one colour by the high bits of their columns, each as
// its rows above the low bits of its columns: its place in a block's array.
struct Blocks {
  std::vector<std::size_t> first;  // [high bits], and the end
  std::vector<Key> at;
};

// Sums over subsets, in place: where bit b of the index stood for a set S,
// it comes to stand for a set S' and the entry to sum those S disjoint from
// S', the rest of the index kept: (x without b, x with b) becomes (both, the
// first). `lacking` and `having` are `length` entries each, for the two.
void disjointSums(Sum* lacking, Sum* having, std::size_t length) {
  for (std::size_t k = 0; k < length; ++k) {
    const Sum without = lacking[k];
    lacking[k] = without + having[k];
    having[k] = without;
  }
}

// Over the bits of the rows of an array of 2^rowBits rows of `length`
// entries: the low bits within tiles of rows that stay in a processor's
// cache, then the high bits for rows a tile apart, as many as stay there too.
void overRows(Sum* sums, int rowBits, std::size_t length) {
  constexpr std::size_t kCache = std::size_t{1} << 16;  // entries
  int inTile = 0;
  while (inTile < rowBits && (length << (inTile + 1)) <= kCache) {
    ++inTile;
  }
  const std::size_t tile = std::size_t{1} << inTile;
  const std::size_t rows = std::size_t{1} << rowBits;
  for (std::size_t start = 0; start < rows; start += tile) {
    for (std::size_t bit = 1; bit < tile; bit <<= 1) {
      for (std::size_t row = start; row < start + tile; row = (row + 1 + bit) & ~bit) {
        disjointSums(sums + row * length, sums + (row | bit) * length, length);
      }
    }
  }
  for (std::size_t offset = 0; offset < tile; ++offset) {
    for (std::size_t bit = tile; bit < rows; bit <<= 1) {
      for (std::size_t row = offset; row < rows; row += tile) {
        if ((row & bit) == 0) {
          disjointSums(sums + row * length, sums + (row | bit) * length, length);
        }
      }
    }
  }
}

// Over the bits of the index within each row.
void overColumns(Sum* sums, std::size_t rows, int bits) {
  const std::size_t length = std::size_t{1} << bits;
  for (std::size_t row = 0; row < rows; ++row) {
    Sum* const entries = sums + row * length;
    for (std::size_t bit = 1; bit < length; bit <<= 1) {
      for (std::size_t x = 0; x < length; x += 2 * bit) {
        disjointSums(entries + x, entries + x + bit, bit);
      }
    }
  }
}

// The arrays of one thread, and its counts by the pieces of a term's rows
// and high columns, [those][low columns].
struct Scratch {
  std::vector<Sum> light;
  std::vector<Sum> dark;
  std::vector<std::uint64_t> counts;
};

}  // namespace

std::vector<Tally> byColours(const Board& board, int fewest, int most, const Counting& how) {
  const int rows = board.rows();
  const int columns = board.columns();
  const int largest = std::min(rows, columns);
  std::vector<Tally> counts(static_cast<std::size_t>(largest) + 1);
  fewest = std::max(fewest, 0);
  most = std::min(most, largest);
  if (fewest > most) {
    return counts;
  }
  const int low = std::min(columns, 8);
  const int high = columns - low;
  const Key lowMask = (Key{1} << low) - 1;
  const std::size_t blocks = std::size_t{1} << high;
  const std::size_t length = std::size_t{1} << low;
  const std::size_t size = length << rows;

  // The colours to list: the dark one is the light one mirrored, or turned
  // upside down, where the board's width or height is even.
  const bool darkByMirror = columns % 2 == 0;
  const bool darkByTurning = !darkByMirror && rows % 2 == 0;
  std::vector<OneColour> colours{OneColour(board, 0, most)};
  if (!darkByMirror && !darkByTurning) {
    colours.emplace_back(board, 1, most);
  }
  std::vector<std::pair<std::size_t, OneColour::Start>> starts;
  for (std::size_t colour = 0; colour < colours.size(); ++colour) {
    for (const OneColour::Start& start : colours[colour].starts(3)) {
      starts.emplace_back(colour, start);
    }
  }
  if (how.watch != nullptr) {
    how.watch->branches = static_cast<long long>(starts.size() + blocks);
  }
  std::vector<std::vector<Key>> listed(starts.size());
  shareOut(
      static_cast<long long>(starts.size()), how.jobs,
      [&](long long k, int /*thread*/) {
        const auto& [colour, start] = starts[static_cast<std::size_t>(k)];
        colours[colour].list(start, listed[static_cast<std::size_t>(k)]);
        if (how.watch != nullptr) {
          ++how.watch->done;
        }
      },
      how.meanwhile);

  // Each colour by blocks, from its keys as they come.
  const auto byBlocks = [&](const auto& forEachKey) {
    Blocks sorted;
    sorted.first.assign(blocks + 1, 0);
    forEachKey([&](Key key) { ++sorted.first[((key & ((Key{1} << columns) - 1)) >> low) + 1]; });
    std::partial_sum(sorted.first.begin(), sorted.first.end(), sorted.first.begin());
    sorted.at.resize(sorted.first.back());
    std::vector<std::size_t> at(sorted.first.begin(), sorted.first.end() - 1);
    forEachKey([&](Key key) {
      const Key inColumns = key & ((Key{1} << columns) - 1);
      sorted.at[at[inColumns >> low]++] = (key >> columns) << low | (inColumns & lowMask);
    });
    return sorted;
  };
  const auto listedOf = [&](std::size_t colour) {
    return [&, colour](const auto& use) {
      for (std::size_t k = 0; k < starts.size(); ++k) {
        if (starts[k].first == colour) {
          for (const Key key : listed[k]) {
            use(key);
          }
        }
      }
    };
  };
  const Blocks light = byBlocks(listedOf(0));
  Blocks dark;
  if (colours.size() == 2) {
    dark = byBlocks(listedOf(1));
    listed.clear();
  } else {
    listed.clear();
    dark = byBlocks([&](const auto& use) {
      for (std::size_t block = 0; block < blocks; ++block) {
        for (std::size_t k = light.first[block]; k < light.first[block + 1]; ++k) {
          const Key entry = light.at[k];
          const Row taken = static_cast<Row>(block << low) | (entry & lowMask);
          const Row lines = entry >> low;
          use(darkByMirror ? (lines << columns | mirrored(taken, columns))
                           : (mirrored(lines, rows) << columns | taken));
        }
      }
    });
  }

  // The blocks, on as many threads as memory allows.
  constexpr std::size_t kArraysMemory = std::size_t{1} << 31;  // bytes, for all threads
  const std::size_t threadMemory = 2 * size * sizeof(Sum);
  const int jobs = static_cast<int>(std::clamp<std::size_t>(
      kArraysMemory / threadMemory, 1, static_cast<std::size_t>(std::max(1, how.jobs))));
  const std::size_t sums = static_cast<std::size_t>(rows + high + 1) * length;
  std::vector<Scratch> scratch(static_cast<std::size_t>(jobs));
  shareOut(
      static_cast<long long>(blocks), jobs,
      [&](long long k, int thread) {
        const auto block = static_cast<std::size_t>(k);
        Scratch& mine = scratch[static_cast<std::size_t>(thread)];
        mine.light.assign(size, 0);
        mine.dark.assign(size, 0);
        mine.counts.resize(sums);
        for (std::size_t e = light.first[block]; e < light.first[block + 1]; ++e) {
          ++mine.light[light.at[e]];
        }
        const std::size_t apart = ~block & (blocks - 1);
        for (std::size_t other = apart;; other = (other - 1) & apart) {
          for (std::size_t e = dark.first[other]; e < dark.first[other + 1]; ++e) {
            ++mine.dark[dark.at[e]];
          }
          if (other == 0) {
            break;
          }
        }
        overRows(mine.light.data(), rows, length);
        overColumns(mine.dark.data(), std::size_t{1} << rows, low);
        const int inBlock = cellsIn(static_cast<Row>(block));
        for (std::size_t taken = 0; taken < (std::size_t{1} << rows); ++taken) {
          const int pieces = cellsIn(static_cast<Row>(taken)) + inBlock;
          if (pieces > most || pieces + low < fewest) {
            continue;
          }
          std::uint64_t* const into = &mine.counts[static_cast<std::size_t>(pieces) * length];
          const Sum* const u = &mine.light[taken * length];
          const Sum* const v = &mine.dark[taken * length];
          for (std::size_t x = 0; x < length; ++x) {
            into[x] += std::uint64_t{u[x]} * v[x];
          }
        }
        if (how.watch != nullptr) {
          ++how.watch->done;
        }
      },
      how.meanwhile);
  for (const Scratch& mine : scratch) {
    for (std::size_t k = 0; k < mine.counts.size(); ++k) {
      const int pieces = static_cast<int>(k / length) + cellsIn(static_cast<Row>(k % length));
      if (pieces >= fewest && pieces <= most) {
        counts[static_cast<std::size_t>(pieces)] += mine.counts[k];
      }
    }
  }
  return counts;
}

}  // namespace queens
