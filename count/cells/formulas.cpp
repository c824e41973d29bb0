// Bishops and castles counted without walking their arrangements.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <vector>

#include "bits.h"
#include "matchings.h"
#include "pieces.h"
#include "simple_counts.h"

namespace engine {

using Counts = std::vector<Tally>;  // by number of pieces

// K castles stand on K rows and K columns, matched one to one:
// K! C(rows, K) C(columns, K).
template <typename Count>
std::optional<std::vector<Count>> castlesByFormula(int rows, int columns) {
  std::vector<Count> counts;
  Count rowChoices{1};     // C(rows, k)
  Count columnChoices{1};  // C(columns, k)
  Count matchings{1};      // k!
  for (int k = 0; k <= std::min(rows, columns); ++k) {
    if (k > 0) {
      // Exact divisions, of numbers far below 2^128: C(32, 16) 17 < 2^34.
      rowChoices = rowChoices * Count(rows - k + 1) / static_cast<std::uint32_t>(k);
      columnChoices = columnChoices * Count(columns - k + 1) / static_cast<std::uint32_t>(k);
      matchings = matchings * Count(k);  // 32! < 2^118
    }
    const std::optional<Count> ways = product(rowChoices * columnChoices, matchings);
    if (!ways) {
      return std::nullopt;
    }
    counts.push_back(*ways);
  }
  return counts;
}

template std::optional<std::vector<Tally>> castlesByFormula(int rows, int columns);
template std::optional<std::vector<Exact>> castlesByFormula(int rows, int columns);

namespace {

// The arrangements of bishops on one colour of a square board: rooks on a
// board whose rows are the diagonals and whose columns the anti-diagonals
// that cross them. Taken from the shortest, each diagonal crosses every
// anti-diagonal that a shorter one crosses (a Ferrers board), so the j
// pieces already on the shorter ones leave it its length less j squares.
template <typename Count>
std::optional<std::vector<Count>> onColourOfSquare(std::vector<int> lengths) {
  std::sort(lengths.begin(), lengths.end());
  std::vector<Count> ways = {Count{1}};  // ways[j]: j bishops on the diagonals so far
  for (const int length : lengths) {
    ways.emplace_back();
    for (std::size_t j = ways.size() - 1; j > 0; --j) {
      const int squares = length - static_cast<int>(j - 1);
      if (squares > 0) {
        const std::optional<Count> more = product(ways[j - 1], Count(squares));
        const std::optional<Count> total = more ? sum(ways[j], *more) : std::nullopt;
        if (!total) {
          return std::nullopt;
        }
        ways[j] = *total;
      }
    }
  }
  return ways;
}

// The diagonals c - r of a colour of a board, numbered from 0 among them.
int diagonalOf(int rows, int r, int c) {
  return (c - r + rows - 1) / 2;
}

int diagonalsOfColour(int rows, int columns, int colour) {
  int diagonals = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if ((r + c) % 2 == colour) {
        diagonals = std::max(diagonals, diagonalOf(rows, r, c) + 1);
      }
    }
  }
  return diagonals;
}

// A colour of a board past this many diagonals is not counted set by set:
// 2^20 sets take 16 MB and a fraction of a second. (A board of up to 16x16
// that is not square has at most 15.)
constexpr int kMostSetDiagonals = 20;

// Bishops on one colour of a board that is not square, set by set: the
// anti-diagonals of the colour are taken one at a time, each with a bishop
// on one of its free diagonals or none, and the counts are kept per set of
// diagonals in use.
std::optional<Counts> bySetsOfDiagonals(int rows, int columns, int colour) {
  const auto diagonal = [&](int r, int c) { return diagonalOf(rows, r, c); };
  const int diagonals = diagonalsOfColour(rows, columns, colour);
  std::vector<Tally> ways(std::size_t{1} << diagonals);
  ways[0] = 1;
  for (int antiDiagonal = colour; antiDiagonal <= rows + columns - 2; antiDiagonal += 2) {
    std::uint32_t crossing = 0;  // the diagonals that this anti-diagonal crosses
    for (int r = std::max(0, antiDiagonal - columns + 1); r <= std::min(rows - 1, antiDiagonal);
         ++r) {
      // r < rows and a column of 0 or more keep the number at 0 or more.
      // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult)
      crossing |= std::uint32_t{1} << diagonal(r, antiDiagonal - r);
    }
    // A bishop's set takes in one more diagonal, a larger number: taken from
    // the largest set down, each is read before any larger one is added to.
    for (std::size_t used = ways.size(); used-- > 0;) {
      if (ways[used] == 0) {
        continue;
      }
      for (std::uint32_t free = crossing & ~static_cast<std::uint32_t>(used); free != 0;
           free &= free - 1) {
        Tally& onto = ways[used | (free & (~free + 1))];
        const std::optional<Tally> total = sum(onto, ways[used]);
        if (!total) {
          return std::nullopt;
        }
        onto = *total;
      }
    }
  }
  Counts counts(static_cast<std::size_t>(diagonals) + 1);
  for (std::size_t used = 0; used < ways.size(); ++used) {
    Tally& count = counts[static_cast<std::size_t>(bitsIn(used))];
    const std::optional<Tally> total = sum(count, ways[used]);
    if (!total) {
      return std::nullopt;
    }
    count = *total;
  }
  return counts;
}

}  // namespace

// A colour of a board that is not square has (rows + columns) / 2
// diagonals or fewer.
static_assert(kMostBishopLines / 2 == kMostSetDiagonals);

bool diagonalSetsServe(int rows, int columns) {
  return rows != columns && rows + columns <= kMostBishopLines;
}

std::optional<std::vector<Tally>> bishopsOnColourBySets(int rows, int columns, int colour) {
  if (!diagonalSetsServe(rows, columns)) {
    return std::nullopt;
  }
  std::optional<Counts> counts = bySetsOfDiagonals(rows, columns, colour);
  while (counts && counts->size() > 1 && counts->back() == 0) {
    counts->pop_back();
  }
  return counts;
}

namespace {

// One colour of a board of rows <= columns as rooks: a vertex for each of
// its diagonals d = c - r (from the lowest), then for each anti-diagonal
// a = r + c, and an edge for each cell. Each diagonal meets an interval of
// anti-diagonals, [|d|, min(d + 2 (rows - 1), 2 (columns - 1) - d)].
class ColourLines {
 public:
  ColourLines(int rows, int columns, int colour) : rows_(rows), columns_(columns) {
    for (int d = -(rows - 1); d <= columns - 1; ++d) {
      if (((d % 2) + 2) % 2 == colour) {
        diagonals_.push_back(d);
      }
    }
    for (int a = colour; a <= rows + columns - 2; a += 2) {
      antiDiagonals_.push_back(a);
    }
  }

  PieceGraph graph() const {
    PieceGraph lines(static_cast<int>(diagonals_.size() + antiDiagonals_.size()));
    for (std::size_t i = 0; i < diagonals_.size(); ++i) {
      for (std::size_t j = 0; j < antiDiagonals_.size(); ++j) {
        if (crosses(diagonals_[i], antiDiagonals_[j])) {
          lines.join(static_cast<int>(i), anti(j), 1, 1);
        }
      }
    }
    return lines;
  }

  // Orders that each keep few states on some boards: by length near the
  // square, folded on long boards, along the columns on short ones.
  std::vector<std::vector<int>> orders() const { return {byLength(), folded(), alongColumns()}; }

 private:
  bool crosses(int d, int a) const {
    // (r, c) = ((a - d) / 2, (a + d) / 2), both on the board.
    return a - d >= 0 && a - d <= 2 * (rows_ - 1) && a + d >= 0 && a + d <= 2 * (columns_ - 1);
  }

  int anti(std::size_t j) const { return static_cast<int>(diagonals_.size() + j); }

  // The diagonals from the shortest, each after the anti-diagonals it meets:
  // where the board is nearly square the diagonals nearly nest, and the
  // anti-diagonals that later ones meet apart are few.
  std::vector<int> byLength() const {
    std::vector<std::size_t> byCells(diagonals_.size());
    std::vector<int> cells(diagonals_.size());
    for (std::size_t i = 0; i < diagonals_.size(); ++i) {
      byCells[i] = i;
      for (const int a : antiDiagonals_) {
        cells[i] += crosses(diagonals_[i], a) ? 1 : 0;
      }
    }
    std::stable_sort(byCells.begin(), byCells.end(),
                     [&](std::size_t x, std::size_t y) { return cells[x] < cells[y]; });
    std::vector<int> order;
    std::vector<bool> placed(antiDiagonals_.size());
    for (const std::size_t i : byCells) {
      for (std::size_t j = 0; j < antiDiagonals_.size(); ++j) {
        if (!placed[j] && crosses(diagonals_[i], antiDiagonals_[j])) {
          placed[j] = true;
          order.push_back(anti(j));
        }
      }
      order.push_back(static_cast<int>(i));
    }
    for (std::size_t j = 0; j < antiDiagonals_.size(); ++j) {
      if (!placed[j]) {
        order.push_back(anti(j));
      }
    }
    return order;
  }

  // The short diagonals by the first corner nest about the anti-diagonal
  // rows - 1, those by the other about columns - 1, and the long ones
  // between slide. The anti-diagonals are taken from rows - 1 out for the
  // first and from far in towards columns - 1 for the others, folding the
  // line at both: each short diagonal of the first corner comes after its
  // anti-diagonals, each of the other before them, the long ones first.
  std::vector<int> folded() const {
    const int first = rows_ - 1;
    const int second = columns_ - 1;
    const auto nearFirst = [&](int a) { return a >= 1 && a <= 2 * rows_ - 3; };
    const auto nearSecond = [&](int a) {
      return a >= columns_ - rows_ + 1 && a <= columns_ + rows_ - 3;
    };
    const auto fold = [&](int a) {
      return nearFirst(a) ? first + std::abs(a - first)
                          : (nearSecond(a) ? second - std::abs(a - second) : a);
    };
    std::vector<std::size_t> columns(antiDiagonals_.size());
    for (std::size_t j = 0; j < columns.size(); ++j) {
      columns[j] = j;
    }
    std::stable_sort(columns.begin(), columns.end(), [&](std::size_t x, std::size_t y) {
      return fold(antiDiagonals_[x]) < fold(antiDiagonals_[y]);
    });
    std::vector<int> order;
    std::vector<std::pair<int, int>> firstCorner;   // (reach, diagonal), nearest first
    std::vector<std::pair<int, int>> secondCorner;  // farthest first
    for (std::size_t i = 0; i < diagonals_.size(); ++i) {
      const int d = diagonals_[i];
      if (d < 0) {
        firstCorner.emplace_back(first + d, static_cast<int>(i));
      } else if (d > columns_ - rows_) {
        secondCorner.emplace_back(second - d, static_cast<int>(i));
      } else {
        order.push_back(static_cast<int>(i));
      }
    }
    std::sort(firstCorner.begin(), firstCorner.end());
    std::sort(secondCorner.rbegin(), secondCorner.rend());
    // The least distance from rows - 1 of the anti-diagonals near it still to come.
    std::vector<int> nearestLeft(columns.size() + 1, std::numeric_limits<int>::max());
    for (std::size_t k = columns.size(); k-- > 0;) {
      const int a = antiDiagonals_[columns[k]];
      nearestLeft[k] = std::min(
          nearestLeft[k + 1], nearFirst(a) ? std::abs(a - first) : std::numeric_limits<int>::max());
    }
    std::size_t nextFirst = 0;
    std::size_t nextSecond = 0;
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const int a = antiDiagonals_[columns[k]];
      while (nearSecond(a) && nextSecond < secondCorner.size() &&
             secondCorner[nextSecond].first >= std::abs(a - second)) {
        order.push_back(secondCorner[nextSecond++].second);
      }
      order.push_back(anti(columns[k]));
      while (nextFirst < firstCorner.size() && firstCorner[nextFirst].first < nearestLeft[k + 1]) {
        order.push_back(firstCorner[nextFirst++].second);
      }
    }
    for (; nextFirst < firstCorner.size(); ++nextFirst) {
      order.push_back(firstCorner[nextFirst].second);
    }
    for (; nextSecond < secondCorner.size(); ++nextSecond) {
      order.push_back(secondCorner[nextSecond].second);
    }
    return order;
  }

  // Every line by the board's columns it spans, from the left: on a board
  // of few rows only the lines through one column wait at a time.
  std::vector<int> alongColumns() const {
    std::vector<std::tuple<int, int, int>> spans;  // first column, last column, vertex
    for (std::size_t i = 0; i < diagonals_.size(); ++i) {
      const int d = diagonals_[i];
      spans.emplace_back(std::max(0, d), std::min(columns_ - 1, d + rows_ - 1),
                         static_cast<int>(i));
    }
    for (std::size_t j = 0; j < antiDiagonals_.size(); ++j) {
      const int a = antiDiagonals_[j];
      spans.emplace_back(std::max(0, a - (rows_ - 1)), std::min(columns_ - 1, a), anti(j));
    }
    std::sort(spans.begin(), spans.end());
    std::vector<int> order(spans.size());
    std::transform(spans.begin(), spans.end(), order.begin(),
                   [](const auto& span) { return std::get<2>(span); });
    return order;
  }

  int rows_;
  int columns_;
  std::vector<int> diagonals_;
  std::vector<int> antiDiagonals_;
};

// The same on one colour of a board that is not square, where the
// diagonals' anti-diagonals slide past each other rather than nest: as
// matchings of the colour's lines, counted along the lines. A board and its
// turn have the same colours, r + c.
template <typename Count>
std::optional<std::vector<Count>> onColourOfRectangle(int rows, int columns, int colour) {
  const ColourLines lines(std::min(rows, columns), std::max(rows, columns), colour);
  return matchingsByPieces<Count>(lines.graph(), lines.orders());
}

template <typename Count>
std::optional<std::vector<Count>> onColour(int rows, int columns, int colour) {
  std::optional<std::vector<Count>> ways;
  if (rows == columns) {
    std::vector<int> lengths;  // of the diagonals of the colour
    for (int d = -(rows - 1); d <= rows - 1; ++d) {
      if ((d + rows) % 2 == colour) {
        lengths.push_back(rows - std::abs(d));
      }
    }
    ways = onColourOfSquare<Count>(lengths);
  } else {
    ways = onColourOfRectangle<Count>(rows, columns, colour);
  }
  while (ways && ways->size() > 1 && ways->back() == Count{0}) {
    ways->pop_back();
  }
  return ways;
}

}  // namespace

template <typename Count>
std::optional<std::vector<Count>> bishopsOnColour(int rows, int columns, int colour) {
  return onColour<Count>(rows, columns, colour);
}

template std::optional<std::vector<Tally>> bishopsOnColour(int rows, int columns, int colour);
template std::optional<std::vector<Exact>> bishopsOnColour(int rows, int columns, int colour);

// Bishops on light squares never attack bishops on dark ones, so the two
// colours are counted apart and combined.
template <typename Count>
std::optional<std::vector<Count>> bishopsByColour(int rows, int columns) {
  std::array<std::vector<Count>, 2> byColour;
  for (int colour = 0; colour < 2; ++colour) {
    std::optional<std::vector<Count>> ways = onColour<Count>(rows, columns, colour);
    if (!ways) {
      return std::nullopt;
    }
    byColour[colour] = std::move(*ways);
  }
  std::vector<Count> counts(byColour[0].size() + byColour[1].size() - 1);
  for (std::size_t a = 0; a < byColour[0].size(); ++a) {
    for (std::size_t b = 0; b < byColour[1].size(); ++b) {
      const std::optional<Count> both = product(byColour[0][a], byColour[1][b]);
      const std::optional<Count> total = both ? sum(counts[a + b], *both) : std::nullopt;
      if (!total) {
        return std::nullopt;
      }
      counts[a + b] = *total;
    }
  }
  return counts;
}

template std::optional<std::vector<Tally>> bishopsByColour(int rows, int columns);
template std::optional<std::vector<Exact>> bishopsByColour(int rows, int columns);

int mostThatFit(int type, int rows, int columns) {
  const int shorter = std::min(rows, columns);
  const int longer = std::max(rows, columns);
  switch (type) {
    case Knight:
      if (shorter == 1) {
        return longer;
      }
      if (shorter == 2) {
        // On two rows a knight attacks only two lines over: two lines of
        // knights, two empty, and so on.
        return 4 * (longer / 4) + 2 * std::min(longer % 4, 2);
      }
      return (rows * columns + 1) / 2;  // the cells of one colour, which a knight leaves
    case King: return ((rows + 1) / 2) * ((columns + 1) / 2);  // one in each two by two block
    case Queen:
      // One on each line of the shorter side, but on the squares of two
      // and three.
      return rows == columns && (rows == 2 || rows == 3) ? rows - 1 : shorter;
    case Bishop:
      // One on each of the rows + columns - 1 diagonals of one direction,
      // but one less on a square past 1x1 (its two one-cell diagonals lie
      // on one diagonal of the other direction) and where both sides are
      // even, as the search finds on every board it has a core for.
      return rows + columns - 1 -
             ((rows == columns && rows > 1) || (rows % 2 == 0 && columns % 2 == 0) ? 1 : 0);
    case Castle: return shorter;     // one on each line of the shorter side
    default: return rows * columns;  // a piece that attacks nothing fills the board
  }
}

}  // namespace engine
