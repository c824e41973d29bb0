// Bishops and castles counted without walking their arrangements.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "bits.h"
#include "simple_counts.h"

namespace engine {

using Counts = std::vector<Tally>;  // by number of pieces

// K castles stand on K rows and K columns, matched one to one:
// K! C(rows, K) C(columns, K).
std::optional<std::vector<Tally>> castlesByFormula(int rows, int columns) {
  Counts counts;
  Tally rowChoices = 1;     // C(rows, k)
  Tally columnChoices = 1;  // C(columns, k)
  Tally matchings = 1;      // k!
  for (int k = 0; k <= std::min(rows, columns); ++k) {
    if (k > 0) {
      rowChoices = rowChoices * static_cast<Tally>(rows - k + 1) / static_cast<Tally>(k);
      columnChoices = columnChoices * static_cast<Tally>(columns - k + 1) / static_cast<Tally>(k);
      matchings *= static_cast<Tally>(k);  // 16! fits in far fewer than 128 bits
    }
    const std::optional<Tally> ways = product(rowChoices * columnChoices, matchings);
    if (!ways) {
      return std::nullopt;
    }
    counts.push_back(*ways);
  }
  return counts;
}

namespace {

// The arrangements of bishops on one colour of a square board: rooks on a
// board whose rows are the diagonals and whose columns the anti-diagonals
// that cross them. Taken from the shortest, each diagonal crosses every
// anti-diagonal that a shorter one crosses (a Ferrers board), so the j
// pieces already on the shorter ones leave it its length less j squares.
std::optional<Counts> onColourOfSquare(std::vector<int> lengths) {
  std::sort(lengths.begin(), lengths.end());
  Counts ways = {1};  // ways[j]: j bishops on the diagonals so far
  for (const int length : lengths) {
    ways.push_back(0);
    for (std::size_t j = ways.size() - 1; j > 0; --j) {
      const int squares = length - static_cast<int>(j - 1);
      if (squares > 0) {
        const std::optional<Tally> more = product(ways[j - 1], static_cast<Tally>(squares));
        const std::optional<Tally> total = more ? sum(ways[j], *more) : std::nullopt;
        if (!total) {
          return std::nullopt;
        }
        ways[j] = *total;
      }
    }
  }
  return ways;
}

// The same on one colour of a board that is not square, where the
// diagonals' anti-diagonals slide past each other rather than nest: the
// anti-diagonals of the colour are taken one at a time, each with a bishop
// on one of its free diagonals or none, and the counts are kept per set of
// diagonals in use, at most 2^15 of them (a colour of a board of up to
// 16x16 has at most 16 diagonals, and only a square has 16).
std::optional<Counts> onColourOfRectangle(int rows, int columns, int colour) {
  // Diagonal c - r numbered from 0 among those of the colour.
  const auto diagonalOf = [&](int r, int c) { return (c - r + rows - 1) / 2; };
  int diagonals = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if ((r + c) % 2 == colour) {
        diagonals = std::max(diagonals, diagonalOf(r, c) + 1);
      }
    }
  }
  std::vector<Tally> ways(std::size_t{1} << diagonals);
  ways[0] = 1;
  for (int antiDiagonal = colour; antiDiagonal <= rows + columns - 2; antiDiagonal += 2) {
    std::uint32_t crossing = 0;  // the diagonals that this anti-diagonal crosses
    for (int r = std::max(0, antiDiagonal - columns + 1); r <= std::min(rows - 1, antiDiagonal);
         ++r) {
      // r < rows and a column of 0 or more keep the number at 0 or more.
      // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult)
      crossing |= std::uint32_t{1} << diagonalOf(r, antiDiagonal - r);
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

std::optional<std::vector<Tally>> bishopsOnColour(int rows, int columns, int colour) {
  std::optional<Counts> ways;
  if (rows == columns) {
    std::vector<int> lengths;  // of the diagonals of the colour
    for (int d = -(rows - 1); d <= rows - 1; ++d) {
      if ((d + rows) % 2 == colour) {
        lengths.push_back(rows - std::abs(d));
      }
    }
    ways = onColourOfSquare(lengths);
  } else {
    ways = onColourOfRectangle(rows, columns, colour);
  }
  while (ways && ways->size() > 1 && ways->back() == 0) {
    ways->pop_back();
  }
  return ways;
}

// Bishops on light squares never attack bishops on dark ones, so the two
// colours are counted apart and combined.
std::optional<std::vector<Tally>> bishopsByColour(int rows, int columns) {
  std::array<Counts, 2> byColour;
  for (int colour = 0; colour < 2; ++colour) {
    std::optional<Counts> ways = bishopsOnColour(rows, columns, colour);
    if (!ways) {
      return std::nullopt;
    }
    byColour[colour] = *ways;
  }
  Counts counts(byColour[0].size() + byColour[1].size() - 1);
  for (std::size_t a = 0; a < byColour[0].size(); ++a) {
    for (std::size_t b = 0; b < byColour[1].size(); ++b) {
      const std::optional<Tally> both = product(byColour[0][a], byColour[1][b]);
      const std::optional<Tally> total = both ? sum(counts[a + b], *both) : std::nullopt;
      if (!total) {
        return std::nullopt;
      }
      counts[a + b] = *total;
    }
  }
  return counts;
}

}  // namespace engine
