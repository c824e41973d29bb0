// Bishops and castles counted without walking their arrangements.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "bits.h"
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

// The same on one colour of a board that is not square, where the
// diagonals' anti-diagonals slide past each other rather than nest: the
// anti-diagonals of the colour are taken one at a time, each with a bishop
// on one of its free diagonals or none, and the counts are kept per set of
// diagonals in use.
std::optional<Counts> onColourOfRectangle(int rows, int columns, int colour) {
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

bool bishopsByColourServes(int rows, int columns) {
  return rows == columns || rows + columns <= kMostBishopLines;
}

namespace {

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
  } else if (const std::optional<Counts> counted = onColourOfRectangle(rows, columns, colour)) {
    ways.emplace();
    for (const Tally count : *counted) {
      ways->emplace_back(count);
    }
  }
  while (ways && ways->size() > 1 && ways->back() == Count{0}) {
    ways->pop_back();
  }
  return ways;
}

}  // namespace

std::optional<std::vector<Tally>> bishopsOnColour(int rows, int columns, int colour) {
  return onColour<Tally>(rows, columns, colour);
}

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
