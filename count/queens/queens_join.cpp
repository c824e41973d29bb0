// A piece on every row and every column of an n x n board, by joining. The
// board is cut into a band of middle rows, one where n is odd and two where
// it is even, and the `edge` rows on either side of it. With the band's
// pieces placed (a middle), a placement of the top rows and one of the
// bottom rows make an arrangement exactly when each leaves the middle's
// cells unattacked, their columns complement each other within those the
// middle leaves, and the diagonals that cross the band are disjoint. So for
// each middle both sides are listed by their columns, and each list of top
// parts is joined with the one list of bottom parts of the other columns.
//
// Turning the board upside down maps the bottom rows to the top ones and a
// middle to the middle of its pieces' rows swapped; the mirror maps it to
// its mirror image. One middle of each orbit is counted, times the orbit's
// size, and where a symmetry keeps the middle, one of each pair of its
// arrangements that the symmetry swaps.
//
// The work is cut into units, independent of one another and numbered by
// the board alone: for each middle in turn, the lists whose columns share
// their highest columns, with the lists of the columns that complement
// them. Counting only a run of the units counts a part of the whole.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <type_traits>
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
using engine::KeySpan;
using engine::LongList;
using engine::Unset;
using Row = Board::Row;

// The columns of a part are squeezed to those the middle leaves, 2 edge
// bits; their highest kHighBits pick the part's bucket, and a unit joins
// the top parts of one bucket with the bottom parts of the complement.
constexpr int kHighBits = 8;
// Buckets are sorted by their low bits into lists by counting where the
// counts fit in a cache, and by sorting past that.
constexpr int kMostCountedLowBits = 12;
// The most memory that the parts of one batch of units hold: past it more
// buys little, as the listing of a batch skips the parts of the others.
constexpr std::uint64_t kMostHeld = std::uint64_t{512} << 20;
// The threads share the listing by the parts' first rows, as many of them
// as give each thread this many to take in turn.
constexpr std::size_t kStartsPerThread = 64;

// The band's pieces, by board column: on the band's first row, and on its
// second (the same where it has one).
struct Middle {
  int first;   // cppcheck-suppress unusedStructMember ; read by the halves of the middle
  int second;  // cppcheck-suppress unusedStructMember
  // Whether a symmetry keeps the middle (the mirror where it has one piece
  // in the middle column, the mirror and the turn together where its two
  // pieces are each other's mirror image), and swaps its arrangements in
  // pairs.
  bool kept;
};

class Cut {
 public:
  explicit Cut(int side) : side_(side), band_(2 - side % 2), edge_((side - band_) / 2) {}

  int side() const { return side_; }
  int band() const { return band_; }
  int edge() const { return edge_; }
  // The squeezed columns' highest bits that pick a bucket, and the rest.
  int highBits() const {
    return std::max(std::min(kHighBits, 2 * edge_), 2 * edge_ - kMostCountedLowBits);
  }
  int lowBits() const { return 2 * edge_ - highBits(); }
  // The units of a middle: with one middle row the top parts are those
  // whose highest squeezed column is free, so half the buckets.
  std::uint64_t unitsPerMiddle() const {
    return std::uint64_t{1} << (band_ == 1 ? highBits() - 1 : highBits());
  }
  // The buckets of a middle: with two middle rows, the top parts' and then
  // the bottom parts'.
  std::size_t buckets() const { return std::size_t{1} << (highBits() + band_ - 1); }
  // The bottom parts' bucket joined with the top parts' bucket `high`.
  std::size_t partner(std::size_t high) const {
    const std::size_t complement = (std::size_t{1} << highBits()) - 1 - high;
    return band_ == 1 ? complement : (std::size_t{1} << highBits()) + complement;
  }

  // Whether a part's key, at most a bit for each line that crosses the
  // band, fits in a word with the low bits of its columns.
  bool fitsWord() const {
    return 2 * (side_ - band_ - 1) + lowBits() <= std::numeric_limits<std::uint64_t>::digits;
  }

  // One middle of each orbit, in a fixed order.
  std::vector<Middle> middles() const {
    std::vector<Middle> found;
    if (band_ == 1) {
      for (int column = 0; 2 * column < side_; ++column) {
        found.push_back({column, column, 2 * column + 1 == side_});
      }
      return found;
    }
    const auto code = [&](int a, int b) { return a * side_ + b; };
    for (int first = 0; first < side_; ++first) {
      for (int second = 0; second < side_; ++second) {
        const int mirrorFirst = side_ - 1 - first;
        const int mirrorSecond = side_ - 1 - second;
        // Pieces on adjacent rows apart by a column attack each other.
        if (std::abs(first - second) < 2 || code(second, first) < code(first, second) ||
            code(mirrorFirst, mirrorSecond) < code(first, second) ||
            code(mirrorSecond, mirrorFirst) < code(first, second)) {
          continue;
        }
        found.push_back({first, second, second == mirrorFirst});
      }
    }
    return found;
  }

 private:
  int side_;
  int band_;
  int edge_;
};

// A part being placed, a piece on each of its rows from the board's edge:
// the columns and the diagonals as they cross the next row, the columns
// squeezed, and the lines that cross the band as the top part and as the
// bottom part.
template <typename Key>
struct Node {
  Row columns;
  Row higher;
  Row lower;
  Row squeezed;
  Key top;
  Key bottom;
};

// A part as a bucket holds it, in one word: its key above the low bits of
// its squeezed columns.
using Record = std::uint64_t;

// The parts that a batch of units wants, by the squeezed columns that pick
// their buckets: those in `mask` exactly as in one of the first `ways` of
// `want`.
struct Pattern {
  Row mask = 0;
  std::array<Row, 2> want{};  // cppcheck-suppress unusedStructMember ; read by the listing
  int ways = 0;
};

// What the listing of a middle's parts knows of its columns: which cells
// leave the middle unattacked, the columns squeezed, and where the bits of
// a part's bucket begin; and the count of the parts of each bucket, which
// needs no more. (Apart from the keys' width: a function built twice, as
// the count is, cannot be a template's.)
// Where a count of parts adds: to counts[slice + bucket] for the buckets
// with wanted[base + bucket].
struct Counts {
  const std::vector<std::uint8_t>& wanted;
  std::size_t base;
  std::vector<std::uint64_t>& counts;
  std::size_t slice;
};

using Open = std::array<Row, Board::kMostSide>;  // [row]: the cells a part may take

class Columns {
 protected:
  explicit Columns(const Cut& cut) : edge_(cut.edge()), lowBits_(cut.lowBits()) {}

  NONATTACK_COUNTS_BITS std::uint64_t countFrom(const Open& open, int row, Row columns, Row higher,
                                                Row lower, Row squeezed, const Counts& into) const;

  int edge_;
  int lowBits_;
  std::array<Row, Board::kMostSide> squeezed_{};
  Row lowColumns_ = 0;  // the columns whose squeezed bits are below the bucket's
  std::array<Open, 2> open_{};
};

NONATTACK_COUNTS_BITS std::uint64_t Columns::countFrom(const Open& open, int row, Row columns,
                                                       Row higher, Row lower, Row squeezed,
                                                       const Counts& into) const {
  Row free = open[static_cast<std::size_t>(row)] & ~(columns | higher | lower);
  if (row + 1 < edge_) {
    std::uint64_t added = 0;
    for (; free != 0; free &= free - 1) {
      const Row piece = free & (~free + 1);
      added +=
          countFrom(open, row + 1, columns | piece, (higher | piece) << 1, (lower | piece) >> 1,
                    squeezed | squeezed_[static_cast<std::size_t>(__builtin_ctz(free))], into);
    }
    return added;
  }
  std::uint64_t added = 0;
  const std::size_t low = squeezed >> lowBits_;
  if (into.wanted[into.base + low] != 0) {
    const auto some = static_cast<std::uint64_t>(cellsIn(free & lowColumns_));
    into.counts[into.slice + low] += some;
    added += some;
  }
  for (Row high = free & ~lowColumns_; high != 0; high &= high - 1) {
    const std::size_t bucket =
        (squeezed | squeezed_[static_cast<std::size_t>(__builtin_ctz(high))]) >> lowBits_;
    if (into.wanted[into.base + bucket] != 0) {
      ++into.counts[into.slice + bucket];
      ++added;
    }
  }
  return added;
}

// The parts of the two sides for one middle. Side 0 is the top part, its
// rows counted from the board's first row; side 1 the bottom part, from
// the last. With one middle row both sides see the middle alike, so one
// listing serves both, a part being the top one where its highest squeezed
// column is free.
template <typename Key>
class Halves : Columns {
 public:
  using Keys = std::array<Key, Board::kMostSide>;

  Halves(const Cut& cut, const Middle& middle)
      : Columns(cut), one_(cut.band() == 1), side_(cut.side()) {
    const int side = cut.side();
    const int band = cut.band();
    const int first = cut.edge();  // the band's first row
    const Row full = static_cast<Row>((std::uint64_t{1} << side) - 1);
    const Row middleColumns = Row{1} << middle.first | Row{1} << middle.second;
    const Row rest = full & ~middleColumns;
    int bit = 0;
    for (int column = 0; column < side; ++column) {
      squeezed_.at(static_cast<std::size_t>(column)) =
          (rest >> column & 1U) != 0 ? Row{1} << bit++ : 0;
      if ((rest >> column & 1U) != 0 && bit <= lowBits_) {
        lowColumns_ |= Row{1} << column;
      }
    }
    // The lines that cross the band but for the middle's: those with the
    // most cells on both sides, which most parts take, come highest.
    struct Line {
      int pairs;
      bool anti;  // row + column constant, else row - column
      int value;
    };
    const auto onMiddle = [&](bool anti, int value) {
      return anti ? value == first + middle.first || value == first + band - 1 + middle.second
                  : value == first - middle.first || value == first + band - 1 - middle.second;
    };
    std::vector<Line> lines;
    for (const bool anti : {true, false}) {
      for (int value = -side; value <= 2 * side; ++value) {
        int above = 0;
        int below = 0;
        for (int row = 0; row < side; ++row) {
          const int column = anti ? value - row : row - value;
          if (column >= 0 && column < side) {
            above += row < first ? 1 : 0;
            below += row >= first + band ? 1 : 0;
          }
        }
        if (above > 0 && below > 0 && !onMiddle(anti, value)) {
          lines.push_back({above * below, anti, value});
        }
      }
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.pairs < b.pairs; });
    bits_ = static_cast<int>(lines.size());
    // [anti][value + side]: the key of a line, none where it does not cross.
    std::array<std::array<Key, std::size_t{3} * Board::kMostSide>, 2> keyOf{};
    for (int line = 0; line < bits_; ++line) {
      const Line& on = lines[static_cast<std::size_t>(line)];
      const int at = on.value + side;
      keyOf.at(on.anti ? 1 : 0).at(static_cast<std::size_t>(at)) = Key{1} << line;
    }
    for (int part = 0; part < 2; ++part) {
      for (int row = 0; row < edge_; ++row) {
        const int boardRow = part == 0 ? row : side - 1 - row;
        Row open = rest;
        for (int column = 0; column < side; ++column) {
          const int anti = boardRow + column + side;
          const int diagonal = boardRow - column + side;
          key_.at(static_cast<std::size_t>(part))
              .at(static_cast<std::size_t>(row))
              .at(static_cast<std::size_t>(column)) = keyOf[1][static_cast<std::size_t>(anti)] |
                                                      keyOf[0][static_cast<std::size_t>(diagonal)];
          // Cells on a diagonal of a middle piece attack it.
          const bool attacks =
              std::abs(boardRow - first) == std::abs(column - middle.first) ||
              std::abs(boardRow - (first + band - 1)) == std::abs(column - middle.second);
          if (attacks) {
            open &= ~(Row{1} << column);
          }
        }
        open_.at(static_cast<std::size_t>(part)).at(static_cast<std::size_t>(row)) = open;
      }
    }
    // For the walk of a bucket alone: the column of each high squeezed bit,
    // and the rows where each column leaves the middle unattacked.
    for (int column = 0; column < side; ++column) {
      const Row high = squeezed_[static_cast<std::size_t>(column)] >> lowBits_;
      if (high != 0) {
        highColumn_.at(static_cast<std::size_t>(__builtin_ctz(high))) = column;
      }
      for (int part = 0; part < 2; ++part) {
        Row rows = 0;
        for (int row = 0; row < edge_; ++row) {
          rows |=
              (open_[static_cast<std::size_t>(part)][static_cast<std::size_t>(row)] >> column & 1U)
              << row;
        }
        rowsOpen_.at(static_cast<std::size_t>(part)).at(static_cast<std::size_t>(column)) = rows;
      }
    }
  }

  int bits() const { return bits_; }

  // The parts of one bucket alone, those of side `part` whose squeezed
  // columns' high bits are `high`: the pieces of the columns those bits
  // name placed first, column by column, so that no other bucket's parts
  // are walked, and then the rows left, row by row, in the low columns.
  // Calls take(low squeezed columns, key) for each.
  template <typename Take>
  void listBucket(int part, Row high, const Take& take) const {
    placeHigh<false>(part, highColumns(high), 0, 0, 0, 0, Key{0}, take);
  }
  std::uint64_t countBucket(int part, Row high) const {
    std::uint64_t found = 0;
    placeHigh<true>(part, highColumns(high), 0, 0, 0, 0, Key{0},
                    [&](Row cells) { found += static_cast<std::uint64_t>(cellsIn(cells)); });
    return found;
  }

  // The parts' first rows, enough of them for `jobs` threads to share (or
  // all of their rows, where they are fewer), from which the threads list
  // the rest; and the row each goes on from.
  std::vector<Node<Key>> starts(int part, int jobs) const {
    std::vector<Node<Key>> found{Node<Key>{0, 0, 0, 0, 0, 0}};
    startRow_ = 0;
    while (startRow_ + 1 < edge_ && jobs > 1 &&
           found.size() < kStartsPerThread * static_cast<std::size_t>(jobs)) {
      std::vector<Node<Key>> next;
      for (const Node<Key>& node : found) {
        for (Row rest = free(part, startRow_, node); rest != 0; rest &= rest - 1) {
          next.push_back(placed(part, startRow_, node, __builtin_ctz(rest)));
        }
      }
      found.swap(next);
      ++startRow_;
    }
    return found;
  }
  int startRow() const { return startRow_; }

  // Adds the parts that go on from `node` on its row `row` to the counts of
  // their buckets, from `base` on, where they are wanted; returns how many
  // it added.
  std::uint64_t count(int part, int row, const Node<Key>& node, const Counts& into) const {
    return countFrom(open_[static_cast<std::size_t>(part)], row, node.columns, node.higher,
                     node.lower, node.squeezed, into);
  }

  // Calls take(squeezed columns, top key, bottom key) for each part that
  // goes on from `node` on its row `row` and can still be one that
  // `pattern` wants: with one middle row both keys, with two the part's own
  // as the top one.
  template <typename Take>
  void list(int part, int row, const Node<Key>& node, const Pattern& pattern,
            const Take& take) const {
    const auto at = static_cast<std::size_t>(part);
    const auto walk = [&](auto both, auto patterned) {
      listFrom<decltype(both)::value, decltype(patterned)::value>(
          open_[at], key_[at], pattern, row, node.columns, node.higher, node.lower, node.squeezed,
          node.top, node.bottom, take);
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (part == 0 && one_) {
      pattern.ways == 0 ? walk(Yes{}, No{}) : walk(Yes{}, Yes{});
    } else {
      pattern.ways == 0 ? walk(No{}, No{}) : walk(No{}, Yes{});
    }
  }

 private:
  // The walks pass the part as words, which stay in registers: this is
  // where the listing spends its time.
  template <bool kBoth, bool kPattern, typename Take>
  void listFrom(const Open& open, const std::array<Keys, Board::kMostSide>& keys,
                const Pattern& pattern, int row, Row columns, Row higher, Row lower, Row squeezed,
                Key top, Key bottom, const Take& take) const {
    if constexpr (kPattern) {
      // The pieces left must still be able to take the wanted columns not
      // yet taken, and no unwanted one be taken.
      bool wanted = false;
      for (int way = 0; way < pattern.ways; ++way) {
        const Row want = pattern.want[static_cast<std::size_t>(way)];
        wanted = wanted || ((squeezed & pattern.mask & ~want) == 0 &&
                            cellsIn(want & ~squeezed) <= edge_ - row);
      }
      if (!wanted) {
        return;
      }
    }
    const auto at = static_cast<std::size_t>(row);
    Row cells = open[at] & ~(columns | higher | lower);
    const Keys& mine = keys[at];
    const Keys& bottoms = key_[1][at];
    if (row + 1 < edge_) {
      for (; cells != 0; cells &= cells - 1) {
        const Row piece = cells & (~cells + 1);
        const auto column = static_cast<std::size_t>(__builtin_ctz(cells));
        listFrom<kBoth, kPattern>(open, keys, pattern, row + 1, columns | piece,
                                  (higher | piece) << 1, (lower | piece) >> 1,
                                  squeezed | squeezed_[column], top | mine[column],
                                  kBoth ? bottom | bottoms[column] : 0, take);
      }
      return;
    }
    for (; cells != 0; cells &= cells - 1) {
      const auto column = static_cast<std::size_t>(__builtin_ctz(cells));
      take(squeezed | squeezed_[column], top | mine[column], kBoth ? bottom | bottoms[column] : 0);
    }
  }

  Row highColumns(Row high) const {
    Row columns = 0;
    for (; high != 0; high &= high - 1) {
      columns |= Row{1} << highColumn_[static_cast<std::size_t>(__builtin_ctz(high))];
    }
    return columns;
  }

  // The high columns' pieces, each in a row of its own, the lines taken so
  // far as bits of row + column (anti), row - column and column - row (both
  // offset by the side): the last two tell the rows a diagonal crosses in a
  // column, and the columns it crosses in a row.
  template <bool kCounting, typename Take>
  void placeHigh(int part, Row columns, Row rows, std::uint64_t anti, std::uint64_t down,
                 std::uint64_t up, Key key, const Take& take) const {
    if (columns == 0) {
      placeLow<kCounting>(part, rows, anti, up, key, take);
      return;
    }
    const int column = __builtin_ctz(columns);
    Row open =
        rowsOpen_[static_cast<std::size_t>(part)][static_cast<std::size_t>(column)] &
        ~(rows | static_cast<Row>(anti >> column) | static_cast<Row>(down >> (side_ - column)));
    const auto& keys = key_[static_cast<std::size_t>(part)];
    for (; open != 0; open &= open - 1) {
      const int row = __builtin_ctz(open);
      placeHigh<kCounting>(
          part, columns & (columns - 1), rows | Row{1} << row,
          anti | std::uint64_t{1} << (row + column),
          down | std::uint64_t{1} << (row - column + side_),
          up | std::uint64_t{1} << (column - row + side_),
          kCounting ? key
                    : key | keys[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)],
          take);
    }
  }

  // The rows that the high columns leave, each with the low cells that no
  // high piece attacks, and how far each is from the next.
  struct Low {
    std::array<Row, Board::kMostSide> open;
    std::array<const Keys*, Board::kMostSide> keys;
    std::array<int, Board::kMostSide> gap;
    int rows;
  };

  template <bool kCounting, typename Take>
  void placeLow(int part, Row rows, std::uint64_t anti, std::uint64_t up, Key key,
                const Take& take) const {
    Low low;  // NOLINT(*-member-init): each row's entries written before they are read
    low.rows = 0;
    const Row all = static_cast<Row>((std::uint64_t{1} << edge_) - 1);
    int last = 0;
    for (Row left = all & ~rows; left != 0; left &= left - 1) {
      const int row = __builtin_ctz(left);
      const auto at = static_cast<std::size_t>(low.rows);
      const Row open = open_[static_cast<std::size_t>(part)][static_cast<std::size_t>(row)] &
                       lowColumns_ &
                       ~(static_cast<Row>(anti >> row) | static_cast<Row>(up >> (side_ - row)));
      if (open == 0) {
        return;
      }
      low.open[at] = open;
      low.keys[at] = &key_[static_cast<std::size_t>(part)][static_cast<std::size_t>(row)];
      if (at > 0) {
        low.gap[at - 1] = row - last;
      }
      last = row;
      ++low.rows;
    }
    if (low.rows == 0) {
      if constexpr (kCounting) {
        take(Row{1});
      } else {
        take(Row{0}, key);
      }
      return;
    }
    lowFrom<kCounting>(low, 0, 0, 0, 0, 0, key, take);
  }

  template <bool kCounting, typename Take>
  void lowFrom(const Low& low, int at, Row columns, Row higher, Row lower, Row squeezed, Key key,
               const Take& take) const {
    const auto k = static_cast<std::size_t>(at);
    Row cells = low.open[k] & ~(columns | higher | lower);
    const Keys& mine = *low.keys[k];
    if (at + 1 < low.rows) {
      const int gap = low.gap[k];
      for (; cells != 0; cells &= cells - 1) {
        const Row piece = cells & (~cells + 1);
        const auto column = static_cast<std::size_t>(__builtin_ctz(cells));
        lowFrom<kCounting>(low, at + 1, columns | piece, (higher | piece) << gap,
                           (lower | piece) >> gap, squeezed | squeezed_[column],
                           kCounting ? key : key | mine[column], take);
      }
      return;
    }
    if constexpr (kCounting) {
      take(cells);
    } else {
      for (; cells != 0; cells &= cells - 1) {
        const auto column = static_cast<std::size_t>(__builtin_ctz(cells));
        take(squeezed | squeezed_[column], key | mine[column]);
      }
    }
  }

  Row free(int part, int row, const Node<Key>& node) const {
    return open_[static_cast<std::size_t>(part)][static_cast<std::size_t>(row)] &
           ~(node.columns | node.higher | node.lower);
  }

  Node<Key> placed(int part, int row, const Node<Key>& node, int column) const {
    const Row piece = Row{1} << column;
    const auto at = static_cast<std::size_t>(column);
    return {node.columns | piece,
            (node.higher | piece) << 1,
            (node.lower | piece) >> 1,
            node.squeezed | squeezed_[at],
            node.top | key_[static_cast<std::size_t>(part)][static_cast<std::size_t>(row)][at],
            node.bottom | key_[1][static_cast<std::size_t>(row)][at]};
  }

  bool one_;  // one middle row
  int bits_ = 0;
  int side_;
  std::array<int, Board::kMostSide> highColumn_{};
  std::array<std::array<Row, Board::kMostSide>, 2> rowsOpen_{};
  mutable int startRow_ = 0;
  std::array<std::array<std::array<Key, Board::kMostSide>, Board::kMostSide>, 2> key_{};
};

// What each thread keeps for its joins: a unit's keys by list, and where
// each list starts.
template <typename Key>
struct Scratch {
  std::vector<Key> tops;
  std::vector<Key> bottoms;
  std::vector<std::uint32_t> topFirst;  // [low]
  std::vector<std::uint32_t> bottomFirst;
  std::vector<std::uint32_t> at;
  // A middle's lists are about as long as each other: pairs are tried one
  // by one for longer lists than halves' are.
  DisjointPairs pairs{std::size_t{1} << 18};
  // A unit's parts as its buckets' walks list them, where it is listed alone.
  LongList<Unset<Record>> topRecords;
  LongList<Unset<Record>> bottomRecords;
};

// A middle whose units a count takes: the first of them and the end, and
// whether that is all of them; the parts of each bucket, and as each thread
// found them from the starts it took; and how finely its units are batched
// to hold fewer parts at once.
struct Taken {
  std::size_t middle;
  std::uint64_t from;
  std::uint64_t to;
  int bits;
  bool whole;
  std::vector<std::uint64_t> counts;    // [bucket]
  std::vector<std::uint64_t> byThread;  // [thread * buckets + bucket]
  std::vector<int> takenBy;             // [start]
  int batching = 0;                     // the units' top bits that a batch shares
};

// The count of a run of the units. For each middle that it touches, the
// parts' buckets are counted first, before anything is held, which tells
// what the count needs. Then, a middle at a time and a batch of its units
// at a time, each thread lists again the parts of the starts it took,
// straight to their places, and the threads join the units. A batch holds
// the units whose buckets share their top bits, so the listing skips the
// parts of the others as soon as their columns tell.
//
// A middle of which the run takes only some units is counted and listed a
// unit at a time, each unit's buckets walked alone: the other units' parts
// are never walked, so that the runs that share a middle repeat nothing.
class Joining {
 public:
  Joining(const Cut& cut, const Counting& how)
      : cut_(cut), how_(how), jobs_(std::max(1, how.jobs)), middles_(cut.middles()) {
    while (std::uint64_t{1} << unitBits_ < cut.unitsPerMiddle()) {
      ++unitBits_;
    }
  }

  Counted<Tally> count(std::uint64_t first, std::uint64_t end) {
    const std::uint64_t per = cut_.unitsPerMiddle();
    const std::size_t buckets = cut_.buckets();
    std::vector<Taken> taken;
    for (std::uint64_t unit = first; unit < end;) {
      const std::uint64_t middle = unit / per;
      const std::uint64_t to = std::min(end, (middle + 1) * per);
      taken.push_back({static_cast<std::size_t>(middle),
                       unit - middle * per,
                       to - middle * per,
                       Halves<std::uint64_t>(cut_, middles_[middle]).bits(),
                       unit == middle * per && to == (middle + 1) * per,
                       {},
                       {},
                       {}});
      unit = to;
    }
    // Whatever the parts: each middle's counts of them, and on each thread
    // the lists of a unit's parts by their low bits.
    const auto threads = [&] { return static_cast<std::uint64_t>(jobs_); };
    const std::uint64_t lows = (std::uint64_t{1} << cut_.lowBits()) + 1;
    const auto fixedFor = [&] {
      std::uint64_t counts = 0;
      for (const Taken& each : taken) {
        // cppcheck-suppress useStlAlgorithm ; a loop reads plainer
        counts += (each.whole ? threads() + 1 : 1) * buckets * sizeof(std::uint64_t);
      }
      return counts + threads() * 3 * lows * sizeof(std::uint32_t);
    };
    if (fixedFor() > how_.memory) {
      return refused(fixedFor());
    }
    // Each thread past the calling one takes address space for its stack
    // and for the heap its allocator keeps: where that space is limited,
    // the count takes no more threads than it leaves room for.
    jobs_ = static_cast<int>(
        std::min<std::uint64_t>(jobs_, 1 + (how_.memory - fixedFor()) / kThreadRoom));
    const std::uint64_t fixed = fixedFor();
    if (how_.watch != nullptr) {
      how_.watch->branches = static_cast<long long>(end - first);
    }
    // Counting goes on past the memory left while it is quick, to tell the
    // need, and stops where the parts alone would fill far more.
    const std::uint64_t room = std::max(how_.memory - fixed, kCountedPastRoom) / sizeof(Record);
    std::uint64_t need = fixed;
    for (Taken& each : taken) {
      if (!each.whole) {
        if (!countUnits(each, room)) {
          return refused(kMemoryUntold);
        }
        need = std::max(need, fixed + threads() * unitsRoom(each));
        continue;
      }
      if (!countBuckets(each, room)) {
        return refused(kMemoryUntold);
      }
      // What each thread's joins take for the largest unit, and the parts
      // of the largest batch, as finely as the units can be batched, and
      // as coarsely as the memory allows up to kMostHeld.
      std::uint64_t largest = 0;
      for (std::uint64_t high = each.from; high < each.to; ++high) {
        const std::uint64_t tops = each.counts[high];
        const std::uint64_t bottoms = each.counts[cut_.partner(high)];
        largest = std::max(largest, (tops + bottoms) * (each.bits > 32 ? 8 : 4) +
                                        DisjointPairs::mostBytesFor(tops, bottoms, each.bits));
      }
      const std::uint64_t joins = fixed + threads() * largest;
      for (int batching = unitBits_; batching >= 0; --batching) {
        const int finer = each.batching;
        each.batching = batching;
        const std::uint64_t parts = heldBy(each) * sizeof(Record);
        if (batching == unitBits_) {
          need = std::max(need, joins + parts);
        } else if (joins + parts > how_.memory || parts > kMostHeld) {
          each.batching = finer;
          break;
        }
      }
    }
    if (need > how_.memory) {
      return refused(need);
    }
    Tally total = 0;
    for (const Taken& each : taken) {
      if (each.whole) {
        total += each.bits > 32 ? joinMiddle<std::uint64_t>(each, wideScratch_)
                                : joinMiddle<std::uint32_t>(each, narrowScratch_);
        continue;
      }
      // What the whole middles held is let go first: the units' need is
      // told without it.
      LongList<Unset<Record>>().swap(records_);
      narrowScratch_.clear();
      wideScratch_.clear();
      total += each.bits > 32 ? joinUnits<std::uint64_t>(each) : joinUnits<std::uint32_t>(each);
    }
    return total;
  }

 private:
  // A bucket's parts among those held: the first and how many.
  struct Run {
    const LongList<Unset<Record>>* records;
    std::uint64_t first;
    std::uint64_t length;
  };

  template <typename Key>
  struct Start {
    int part;
    int row;
    Node<Key> node;
  };

  Counted<Tally> refused(std::uint64_t need) const {
    Counted<Tally> none;
    none.memoryNeeded = need;
    none.memoryAllowed = how_.memory;
    return none;
  }

  // The batches of a middle's units, by the top `batching` of their bits:
  // the units of batch `batch` that the run takes.
  std::pair<std::uint64_t, std::uint64_t> unitsOf(const Taken& taken, std::uint64_t batch) const {
    const int shift = unitBits_ - taken.batching;
    return {std::max(taken.from, batch << shift), std::min(taken.to, (batch + 1) << shift)};
  }

  // The parts that the largest batch of the middle holds.
  std::uint64_t heldBy(const Taken& taken) const {
    std::uint64_t most = 0;
    for (std::uint64_t batch = 0; batch < std::uint64_t{1} << taken.batching; ++batch) {
      const auto [from, to] = unitsOf(taken, batch);
      std::uint64_t parts = 0;
      for (std::uint64_t high = from; high < to; ++high) {
        parts += taken.counts[high] + taken.counts[cut_.partner(high)];
      }
      most = std::max(most, parts);
    }
    return most;
  }

  // The buckets that the units from `from` to `to` of a middle join.
  std::vector<std::uint8_t> wantedBuckets(std::uint64_t from, std::uint64_t to) const {
    std::vector<std::uint8_t> wanted(cut_.buckets());
    for (std::uint64_t high = from; high < to; ++high) {
      wanted[high] = 1;
      wanted[cut_.partner(high)] = 1;
    }
    return wanted;
  }

  // What the parts of batch `batch` have in the squeezed columns that pick
  // their buckets, for each side's listing: the top parts the batch's top
  // bits, the bottom parts their complement; with one middle row, a
  // listing of both, the top parts with their highest column free.
  std::array<Pattern, 2> patternsOf(const Taken& taken, std::uint64_t batch) const {
    std::array<Pattern, 2> patterns{};
    if (taken.batching == 0) {
      return patterns;
    }
    const int squeezed = 2 * cut_.edge();
    const int bits = taken.batching + (cut_.band() == 1 ? 1 : 0);
    const Row mask = ((Row{1} << bits) - 1) << (squeezed - bits);
    const Row tops = static_cast<Row>(batch) << (squeezed - bits);
    const Row bottoms = mask & ~tops;
    if (cut_.band() == 1) {
      patterns[0] = {mask, {tops, bottoms}, 2};
    } else {
      patterns[0] = {mask, {tops, 0}, 1};
      patterns[1] = {mask, {bottoms, 0}, 1};
    }
    return patterns;
  }

  template <typename Key>
  std::vector<Start<Key>> startsOf(const Halves<Key>& halves) const {
    std::vector<Start<Key>> starts;
    for (int part = 0; part < cut_.band(); ++part) {
      for (const Node<Key>& node : halves.starts(part, jobs_)) {
        starts.push_back({part, halves.startRow(), node});  // cppcheck-suppress useStlAlgorithm
      }
    }
    return starts;
  }

  // The parts of each wanted bucket of the middle, on the threads; false
  // where they come to more than `room`, as soon as they do.
  bool countBuckets(Taken& taken, std::uint64_t room) const {
    const Halves<std::uint64_t> halves(cut_, middles_[taken.middle]);
    const std::size_t buckets = cut_.buckets();
    const std::vector<std::uint8_t> wanted = wantedBuckets(taken.from, taken.to);
    const std::vector<Start<std::uint64_t>> starts = startsOf(halves);
    taken.byThread.assign(static_cast<std::size_t>(jobs_) * buckets, 0);
    taken.takenBy.assign(starts.size(), 0);
    std::atomic<std::uint64_t> listed{0};
    std::atomic<bool> tooMany{false};
    shareOut(
        static_cast<long long>(starts.size()), jobs_,
        [&](long long k, int thread) {
          if (tooMany.load(std::memory_order_relaxed)) {
            return;
          }
          const Start<std::uint64_t>& start = starts[static_cast<std::size_t>(k)];
          taken.takenBy[static_cast<std::size_t>(k)] = thread;
          const std::size_t base = start.part == 0 ? 0 : buckets / 2;
          const std::uint64_t added = halves.count(
              start.part, start.row, start.node,
              {wanted, base, taken.byThread, static_cast<std::size_t>(thread) * buckets + base});
          if (listed.fetch_add(added, std::memory_order_relaxed) + added > room) {
            tooMany.store(true, std::memory_order_relaxed);
          }
        },
        how_.meanwhile);
    if (tooMany.load()) {
      return false;
    }
    taken.counts.assign(buckets, 0);
    for (std::size_t k = 0; k < taken.byThread.size(); ++k) {
      taken.counts[k % buckets] += taken.byThread[k];
    }
    return true;
  }

  // The parts that the top bucket of `high` pairs with: the bottom parts
  // of the complement of its high bits.
  Row partnerHigh(std::uint64_t high) const {
    return static_cast<Row>(cut_.partner(high)) &
           static_cast<Row>((std::uint64_t{1} << cut_.highBits()) - 1);
  }

  // The parts of each unit of a middle taken in part, unit by unit on the
  // threads; false where a unit's alone come to more than `room`.
  bool countUnits(Taken& taken, std::uint64_t room) const {
    const Halves<std::uint64_t> halves(cut_, middles_[taken.middle]);
    taken.counts.assign(cut_.buckets(), 0);
    std::atomic<bool> tooMany{false};
    shareOut(
        static_cast<long long>(taken.to - taken.from), jobs_,
        [&](long long k, int /*thread*/) {
          if (tooMany.load(std::memory_order_relaxed)) {
            return;
          }
          const std::uint64_t high = taken.from + static_cast<std::uint64_t>(k);
          const std::uint64_t tops = halves.countBucket(0, static_cast<Row>(high));
          const std::uint64_t bottoms = halves.countBucket(1, partnerHigh(high));
          taken.counts[high] = tops;
          taken.counts[cut_.partner(high)] = bottoms;
          if (tops + bottoms > room) {
            tooMany.store(true, std::memory_order_relaxed);
          }
        },
        how_.meanwhile);
    return !tooMany.load();
  }

  // The longest top and bottom lists of the units taken.
  std::pair<std::uint64_t, std::uint64_t> longestOf(const Taken& taken) const {
    std::uint64_t tops = 0;
    std::uint64_t bottoms = 0;
    for (std::uint64_t high = taken.from; high < taken.to; ++high) {
      tops = std::max(tops, taken.counts[high]);
      bottoms = std::max(bottoms, taken.counts[cut_.partner(high)]);
    }
    return {tops, bottoms};
  }

  // What each thread holds for the units of a middle taken in part: room
  // for the longest lists' parts and their keys, and for their join.
  std::uint64_t unitsRoom(const Taken& taken) const {
    const auto [tops, bottoms] = longestOf(taken);
    return (tops + bottoms) * (sizeof(Record) + (taken.bits > 32 ? 8 : 4)) +
           DisjointPairs::mostBytesFor(tops, bottoms, taken.bits);
  }

  // The units of a middle taken in part, each thread listing the parts of
  // the units it takes, largest first, and joining them.
  template <typename Key>
  Tally joinUnits(const Taken& taken) {
    const Middle& middle = middles_[taken.middle];
    const Halves<Key> halves(cut_, middle);
    const std::vector<std::uint64_t>& counts = taken.counts;
    const int lowBits = cut_.lowBits();
    const auto [mostTops, mostBottoms] = longestOf(taken);
    std::vector<Scratch<Key>> scratch(static_cast<std::size_t>(jobs_));
    const std::size_t lows = (std::size_t{1} << lowBits) + 1;
    for (Scratch<Key>& mine : scratch) {
      mine.topRecords.reserve(mostTops);
      mine.bottomRecords.reserve(mostBottoms);
      mine.tops.reserve(mostTops);
      mine.bottoms.reserve(mostBottoms);
      mine.topFirst.reserve(lows);
      mine.bottomFirst.reserve(lows);
      mine.at.reserve(lows);
      mine.pairs.reserve(mostTops, mostBottoms, taken.bits);
    }
    std::vector<std::uint64_t> order(taken.to - taken.from);
    std::iota(order.begin(), order.end(), taken.from);
    std::stable_sort(order.begin(), order.end(), [&](std::uint64_t a, std::uint64_t b) {
      return counts[a] * counts[cut_.partner(a)] > counts[b] * counts[cut_.partner(b)];
    });
    std::vector<Tally> totals(scratch.size());
    shareOut(
        static_cast<long long>(order.size()), jobs_,
        [&](long long k, int thread) {
          const std::uint64_t high = order[static_cast<std::size_t>(k)];
          const auto t = static_cast<std::size_t>(thread);
          Scratch<Key>& mine = scratch[t];
          const auto into = [&](LongList<Unset<Record>>& records) {
            records.clear();
            return [&records, lowBits](Row squeezed, Key key) {
              records.emplace_back().value = static_cast<Record>(key) << lowBits | squeezed;
            };
          };
          halves.listBucket(0, static_cast<Row>(high), into(mine.topRecords));
          halves.listBucket(1, partnerHigh(high), into(mine.bottomRecords));
          const Tally found =
              joinUnit(middle, taken.bits, high, {&mine.topRecords, 0, mine.topRecords.size()},
                       {&mine.bottomRecords, 0, mine.bottomRecords.size()}, mine);
          totals[t] += found;
          unitJoined(found);
        },
        how_.meanwhile);
    return std::accumulate(totals.begin(), totals.end(), Tally{0});
  }

  template <typename Key>
  Tally joinMiddle(const Taken& taken, std::vector<Scratch<Key>>& scratch) {
    const Middle& middle = middles_[taken.middle];
    const Halves<Key> halves(cut_, middle);
    const std::size_t buckets = cut_.buckets();
    const auto jobs = static_cast<std::size_t>(jobs_);
    const std::vector<Start<Key>> starts = startsOf(halves);
    const int lowBits = cut_.lowBits();
    const Row lowMask = (Row{1} << lowBits) - 1;
    const Row topFree = Row{1} << (2 * cut_.edge() - 1);
    const bool one = cut_.band() == 1;
    const std::vector<std::uint64_t>& counts = taken.counts;
    // Each thread's room for its largest unit, taken here: the threads then
    // take no memory of their own.
    std::uint64_t mostTops = 0;
    std::uint64_t mostBottoms = 0;
    for (std::uint64_t high = taken.from; high < taken.to; ++high) {
      mostTops = std::max(mostTops, counts[high]);
      mostBottoms = std::max(mostBottoms, counts[cut_.partner(high)]);
    }
    scratch.resize(jobs);
    const std::size_t lows = (std::size_t{1} << lowBits) + 1;
    for (Scratch<Key>& mine : scratch) {
      mine.tops.reserve(mostTops);
      mine.bottoms.reserve(mostBottoms);
      mine.topFirst.reserve(lows);
      mine.bottomFirst.reserve(lows);
      mine.at.reserve(lows);
      mine.pairs.reserve(mostTops, mostBottoms, taken.bits);
    }
    std::vector<Tally> totals(jobs);
    for (std::uint64_t batch = 0; batch < std::uint64_t{1} << taken.batching; ++batch) {
      const auto [from, to] = unitsOf(taken, batch);
      if (from >= to) {
        continue;
      }
      const std::vector<std::uint8_t> wanted = wantedBuckets(from, to);
      const std::array<Pattern, 2> patterns = patternsOf(taken, batch);
      // Where each bucket starts, and in it each thread's parts.
      std::vector<std::uint64_t> place(buckets + 1);
      std::vector<std::uint64_t> next(jobs * buckets);
      for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
        std::uint64_t at = place[bucket];
        for (std::size_t thread = 0; thread < jobs; ++thread) {
          next[thread * buckets + bucket] = at;
          at += wanted[bucket] != 0 ? taken.byThread[thread * buckets + bucket] : 0;
        }
        place[bucket + 1] = at;
      }
      if (records_.size() < place.back()) {
        records_ = LongList<Unset<Record>>(place.back());
      }
      LongList<Unset<Record>>& held = records_;
      shareOut(
          jobs_, jobs_,
          [&](long long taker, int /*thread*/) {
            const std::size_t slice = static_cast<std::size_t>(taker) * buckets;
            for (std::size_t k = 0; k < starts.size(); ++k) {
              if (taken.takenBy[k] != taker) {
                continue;
              }
              const Start<Key>& start = starts[k];
              const std::size_t base = start.part == 0 ? 0 : buckets / 2;
              halves.list(start.part, start.row, start.node,
                          patterns[static_cast<std::size_t>(start.part)],
                          [&](Row squeezed, Key top, Key bottom) {
                            const std::size_t bucket = base + (squeezed >> lowBits);
                            if (wanted[bucket] != 0) {
                              const Key key = one && (squeezed & topFree) != 0 ? bottom : top;
                              held[next[slice + bucket]++].value =
                                  static_cast<Record>(key) << lowBits | (squeezed & lowMask);
                            }
                          });
            }
          },
          how_.meanwhile);
      // The units, largest first, for the threads to end together.
      std::vector<std::uint64_t> order(to - from);
      std::iota(order.begin(), order.end(), from);
      std::stable_sort(order.begin(), order.end(), [&](std::uint64_t a, std::uint64_t b) {
        return counts[a] * counts[cut_.partner(a)] > counts[b] * counts[cut_.partner(b)];
      });
      shareOut(
          static_cast<long long>(order.size()), jobs_,
          [&](long long k, int thread) {
            const std::uint64_t high = order[static_cast<std::size_t>(k)];
            const std::size_t partner = cut_.partner(high);
            const auto t = static_cast<std::size_t>(thread);
            const Tally found =
                joinUnit(middle, taken.bits, high, {&held, place[high], counts[high]},
                         {&held, place[partner], counts[partner]}, scratch[t]);
            totals[t] += found;
            unitJoined(found);
          },
          how_.meanwhile);
    }
    return std::accumulate(totals.begin(), totals.end(), Tally{0});
  }

  // Tells the watch that a unit is joined, and what it found.
  void unitJoined(Tally found) const {
    if (how_.watch != nullptr) {
      how_.watch->counted += static_cast<long long>(found);
      ++how_.watch->done;
    }
  }

  // The arrangements of one unit: the top parts of bucket `high` against
  // the bottom parts of its partner, list by list.
  template <typename Key>
  Tally joinUnit(const Middle& middle, int bits, std::uint64_t high, Run tops, Run bottoms,
                 Scratch<Key>& scratch) const {
    if (tops.length == 0 || bottoms.length == 0) {
      return 0;
    }
    const int lowBits = cut_.lowBits();
    const std::size_t lows = std::size_t{1} << lowBits;
    const Record lowMask = lows - 1;
    const auto byLow = [&](Run run, std::vector<Key>& keys, std::vector<std::uint32_t>& firstOf) {
      firstOf.assign(lows + 1, 0);
      const LongList<Unset<Record>>& records = *run.records;
      for (std::uint64_t k = run.first; k < run.first + run.length; ++k) {
        ++firstOf[(records[k].value & lowMask) + 1];
      }
      std::partial_sum(firstOf.begin(), firstOf.end(), firstOf.begin());
      scratch.at.assign(firstOf.begin(), firstOf.end() - 1);
      keys.resize(run.length);
      for (std::uint64_t k = run.first; k < run.first + run.length; ++k) {
        const Record record = records[k].value;
        keys[scratch.at[record & lowMask]++] = static_cast<Key>(record >> lowBits);
      }
    };
    byLow(tops, scratch.tops, scratch.topFirst);
    byLow(bottoms, scratch.bottoms, scratch.bottomFirst);
    const int squeezedBits = 2 * cut_.edge();
    const Row all = static_cast<Row>((std::uint64_t{1} << squeezedBits) - 1);
    Tally total = 0;
    for (std::size_t low = 0; low < lows; ++low) {
      const std::size_t other = lows - 1 - low;
      const std::uint32_t topLength = scratch.topFirst[low + 1] - scratch.topFirst[low];
      const std::uint32_t bottomLength =
          scratch.bottomFirst[other + 1] - scratch.bottomFirst[other];
      if (topLength == 0 || bottomLength == 0) {
        continue;
      }
      std::uint64_t times = 4;
      if (middle.kept) {
        // One of the pair that the symmetry swaps: with one middle row the
        // mirror image, the same pair of lists either way round; with two,
        // the mirror image turned, whose top part is this one's bottom part
        // mirrored.
        const Row columns = static_cast<Row>(high << lowBits | low);
        const Row others = all & ~columns;
        const Row image = cut_.band() == 1 ? std::min(mirrored(columns, squeezedBits),
                                                      mirrored(others, squeezedBits))
                                           : mirrored(others, squeezedBits);
        if (columns > image) {
          continue;
        }
        times = columns == image ? 2 : 4;
      }
      const KeySpan<Key> top{&scratch.tops[scratch.topFirst[low]], topLength};
      const KeySpan<Key> bottom{&scratch.bottoms[scratch.bottomFirst[other]], bottomLength};
      total += Tally{times} * scratch.pairs.count(top, bottom, bits);
    }
    return total;
  }

  const Cut& cut_;
  const Counting& how_;
  int jobs_;
  std::vector<Middle> middles_;
  int unitBits_ = 0;  // of a unit's number within its middle
  LongList<Unset<Record>> records_;
  std::vector<Scratch<std::uint32_t>> narrowScratch_;
  std::vector<Scratch<std::uint64_t>> wideScratch_;
};

}  // namespace

std::uint64_t unitsOfBand(const Board& board) {
  if (board.rows() <= 2) {
    return 1;
  }
  const Cut cut(board.rows());
  return cut.middles().size() * cut.unitsPerMiddle();
}

Counted<Tally> joinedByBand(const Board& board, const Counting& how, std::uint64_t first,
                            std::uint64_t end) {
  if (first >= end) {
    return Tally{0};
  }
  if (board.rows() <= 2) {
    return Tally{board.rows() == 1 ? 1U : 0U};
  }
  const Cut cut(board.rows());
  return Joining(cut, how).count(first, end);
}

namespace {

// The way to join that the board takes: halves where its side is even up
// to the cores' boards, whose lists are long enough to join well without a
// middle to sort them by; a band otherwise.
// Past 28 rows, where a band's parts would not fit in a word, always
// halves.
bool byHalves(const Board& board, Cutting cutting) {
  return cutting == Cutting::kHalves || !Cut(board.rows()).fitsWord() ||
         (cutting == Cutting::kFaster && board.rows() % 2 == 0 && board.rows() <= 16);
}

}  // namespace

std::uint64_t joinedUnits(const Board& board, Cutting cutting) {
  if (board.rows() != board.columns()) {
    return 1;
  }
  return byHalves(board, cutting) ? groupsOfHalves(board) : unitsOfBand(board);
}

Counted<Tally> joined(const Board& board, const Counting& how, Cutting cutting) {
  const Part& part = how.part;
  const std::uint64_t units = joinedUnits(board, cutting);
  const auto bound = [&](std::uint64_t index) {
    return static_cast<std::uint64_t>(static_cast<Tally>(units) * index / part.of);
  };
  const std::uint64_t first = bound(part.index);
  const std::uint64_t end = bound(part.index + 1);
  if (first >= end) {
    return Tally{0};  // a part with no unit of its own
  }
  if (board.rows() != board.columns()) {
    return Tally{byRows(board, std::min(board.rows(), board.columns()), how)};
  }
  return byHalves(board, cutting) ? joinedByHalves(board, how, first, end)
                                  : joinedByBand(board, how, first, end);
}

}  // namespace queens
