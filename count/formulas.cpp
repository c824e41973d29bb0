// Bishops and castles counted without walking their arrangements.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "engine.h"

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

// Bishops on light squares never attack bishops on dark ones, so the two
// colours are counted apart and combined. On one colour, a bishop stands on
// one diagonal and one anti-diagonal, and no two share either: rooks on a
// board whose rows are the diagonals and whose columns the anti-diagonals
// that cross them. Taken from the shortest, each diagonal crosses every
// anti-diagonal that a shorter one crosses, so the j pieces already on the
// shorter ones leave it its length less j squares.
std::optional<std::vector<Tally>> bishopsByColour(int rows, int columns) {
  const int N = rows;
  std::array<std::vector<int>, 2> lengths;  // of the diagonals of each colour
  for (int d = -(N - 1); d <= N - 1; ++d) {
    lengths[(d + N) % 2].push_back(N - std::abs(d));
  }
  static_cast<void>(columns);
  std::array<Counts, 2> byColour;
  for (int colour = 0; colour < 2; ++colour) {
    std::vector<int>& diagonals = lengths[colour];
    std::sort(diagonals.begin(), diagonals.end());
    Counts ways = {1};  // ways[j]: j bishops on the diagonals so far
    for (const int length : diagonals) {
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
    while (ways.back() == 0) {
      ways.pop_back();
    }
    byColour[colour] = ways;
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
