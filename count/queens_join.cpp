// A piece on every row and every column of an n x n board, by joining. The
// board is cut between two rows; the arrangements of the top part and of the
// bottom part, a piece on each of their rows, are listed apart, each as the
// columns it takes and the diagonals it takes that cross into the other
// part. A top part and a bottom part make an arrangement exactly when their
// columns are complements and their crossing diagonals are disjoint, so the
// parts are grouped by their columns, and each group of top parts is held
// against one group of bottom parts. The mirror image maps the group of
// columns c to that of the mirrored columns, and where the parts are as tall
// as each other, turning the board upside down maps it to the group of the
// other columns: one group of each such orbit is counted, times the orbit's
// size.
#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "queen_bits.h"
#include "queens.h"

namespace queens {
namespace {

using Row = Board::Row;
using Key = std::uint32_t;  // a bit per diagonal that crosses between the parts
using Word = std::uint64_t;

// The keys of one group of parts, in a longer list.
struct Keys {
  const Key* first;
  std::size_t length;

  const Key* begin() const { return first; }
  const Key* end() const { return first + length; }
  std::size_t size() const { return length; }
  bool empty() const { return length == 0; }
};

// The pairs of keys, one from each of two lists, that share no bit, counted
// many at once. The shorter list is made into bits of words; for each group
// of a few key bits, a table gives for each set y of those bits the keys
// whose bits of the group lie within y (an OR over subsets, a zeta
// transform). A key of the other list meets none of the keys that the AND
// of the rows for its complement holds, group by group. Before that the
// table's keys are sorted by their top bits (the diagonals that most parts
// take) into segments of whole words, and a key is held only against the
// segments whose top bits it does not share.
class DisjointPairs {
 public:
  std::uint64_t count(const Keys& p, const Keys& q, int bits);

 private:
  template <bool kPopcount>
  [[gnu::always_inline]] std::uint64_t byTables(const Keys& many, const Keys& few, int bits);
  [[gnu::target("popcnt")]] std::uint64_t byTablesPopcount(const Keys& many, const Keys& few,
                                                           int bits);
  std::uint64_t byTablesPortable(const Keys& many, const Keys& few, int bits);
  void makeTables(const Keys& few, int rest);

  static constexpr std::size_t kMostSegments = 16;
  int split_ = 0;   // the top bits that sort into segments
  int width_ = 0;   // the bits of a group
  int groups_ = 0;  // the groups of the bits below the top ones
  std::size_t words_ = 0;
  std::array<std::size_t, kMostSegments + 1> firstWord_{};
  std::vector<Word> table_;  // [group][y][word]
  std::vector<Key> sorted_;
};

// Whether the processor counts the bits of a word in one instruction.
bool hasPopcount() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt") != 0;
}

void DisjointPairs::makeTables(const Keys& few, int rest) {
  const std::size_t segments = std::size_t{1} << split_;
  std::array<std::size_t, kMostSegments> at{};
  for (const Key key : few) {
    ++at[key >> rest];
  }
  for (std::size_t s = 0; s < segments; ++s) {
    firstWord_[s + 1] = firstWord_[s] + (at[s] + 63) / 64;
    at[s] = firstWord_[s] * 64;
  }
  words_ = firstWord_[segments];
  const std::size_t rows = std::size_t{1} << width_;
  const Key low = (Key{1} << rest) - 1;
  const Key groupMask = (Key{1} << width_) - 1;
  table_.assign(static_cast<std::size_t>(groups_) * rows * words_, 0);
  for (const Key key : few) {
    const std::size_t bit = at[key >> rest]++;
    const Word mark = Word{1} << (bit % 64);
    for (int g = 0; g < groups_; ++g) {
      const Key y = ((key & low) >> (g * width_)) & groupMask;
      table_[(static_cast<std::size_t>(g) * rows + y) * words_ + bit / 64] |= mark;
    }
  }
  for (int g = 0; g < groups_; ++g) {
    Word* const group = &table_[static_cast<std::size_t>(g) * rows * words_];
    for (std::size_t bit = 1; bit < rows; bit <<= 1) {
      for (std::size_t y = bit; y < rows; y = (y + 1) | bit) {
        Word* const to = group + y * words_;
        const Word* const from = group + (y ^ bit) * words_;
        for (std::size_t w = 0; w < words_; ++w) {
          to[w] |= from[w];
        }
      }
    }
  }
}

template <bool kPopcount>
inline std::uint64_t DisjointPairs::byTables(const Keys& many, const Keys& few, int bits) {
  const auto bitsIn = [](Word word) -> std::uint64_t {
    if constexpr (kPopcount) {
      return static_cast<std::uint64_t>(__builtin_popcountll(word));
    } else {
      word -= (word >> 1) & 0x5555555555555555U;
      word = (word & 0x3333333333333333U) + ((word >> 2) & 0x3333333333333333U);
      word = (word + (word >> 4)) & 0x0f0f0f0f0f0f0f0fU;
      return (word * 0x0101010101010101U) >> 56;
    }
  };
  // More segments pay where the table is long; wide groups cost more to
  // make, narrow ones more to read.
  split_ = 0;
  while (split_ < 4 && split_ < bits && (few.size() >> (7 + split_)) != 0) {
    ++split_;
  }
  const int rest = bits - split_;
  double least = 0;
  for (int width = 3; width <= 8; ++width) {
    const int groups = std::max(1, (rest + width - 1) / width);
    const double cost = groups * ((width / 2.0 + 1) * static_cast<double>(1U << width) +
                                  0.5 * static_cast<double>(many.size()));
    if (width == 3 || cost < least) {
      least = cost;
      width_ = width;
      groups_ = groups;
    }
  }
  makeTables(few, rest);
  const std::size_t segments = std::size_t{1} << split_;
  const std::size_t rows = std::size_t{1} << width_;
  const Key low = (Key{1} << rest) - 1;
  const Key groupMask = (Key{1} << width_) - 1;
  // The keys of the long list by their top bits, and for each top bits the
  // words of the segments they do not meet.
  std::array<std::size_t, kMostSegments + 1> first{};
  for (const Key key : many) {
    ++first[(key >> rest) + 1];
  }
  std::partial_sum(first.begin(), first.end(), first.begin());
  sorted_.resize(many.size());
  {
    std::array<std::size_t, kMostSegments + 1> at = first;
    for (const Key key : many) {
      sorted_[at[key >> rest]++] = key;
    }
  }
  std::uint64_t total = 0;
  std::array<const Word*, 16> rowOf{};
  for (std::size_t top = 0; top < segments; ++top) {
    std::array<std::size_t, 2 * kMostSegments> ranges{};
    std::size_t ends = 0;
    for (std::size_t s = 0; s < segments; ++s) {
      if ((s & top) == 0 && firstWord_[s] != firstWord_[s + 1]) {
        if (ends != 0 && ranges[ends - 1] == firstWord_[s]) {
          ranges[ends - 1] = firstWord_[s + 1];
        } else {
          ranges[ends++] = firstWord_[s];
          ranges[ends++] = firstWord_[s + 1];
        }
      }
    }
    for (std::size_t k = first[top]; k < first[top + 1]; ++k) {
      const Key wanted = ~sorted_[k] & low;
      for (int g = 0; g < groups_; ++g) {
        rowOf[static_cast<std::size_t>(g)] =
            &table_[(static_cast<std::size_t>(g) * rows + ((wanted >> (g * width_)) & groupMask)) *
                    words_];
      }
      for (std::size_t r = 0; r < ends; r += 2) {
        for (std::size_t w = ranges[r]; w < ranges[r + 1]; ++w) {
          Word apart = rowOf[0][w];
          for (std::size_t g = 1; g < static_cast<std::size_t>(groups_); ++g) {
            apart &= rowOf[g][w];
          }
          total += bitsIn(apart);
        }
      }
    }
  }
  return total;
}

std::uint64_t DisjointPairs::byTablesPopcount(const Keys& many, const Keys& few, int bits) {
  return byTables<true>(many, few, bits);
}

std::uint64_t DisjointPairs::byTablesPortable(const Keys& many, const Keys& few, int bits) {
  return byTables<false>(many, few, bits);
}

std::uint64_t DisjointPairs::count(const Keys& p, const Keys& q, int bits) {
  static const bool popcount = hasPopcount();
  const Keys& many = p.size() >= q.size() ? p : q;
  const Keys& few = p.size() >= q.size() ? q : p;
  if (bits == 0 || few.empty()) {
    return many.size() * few.size();
  }
  if (many.size() * few.size() <= 4096) {
    std::uint64_t total = 0;
    for (const Key a : many) {
      for (const Key b : few) {
        total += (a & b) == 0 ? 1 : 0;
      }
    }
    return total;
  }
  return popcount ? byTablesPopcount(many, few, bits) : byTablesPortable(many, few, bits);
}

// The board cut below its first `top` rows. The diagonals that cross the
// cut are the bits of a key, numbered so that those with the most cells on
// both sides of the cut, which most parts take, come highest.
class Cut {
 public:
  explicit Cut(const Board& board) : side_(board.rows()), top_(board.rows() / 2) {
    if (!board.diagonals()) {
      return;
    }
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
  std::array<std::array<Key, 16>, 16> key_{};
};

// A part being placed: its pieces' columns and keys, as the top part and as
// the bottom part (the same pieces turned upside down), and the same for its
// mirror image where that is another part to count.
struct Part {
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

// The arrangements of the parts, a piece on each of their rows, with the
// keys of those that are wanted, by columns.
class Parts {
 public:
  Parts(const Board& board, const Cut& cut)
      : cut_(cut), full_(board.full()), slant_(board.diagonals() ? ~Row{0} : Row{0}) {}

  // Whether a part with `columns` is wanted as the top part, as the bottom
  // part, or both (bits Top and Bottom).
  static constexpr std::uint8_t kTop = 1;
  static constexpr std::uint8_t kBottom = 2;

  // The parts of `rows` rows after their first two rows, or fewer, with the
  // top piece in the left half of the board: in the middle column it is its
  // own mirror image's.
  std::vector<Part> starts(int rows) const {
    std::vector<Part> found;
    const int first = std::min(rows, 2);
    const Part none{0, 0, 0, 0, 0, 0, 0, 0, false};
    if (rows == 0) {
      found.push_back(none);
      return found;
    }
    const int side = cut_.side();
    for (int column = 0; 2 * column < side; ++column) {
      Part part = placed(none, rows, 0, column);
      part.mirrored = 2 * column + 1 != side;
      if (first == 1) {
        found.push_back(part);
        continue;
      }
      for (Row rest = free(part); rest != 0; rest &= rest - 1) {
        found.push_back(placed(part, rows, 1, __builtin_ctz(rest)));
      }
    }
    return found;
  }

  // Adds the wanted parts that go on from `part` on its row `row` of `rows`
  // to `found`, as columns above a key.
  void list(const Part& part, int rows, int row, const std::vector<std::uint8_t>& wanted,
            std::vector<std::uint64_t>& found) const {
    if (row == rows) {
      keep(part, wanted, found);
      return;
    }
    for (Row rest = free(part); rest != 0; rest &= rest - 1) {
      const Part next = placed(part, rows, row, __builtin_ctz(rest));
      if (row + 1 == rows) {
        keep(next, wanted, found);
      } else {
        list(next, rows, row + 1, wanted, found);
      }
    }
  }

 private:
  Row free(const Part& part) const { return full_ & ~(part.columns | part.higher | part.lower); }

  // `part` with a piece on `column` of its row `row` of `rows`: the top part
  // has it on the board's row `row`, the bottom part on the row as far from
  // the board's last.
  Part placed(const Part& part, int rows, int row, int column) const {
    (void)rows;
    const int side = cut_.side();
    const Row piece = Row{1} << column;
    const int bottomRow = side - 1 - row;
    const int mirror = side - 1 - column;
    return {part.columns | piece,
            ((part.higher | piece) << 1) & slant_,
            ((part.lower | piece) >> 1) & slant_,
            part.mirrorColumns | Row{1} << mirror,
            part.top | cut_.key(row, column),
            part.bottom | cut_.key(bottomRow, column),
            part.mirrorTop | cut_.key(row, mirror),
            part.mirrorBottom | cut_.key(bottomRow, mirror),
            part.mirrored};
  }

  static void keep(const Part& part, const std::vector<std::uint8_t>& wanted,
                   std::vector<std::uint64_t>& found) {
    const auto add = [&](Row columns, Key top, Key bottom) {
      const std::uint8_t want = wanted[columns];
      if ((want & kTop) != 0) {
        found.push_back(std::uint64_t{columns} << 32 | top);
      }
      if ((want & kBottom) != 0) {
        found.push_back(std::uint64_t{columns} << 32 | bottom);
      }
    };
    add(part.columns, part.top, part.bottom);
    if (part.mirrored) {
      add(part.mirrorColumns, part.mirrorTop, part.mirrorBottom);
    }
  }

  const Cut& cut_;
  Row full_;
  Row slant_;
};

// A group of top parts to count against its group of bottom parts, and the
// size of its orbit.
struct Group {
  Row top;
  Row bottom;
  std::uint64_t times;
  std::uint64_t work;
};

}  // namespace

Tally joined(const Board& board, const Counting& how) {
  const int side = board.rows();
  if (side != board.columns()) {
    return byRows(board, std::min(board.rows(), board.columns()), how);
  }
  const Cut cut(board);
  const int top = cut.top();
  const int bottom = side - top;
  const Row full = board.full();
  // The groups of each orbit, and the one counted. A group is wanted as one
  // part only: the top parts' columns number `top`, and with the halves
  // equal, the group of the other columns of one counted is in its orbit.
  std::vector<std::uint8_t> wanted(std::size_t{1} << side);
  std::vector<Group> groups;
  for (Row columns = 0; columns <= full; ++columns) {
    if (cellsIn(columns) != top) {
      continue;
    }
    std::array<Row, 4> orbit{columns, mirrored(columns, side), columns, mirrored(columns, side)};
    if (top == bottom) {
      orbit[2] = full & ~orbit[0];
      orbit[3] = full & ~orbit[1];
    }
    if (*std::min_element(orbit.begin(), orbit.end()) != columns) {
      continue;
    }
    std::sort(orbit.begin(), orbit.end());
    const auto size =
        static_cast<std::uint64_t>(std::unique(orbit.begin(), orbit.end()) - orbit.begin());
    wanted[columns] |= Parts::kTop;
    wanted[full & ~columns] |= Parts::kBottom;
    groups.push_back({columns, full & ~columns, size, 0});
  }
  // The parts, listed from their first rows on the threads.
  const Parts parts(board, cut);
  struct Start {
    Part part;
    int rows;
  };
  std::vector<Start> starts;
  for (const int rows : top == bottom ? std::vector<int>{top} : std::vector<int>{top, bottom}) {
    for (const Part& part : parts.starts(rows)) {
      starts.push_back({part, rows});
    }
  }
  if (how.watch != nullptr) {
    how.watch->branches = static_cast<long long>(starts.size() + groups.size());
  }
  std::vector<std::vector<std::uint64_t>> listed(starts.size());
  shareOut(
      static_cast<long long>(starts.size()), how.jobs,
      [&](long long k, int /*thread*/) {
        const Start& start = starts[static_cast<std::size_t>(k)];
        parts.list(start.part, start.rows, std::min(start.rows, 2), wanted,
                   listed[static_cast<std::size_t>(k)]);
        if (how.watch != nullptr) {
          ++how.watch->done;
        }
      },
      how.meanwhile);
  // The keys by columns.
  std::vector<std::size_t> first((std::size_t{1} << side) + 1);
  for (const auto& some : listed) {
    for (const std::uint64_t entry : some) {
      ++first[(entry >> 32) + 1];
    }
  }
  std::partial_sum(first.begin(), first.end(), first.begin());
  std::vector<Key> keys(first.back());
  {
    std::vector<std::size_t> at(first.begin(), first.end() - 1);
    for (auto& some : listed) {
      for (const std::uint64_t entry : some) {
        keys[at[entry >> 32]++] = static_cast<Key>(entry);
      }
      std::vector<std::uint64_t>().swap(some);
    }
  }
  const auto keysOf = [&](Row columns) {
    return Keys{keys.data() + first[columns], first[columns + 1] - first[columns]};
  };
  // The largest groups first, for the threads to end together.
  for (Group& group : groups) {
    group.work = keysOf(group.top).size() * keysOf(group.bottom).size();
  }
  std::sort(groups.begin(), groups.end(),
            [](const Group& a, const Group& b) { return a.work > b.work; });
  const int jobs = std::max(1, how.jobs);
  std::vector<DisjointPairs> pairs(static_cast<std::size_t>(jobs));
  std::vector<std::uint64_t> totals(static_cast<std::size_t>(jobs));
  shareOut(
      static_cast<long long>(groups.size()), jobs,
      [&](long long k, int thread) {
        const Group& group = groups[static_cast<std::size_t>(k)];
        const std::uint64_t found =
            group.times * pairs[static_cast<std::size_t>(thread)].count(
                              keysOf(group.top), keysOf(group.bottom), cut.bits());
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
