// Every number of queens by colours. A diagonal keeps to the cells of one
// colour, so a queen on a light cell and a queen on a dark cell attack each
// other only along a row or a column. An arrangement is thus a pair: one on
// the light cells and one on the dark cells whose rows and columns are
// disjoint. The arrangements of each colour are listed by the rows and the
// columns they take, L(R, C) and D(R, C) of each, |R| = |C| queens, and the
// pairs are counted by two transforms of sums over subsets:
//
//   count(K) = sum over R', C with |R'| + |C| = K of U(R', C) V(R', C),
//   U(R', C) = sum over R disjoint from R' of L(R, C),
//   V(R', C) = sum over C' disjoint from C of D(R', C'),
//
// the number of queens of a term being read off the sets it is taken at. The
// columns are cut into high and low bits: for each value of the high bits of
// C, the light arrangements with those high bits and the dark ones with high
// bits disjoint from them go into two arrays indexed by the rows and the low
// bits, which are transformed in place, U over the rows, V over the low bits.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

#include "disjoint_sums.h"
#include "long_lists.h"
#include "memory.h"
#include "queen_bits.h"
#include "queens.h"

namespace queens {
namespace {

using engine::LongList;
using engine::Unset;
using Row = Board::Row;
using Key = std::uint32_t;  // the rows taken above the columns taken

// A sum of arrangements of one colour: at most the number of them. A board
// of up to 16 by 16 lies in the corner of the largest with its colours, on
// whose light cells stand 172,514,675 arrangements, and as many on its dark
// cells, its mirror image: below 2^32. A product of two sums counts
// arrangements of the board, and fits in 64 bits as their number does.
using Sum = std::uint32_t;

// The arrangements of up to `most` queens on the cells of one colour, listed
// by rows from their first rows on.
class OneColour {
 public:
  OneColour(const Board& board, int colour, int most)
      : columns_(board.columns()), rows_(board.rows()), most_(most), full_(board.full()) {
    for (int row = 0; row < rows_; ++row) {
      for (int column = 0; column < columns_; ++column) {
        if ((row + column) % 2 == colour) {
          cellsOf_.at(static_cast<std::size_t>(row)) |= Row{1} << column;
        }
      }
    }
  }

  // A part of the listing: the arrangements that go on from these lines on
  // row `row` with `placed` queens so far.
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

  // Calls take(key) for each arrangement that goes on from `start`.
  template <typename Take>
  void list(const Start& start, const Take& take) const {
    if (start.row == rows_ || start.placed == most_) {
      take(start.key);
      return;
    }
    if (start.row + 1 == rows_) {
      take(start.key);
      const Key onLast = start.key | Key{1} << (columns_ + start.row);
      for (Row rest = free(start); rest != 0; rest &= rest - 1) {
        take(onLast | (rest & (~rest + 1)));
      }
      return;
    }
    list(skipped(start), take);
    for (Row rest = free(start); rest != 0; rest &= rest - 1) {
      list(placed(start, rest & (~rest + 1)), take);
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
            (start.higher | piece) << 1,
            (start.lower | piece) >> 1};
  }

  int columns_;
  int rows_;
  int most_;
  Row full_;
  std::array<Row, kMostListedSide> cellsOf_{};
};

// The board, how its columns are cut into the high bits that pick a block
// and the low bits that a block's arrays hold, and the numbers of pieces
// wanted.
struct Shape {
  int rows;
  int columns;
  int low;
  int fewest;
  int most;

  std::size_t blocks() const { return std::size_t{1} << (columns - low); }
  std::size_t length() const { return std::size_t{1} << low; }
  // A key's block, and its place in the block's arrays: its rows above the
  // low bits of its columns.
  std::size_t blockOf(Key key) const { return (key & ((Key{1} << columns) - 1)) >> low; }
  Key placeOf(Key key) const { return (key >> columns) << low | (key & ((Key{1} << low) - 1)); }
  Key keyOf(std::size_t block, Key place) const {
    return (place >> low) << columns | static_cast<Key>(block << low) |
           (place & ((Key{1} << low) - 1));
  }
};

// A place in a block's arrays, and the arrangements of one colour there.
// Long lists of them are made and then written whole.
struct Entry {
  Entry() {}  // NOLINT(*-member-init, modernize-use-equals-default): left as found
  Entry(Key at, Sum many) : place(at), times(many) {}
  Key place;
  Sum times;
};

// The arrangements of one colour by blocks, in order of their places, each
// place once.
struct Blocks {
  std::vector<std::size_t> first;  // [block], and the end
  LongList<Entry> entries;
};

// Sorts the `n` items of `items` from `start` on by their places of `bits`
// bits: a radix sort of two passes, through `spare` and back.
template <typename Item, typename PlaceOf>
void sortByPlace(LongList<Item>& items, std::size_t start, std::size_t n, int bits,
                 LongList<Item>& spare, const PlaceOf& placeOf) {
  spare.resize(n);
  const int digit = (bits + 1) / 2;
  const Key mask = (Key{1} << digit) - 1;
  std::vector<std::size_t> first((std::size_t{1} << digit) + 1);
  // cppcheck-suppress constParameter ; `to` is written, through its call operator
  const auto pass = [&](const auto& from, auto& to, int shift) {
    std::fill(first.begin(), first.end(), 0);
    for (std::size_t k = 0; k < n; ++k) {
      ++first[((placeOf(from(k)) >> shift) & mask) + 1];
    }
    std::partial_sum(first.begin(), first.end(), first.begin());
    for (std::size_t k = 0; k < n; ++k) {
      to(first[(placeOf(from(k)) >> shift) & mask]++) = from(k);
    }
  };
  const auto inItems = [&](std::size_t k) -> Item& { return items[start + k]; };
  const auto inSpare = [&](std::size_t k) -> Item& { return spare[k]; };
  pass(inItems, inSpare, 0);
  pass(inSpare, inItems, digit);
}

// The blocks of one colour's arrangements. They are listed twice from their
// starts on the threads: once to count what each start brings to each
// block, once to put their places where they go, each start's after those
// of the starts before it.
// The memory the lists of both colours may still take, drawn on as they are
// made: where a list would pass it, none is kept, and the count goes by
// blocks, which say what they need before they take it.
struct Budget {
  std::uint64_t left = 0;

  // Takes `kept` where it fits with `meanwhile`, held only while it is made.
  bool take(std::uint64_t kept, std::uint64_t meanwhile = 0) {
    if (kept + meanwhile > left) {
      return false;
    }
    left -= kept;
    return true;
  }
};

// The most entries of one block, from where each block starts.
std::size_t largestBlock(const std::vector<std::size_t>& first) {
  std::size_t largest = 0;
  for (std::size_t block = 0; block + 1 < first.size(); ++block) {
    largest = std::max(largest, first[block + 1] - first[block]);
  }
  return largest;
}

std::optional<Blocks> blocksOf(const OneColour& colour, const std::vector<OneColour::Start>& starts,
                               const Shape& shape, const Counting& how, Budget& budget) {
  const std::size_t blocks = shape.blocks();
  std::vector<std::vector<std::size_t>> at(starts.size(), std::vector<std::size_t>(blocks));
  shareOut(
      static_cast<long long>(starts.size()), how.jobs,
      [&](long long k, int /*thread*/) {
        std::vector<std::size_t>& mine = at[static_cast<std::size_t>(k)];
        colour.list(starts[static_cast<std::size_t>(k)],
                    [&](Key key) { ++mine[shape.blockOf(key)]; });
      },
      how.meanwhile);
  const std::vector<std::size_t> first = engine::placesByBucket(at, blocks);
  const int jobs = std::max(1, how.jobs);
  // The entries stay; the places they are made of, and a sort's spare
  // places on each thread, are held meanwhile.
  const std::uint64_t entries = std::uint64_t{first.back()} * sizeof(Entry);
  const std::uint64_t sorting =
      (std::uint64_t{first.back()} +
       std::uint64_t{largestBlock(first)} * static_cast<std::uint64_t>(jobs)) *
      sizeof(Unset<Key>);
  if (!budget.take(entries, sorting)) {
    return std::nullopt;
  }
  LongList<Unset<Key>> places(first.back());
  shareOut(
      static_cast<long long>(starts.size()), how.jobs,
      [&](long long k, int /*thread*/) {
        std::vector<std::size_t>& mine = at[static_cast<std::size_t>(k)];
        colour.list(starts[static_cast<std::size_t>(k)], [&](Key key) {
          places[mine[shape.blockOf(key)]++].value = shape.placeOf(key);
        });
        if (how.watch != nullptr) {
          ++how.watch->done;
        }
      },
      how.meanwhile);
  at.clear();
  std::vector<LongList<Unset<Key>>> spare(static_cast<std::size_t>(jobs));
  Blocks sorted;
  sorted.first.assign(blocks + 1, 0);
  shareOut(
      static_cast<long long>(blocks), jobs,
      [&](long long k, int thread) {
        const auto block = static_cast<std::size_t>(k);
        const std::size_t from = first[block];
        const std::size_t n = first[block + 1] - from;
        sortByPlace(places, from, n, shape.rows + shape.low,
                    spare[static_cast<std::size_t>(thread)],
                    [](const Unset<Key>& place) { return place.value; });
        sorted.first[block + 1] = n == 0 ? 0 : 1;
        for (std::size_t e = from + 1; e < from + n; ++e) {
          sorted.first[block + 1] += places[e].value != places[e - 1].value ? 1 : 0;
        }
      },
      how.meanwhile);
  spare.clear();
  std::partial_sum(sorted.first.begin(), sorted.first.end(), sorted.first.begin());
  sorted.entries.resize(sorted.first.back());
  shareOut(
      static_cast<long long>(blocks), jobs,
      [&](long long k, int /*thread*/) {
        const auto block = static_cast<std::size_t>(k);
        std::size_t into = sorted.first[block];
        for (std::size_t e = first[block]; e < first[block + 1]; ++e) {
          if (e == first[block] || places[e].value != places[e - 1].value) {
            sorted.entries[e == first[block] ? into : ++into] = {places[e], 0};
          }
          ++sorted.entries[into].times;
        }
      },
      how.meanwhile);
  return sorted;
}

// The blocks of the arrangements of `blocks` with each key changed by
// turned(key), which maps the keys one to one. Each block is turned on a
// thread twice: once to count what it brings to each block turned, once to
// put its entries where they go, after those of the blocks before it.
template <typename Turned>
std::optional<Blocks> turnedBlocks(const Blocks& blocks, const Turned& turned, const Shape& shape,
                                   const Counting& how, Budget& budget) {
  const std::size_t all = shape.blocks();
  const int jobs = std::max(1, how.jobs);
  const auto forEach = [&](std::size_t block, const auto& use) {
    for (std::size_t e = blocks.first[block]; e < blocks.first[block + 1]; ++e) {
      use(turned(shape.keyOf(block, blocks.entries[e].place)), blocks.entries[e].times);
    }
  };
  std::vector<std::vector<std::size_t>> at(all, std::vector<std::size_t>(all));
  shareOut(
      static_cast<long long>(all), jobs,
      [&](long long k, int /*thread*/) {
        std::vector<std::size_t>& mine = at[static_cast<std::size_t>(k)];
        forEach(static_cast<std::size_t>(k),
                [&](Key key, Sum /*times*/) { ++mine[shape.blockOf(key)]; });
      },
      how.meanwhile);
  Blocks sorted;
  sorted.first = engine::placesByBucket(at, all);
  // As many entries as the blocks turned, and meanwhile a sort's spare on
  // each thread.
  const std::uint64_t entries = std::uint64_t{sorted.first.back()} * sizeof(Entry);
  const std::uint64_t sorting =
      std::uint64_t{largestBlock(sorted.first)} * static_cast<std::uint64_t>(jobs) * sizeof(Entry);
  if (!budget.take(entries, sorting)) {
    return std::nullopt;
  }
  sorted.entries.resize(sorted.first.back());
  shareOut(
      static_cast<long long>(all), jobs,
      [&](long long k, int /*thread*/) {
        std::vector<std::size_t>& mine = at[static_cast<std::size_t>(k)];
        forEach(static_cast<std::size_t>(k), [&](Key key, Sum times) {
          sorted.entries[mine[shape.blockOf(key)]++] = {shape.placeOf(key), times};
        });
      },
      how.meanwhile);
  at.clear();
  std::vector<LongList<Entry>> spare(static_cast<std::size_t>(jobs));
  shareOut(
      static_cast<long long>(all), jobs,
      [&](long long k, int thread) {
        const auto block = static_cast<std::size_t>(k);
        sortByPlace(sorted.entries, sorted.first[block],
                    sorted.first[block + 1] - sorted.first[block], shape.rows + shape.low,
                    spare[static_cast<std::size_t>(thread)],
                    [](const Entry& entry) { return entry.place; });
      },
      how.meanwhile);
  return sorted;
}

// What one thread keeps: a block's light sums, a tile of its dark sums, and
// its counts by the pieces of a term's rows and high columns, [those][low
// columns].
struct Scratch {
  LongList<Sum> light;
  LongList<Sum> dark;
  std::vector<std::size_t> next;
  std::vector<std::size_t> end;
  std::vector<std::uint64_t> counts;
};

// The entries of a tile of rows, which stays in a processor's cache.
constexpr std::size_t kTile = std::size_t{1} << 16;

// Adds the terms of the block of columns whose high bits are `block` to the
// thread's counts. Both arrays are made a tile of rows at a time, a tile
// staying in a processor's cache: the light one whole, then summed over the
// rows a tile apart; the dark one never whole, each tile summed and held
// against the light sums of its rows at once.
void countBlock(std::size_t block, const Blocks& light, const Blocks& dark, const Shape& shape,
                Scratch& mine) {
  const std::size_t length = shape.length();
  const std::size_t rows = std::size_t{1} << shape.rows;
  const std::size_t tileRows = rowsOfTile(rows, length, kTile);
  const std::size_t tile = tileRows * length;
  LongList<Sum>& lightSums = mine.light;
  LongList<Sum>& darkSums = mine.dark;
  std::vector<std::uint64_t>& counts = mine.counts;
  lightSums.resize(rows * length);
  darkSums.resize(tile);
  counts.resize(static_cast<std::size_t>(shape.most + 1) * length);

  std::size_t e = light.first[block];
  const std::size_t lightEnd = light.first[block + 1];
  for (std::size_t first = 0; first < rows * length; first += tile) {
    std::fill_n(lightSums.begin() + static_cast<std::ptrdiff_t>(first), tile, 0);
    for (; e < lightEnd && light.entries[e].place < first + tile; ++e) {
      lightSums[light.entries[e].place] = light.entries[e].times;
    }
    overRowsWithin(lightSums, first, tileRows, length);
  }
  overRowsAcross(lightSums, rows, tileRows, length);

  mine.next.clear();
  mine.end.clear();
  const std::size_t apart = ~block & (shape.blocks() - 1);
  for (std::size_t other = apart;; other = (other - 1) & apart) {
    mine.next.push_back(dark.first[other]);
    mine.end.push_back(dark.first[other + 1]);
    if (other == 0) {
      break;
    }
  }
  const int inBlock = cellsIn(static_cast<Row>(block));
  for (std::size_t start = 0; start < rows; start += tileRows) {
    std::fill(darkSums.begin(), darkSums.end(), 0);
    const std::size_t first = start * length;
    for (std::size_t d = 0; d < mine.next.size(); ++d) {
      std::size_t k = mine.next[d];
      for (; k < mine.end[d] && dark.entries[k].place < first + tile; ++k) {
        darkSums[dark.entries[k].place - first] += dark.entries[k].times;
      }
      mine.next[d] = k;
    }
    overColumns(darkSums, tileRows, shape.low);
    for (std::size_t row = 0; row < tileRows; ++row) {
      const int pieces = cellsIn(static_cast<Row>(start + row)) + inBlock;
      if (pieces > shape.most || pieces + shape.low < shape.fewest) {
        continue;
      }
      const std::size_t into = static_cast<std::size_t>(pieces) * length;
      const std::size_t u = (start + row) * length;
      const std::size_t v = row * length;
      for (std::size_t x = 0; x < length; ++x) {
        counts[into + x] += static_cast<std::uint64_t>(lightSums[u + x]) * darkSums[v + x];
      }
    }
  }
}

// Each colour's arrangements listed once and kept, by blocks; nothing where
// the memory cannot hold them.
std::optional<std::vector<Tally>> listedOnce(const Board& board, int fewest, int most,
                                             const Counting& how) {
  const int rows = board.rows();
  const int columns = board.columns();
  const int largest = std::min(rows, columns);
  std::vector<Tally> counts(static_cast<std::size_t>(largest) + 1);
  fewest = std::max(fewest, 0);
  most = std::min(most, largest);
  if (fewest > most) {
    return counts;
  }
  const Shape shape{rows, columns, std::min(columns, 8), fewest, most};
  const std::size_t blocks = shape.blocks();

  // The colours to list: the dark one is the light one mirrored, or turned
  // upside down, where the board's width or height is even.
  const bool darkByMirror = columns % 2 == 0;
  const bool darkByTurning = !darkByMirror && rows % 2 == 0;
  std::vector<OneColour> colours{OneColour(board, 0, most)};
  if (!darkByMirror && !darkByTurning) {
    colours.emplace_back(board, 1, most);
  }
  std::vector<std::vector<OneColour::Start>> starts;
  std::size_t listings = 0;
  for (const OneColour& colour : colours) {
    starts.push_back(colour.starts(3));
    listings += starts.back().size();
  }
  if (how.watch != nullptr) {
    how.watch->branches = static_cast<long long>(listings) + static_cast<long long>(blocks);
  }
  // The threads that list the colours take room of the address space too.
  Budget budget{how.memory};
  if (!budget.take(static_cast<std::uint64_t>(std::max(0, how.jobs - 1)) * kThreadRoom)) {
    return std::nullopt;
  }
  const std::optional<Blocks> light = blocksOf(colours[0], starts[0], shape, how, budget);
  if (!light) {
    return std::nullopt;
  }
  const std::optional<Blocks> dark =
      colours.size() == 2 ? blocksOf(colours[1], starts[1], shape, how, budget)
                          : turnedBlocks(
                                *light,
                                [&](Key key) {
                                  const Key taken = key & ((Key{1} << columns) - 1);
                                  const Key lines = key >> columns;
                                  return darkByMirror
                                             ? (lines << columns | mirrored(taken, columns))
                                             : (mirrored(lines, rows) << columns | taken);
                                },
                                shape, how, budget);
  if (!dark) {
    return std::nullopt;
  }

  // The blocks, on as many threads as the memory the lists leave allows.
  const std::uint64_t threadMemory =
      ((std::uint64_t{shape.length()} << rows) + kTile) * sizeof(Sum) +
      (std::uint64_t{shape.length()} * static_cast<std::uint64_t>(most + 1)) *
          sizeof(std::uint64_t);
  if (budget.left < threadMemory) {
    return std::nullopt;
  }
  const int jobs = static_cast<int>(std::clamp<std::uint64_t>(
      budget.left / threadMemory, 1, static_cast<std::uint64_t>(std::max(1, how.jobs))));
  std::vector<Scratch> scratch(static_cast<std::size_t>(jobs));
  shareOut(
      static_cast<long long>(blocks), jobs,
      [&](long long k, int thread) {
        countBlock(static_cast<std::size_t>(k), *light, *dark, shape,
                   scratch[static_cast<std::size_t>(thread)]);
        if (how.watch != nullptr) {
          ++how.watch->done;
        }
      },
      how.meanwhile);
  const std::size_t length = shape.length();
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

}  // namespace

Counted<std::vector<Tally>> byColours(const Board& board, int fewest, int most,
                                      const Counting& how) {
  if (board.rows() <= kMostListedSide && board.columns() <= kMostListedSide && how.part.of == 1) {
    if (std::optional<std::vector<Tally>> counts = listedOnce(board, fewest, most, how)) {
      return *std::move(counts);
    }
  }
  return byColourBlocks(board, fewest, most, how);
}

}  // namespace queens
