// Bishops and castles left unchanged by a symmetry, counted without walking
// them. Castles are rooks on the board's rows and columns; bishops of one
// colour are rooks on its diagonals and anti-diagonals. A symmetry moves
// those lines onto lines, so the unchanged arrangements are the rook
// placements that keep to the symmetry: matchings between pairs of lines, or
// symmetric ones within one family of lines, on boards whose rows are nested
// (Ferrers boards), which are counted in a few steps.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "fixed.h"
#include "simple_counts.h"

namespace {

using Poly = std::vector<Tally>;  // counts by number of pieces

bool addInto(Tally& into, Tally what) {
  return !__builtin_add_overflow(into, what, &into);
}

std::optional<Tally> productOf(std::initializer_list<Tally> factors) {
  Tally result = 1;
  for (const Tally factor : factors) {
    if (__builtin_mul_overflow(result, factor, &result)) {
      return std::nullopt;
    }
  }
  return result;
}

std::optional<Poly> times(const Poly& a, const Poly& b) {
  Poly c(a.size() + b.size() - 1);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      const std::optional<Tally> both = productOf({a[i], b[j]});
      if (!both || !addInto(c[i + j], *both)) {
        return std::nullopt;
      }
    }
  }
  return c;
}

// The counts of `pieces` times as many pieces.
Poly spread(const Poly& a, int pieces) {
  Poly b((a.size() - 1) * static_cast<std::size_t>(pieces) + 1);
  for (std::size_t k = 0; k < a.size(); ++k) {
    b[k * static_cast<std::size_t>(pieces)] = a[k];
  }
  return b;
}

Poly trimmed(Poly a) {
  while (a.size() > 1 && a.back() == 0) {
    a.pop_back();
  }
  return a;
}

Tally choose(int n, int k) {
  Tally c = 1;
  for (int i = 0; i < k; ++i) {
    c = c * static_cast<Tally>(n - i) / static_cast<Tally>(i + 1);  // n <= 31 here
  }
  return c;
}

// Rooks on a Ferrers board, by number of rooks, each rook counted `weight`
// times: taken from the shortest row, each row holds the columns of the rows
// before it, so the j rooks already placed leave it its length less j.
std::optional<Poly> rooksOnFerrers(std::vector<int> lengths, Tally weight) {
  std::sort(lengths.begin(), lengths.end());
  Poly ways = {1};
  for (const int length : lengths) {
    ways.push_back(0);
    for (std::size_t j = ways.size() - 1; j > 0; --j) {
      const int squares = length - static_cast<int>(j - 1);
      if (squares > 0) {
        const std::optional<Tally> more =
            productOf({ways[j - 1], static_cast<Tally>(squares), weight});
        if (!more || !addInto(ways[j], *more)) {
          return std::nullopt;
        }
      }
    }
  }
  return trimmed(ways);
}

// Symmetric rook placements on a symmetric Ferrers board, whose row k (from
// 1) holds columns 1 to lengths[k - 1], the lengths not increasing: that is,
// matchings in the graph joining k and l where l <= lengths[k - 1], with a
// loop at k (a rook on the diagonal, one piece) where k <= lengths[k - 1] and
// `loops`. Each pair of rooks off the diagonal counts `weight` times as
// `pairPieces` pieces. The rows with a loop's place come first and all join
// each other; each later row joins only a prefix of them, so those rows are
// matched first as rooks on a Ferrers board, and the t rows they take leave
// the others free to pair or loop among themselves in any way.
std::optional<Poly> symmetricRooks(const std::vector<int>& lengths, bool loops, Tally weight,
                                   int pairPieces) {
  int p = 0;
  while (p < static_cast<int>(lengths.size()) && lengths[static_cast<std::size_t>(p)] >= p + 1) {
    ++p;
  }
  const std::optional<Poly> outer =
      rooksOnFerrers({lengths.begin() + p, lengths.end()}, 1);  // each at most p long
  if (!outer) {
    return std::nullopt;
  }
  Poly counts(static_cast<std::size_t>(pairPieces * p + p) + 1);
  for (std::size_t t = 0; t < outer->size(); ++t) {
    const int m = p - static_cast<int>(t);
    Tally pairings = 1;  // (2e - 1)!!: the ways to pair 2e rows
    for (int e = 0; 2 * e <= m; ++e) {
      if (e > 0) {
        pairings *= static_cast<Tally>(2 * e - 1);
      }
      Tally power = 1;  // weight^(t + e)
      for (std::size_t k = 0; k < t + static_cast<std::size_t>(e); ++k) {
        power *= weight;  // weight <= 2, t + e <= 31
      }
      for (int f = 0; f <= (loops ? m - 2 * e : 0); ++f) {
        const std::optional<Tally> ways =
            productOf({(*outer)[t], power, choose(m, 2 * e), pairings, choose(m - 2 * e, f)});
        const std::size_t pieces =
            static_cast<std::size_t>(pairPieces) * (t + static_cast<std::size_t>(e)) +
            static_cast<std::size_t>(f);
        if (!ways || !addInto(counts[pieces], *ways)) {
          return std::nullopt;
        }
      }
    }
  }
  return trimmed(counts);
}

// With the board's centre, an orbit of its own on no line of another, or
// without it.
std::optional<Poly> withCentre(const std::optional<Poly>& counts, bool centre) {
  if (!counts || !centre) {
    return counts;
  }
  return times(*counts, {1, 1});
}

std::optional<Poly> bothColours(const std::optional<Poly>& a, const std::optional<Poly>& b) {
  if (!a || !b) {
    return std::nullopt;
  }
  return times(*a, *b);
}

// Bishops by colour, on coordinates i = r - c (the diagonal) and j = r + c -
// (side - 1) (the anti-diagonal): a cell is there where |i| + |j| <= side - 1
// and i + j has the parity of side - 1; its colour is that of r + c, the
// parity of i.
class Bishops {
 public:
  explicit Bishops(int side) : n_(side) {}

  // Every arrangement of one colour: rooks on its diagonals.
  std::optional<Poly> all(int colour) const {
    std::vector<int> lengths;
    for (int i = -(n_ - 1); i <= n_ - 1; ++i) {
      if (parity(i) == colour) {
        lengths.push_back(n_ - std::abs(i));
      }
    }
    return rooksOnFerrers(lengths, 1);
  }

  // The half turn takes (i, j) to (-i, -j): a piece off the middle lines
  // comes with its partner on the diagonal -i and the anti-diagonal -j, so
  // pairs of diagonals {u, -u} are matched to pairs of anti-diagonals {v, -v}
  // (u + v <= side - 1), each match two ways, (u, v) or (u, -v); the centre
  // stands alone.
  std::optional<Poly> halfTurn(int colour) const {
    std::vector<int> lengths;
    for (int u = 1; u <= n_ - 1; ++u) {
      if (parity(u) == colour) {
        lengths.push_back(
            count(1, n_ - 1 - u, [&](int v) { return parity(v + n_ - 1) == colour; }));
      }
    }
    const std::optional<Poly> pairs = rooksOnFerrers(lengths, 2);
    return withCentre(pairs ? std::optional<Poly>(spread(*pairs, 2)) : std::nullopt,
                      colour == 0 && n_ % 2 == 1);
  }

  // On an odd side a mirror keeps the colours and takes (i, j) to (j, i) (or,
  // with j read as -j, the other mirror): symmetric rook placements, the
  // diagonal lines the middle column's cells.
  std::optional<Poly> mirror(int colour) const {
    std::vector<int> lengths;
    for (const int x : byMagnitude(-(n_ - 1), colour)) {
      // cppcheck-suppress useStlAlgorithm ; the loop reads plainer
      lengths.push_back(count(-(n_ - 1), n_ - 1 - std::abs(x), [&](int y) {
        return parity(y) == colour && std::abs(y) <= n_ - 1 - std::abs(x);
      }));
    }
    return symmetricRooks(lengths, true, 1, 2);
  }

  // On an odd side a quarter turn keeps the colours and takes (i, j) to
  // (j, -i): an orbit of four uses the diagonals and anti-diagonals of two
  // magnitudes u != v (u + v <= side - 1) whole, in one of two ways.
  std::optional<Poly> quarterTurn(int colour) const {
    std::vector<int> lengths;
    for (const int u : byMagnitude(1, colour)) {
      // cppcheck-suppress useStlAlgorithm ; the loop reads plainer
      lengths.push_back(count(1, n_ - 1 - u, [&](int v) { return parity(v) == colour; }));
    }
    return withCentre(symmetricRooks(lengths, false, 2, 4), colour == 0);
  }

 private:
  static int parity(int x) { return ((x % 2) + 2) % 2; }

  template <typename Keep>
  static int count(int from, int to, Keep keep) {
    int n = 0;
    for (int x = from; x <= to; ++x) {
      n += keep(x) ? 1 : 0;
    }
    return n;
  }

  // The coordinates from `from` to side - 1 of a colour, by magnitude.
  std::vector<int> byMagnitude(int from, int colour) const {
    std::vector<int> xs;
    for (int x = from; x <= n_ - 1; ++x) {
      if (parity(x) == colour) {
        xs.push_back(x);
      }
    }
    std::stable_sort(xs.begin(), xs.end(), [](int a, int b) { return std::abs(a) < std::abs(b); });
    return xs;
  }

  int n_;
};

}  // namespace

std::optional<std::vector<Tally>> fixedBishops(int side, Symmetry symmetry) {
  const Bishops bishops(side);
  const bool odd = side % 2 == 1;
  switch (symmetry) {
    case Symmetry::Identity: return bothColours(bishops.all(0), bishops.all(1));
    case Symmetry::HalfTurn: return bothColours(bishops.halfTurn(0), bishops.halfTurn(1));
    case Symmetry::MirrorDiagonal:
    case Symmetry::MirrorAntiDiagonal:
      // A piece off the mirror's line shares the other line through it with
      // its image: one piece on the mirror's line at most.
      return Poly{1, static_cast<Tally>(side)};
    case Symmetry::MirrorRows:
    case Symmetry::MirrorColumns:
      if (odd) {
        return bothColours(bishops.mirror(0), bishops.mirror(1));
      }
      // On an even side the mirror swaps the colours: the pieces of one colour
      // are any arrangement, and those of the other their image.
      if (const std::optional<Poly> one = bishops.all(0)) {
        return spread(*one, 2);
      }
      return std::nullopt;
    case Symmetry::QuarterTurn:
    case Symmetry::ThreeQuarterTurn:
      if (odd) {
        return bothColours(bishops.quarterTurn(0), bishops.quarterTurn(1));
      }
      // Swapping the colours, the turn keeps one colour's pieces under the
      // half turn, and makes the other colour's their image.
      if (const std::optional<Poly> one = bishops.halfTurn(0)) {
        return spread(*one, 2);
      }
      return std::nullopt;
  }
  return std::nullopt;
}

namespace {

// Bishops of one colour of a board that is not square, kept by a symmetry
// that keeps the colour, as rooks on the colour's diagonals (d = c - r) and
// anti-diagonals (a = r + c). A symmetry of such a board is its own
// inverse, so an unchanged arrangement is a set of orbits of one cell or
// two, and it either takes diagonals to diagonals (the half turn) or swaps
// them with anti-diagonals (the mirrors).
class RectangleBishops {
 public:
  RectangleBishops(int rows, int columns, Symmetry symmetry, int colour)
      : columns_(columns), images_(cellImages(symmetry, rows, columns)) {
    for (int cell = 0; cell < rows * columns; ++cell) {
      if ((cell / columns + cell % columns) % 2 == colour) {
        cells_.push_back(cell);
      }
    }
    // Lines numbered from 0 among the colour's, a bit each.
    for (const int cell : cells_) {
      diagonalOf_[diagonal(cell)] = 0;
      antiDiagonalOf_[antiDiagonal(cell)] = 0;
    }
    int k = 0;
    for (auto& [line, number] : diagonalOf_) {
      number = k++;
    }
    k = 0;
    for (auto& [line, number] : antiDiagonalOf_) {
      number = k++;
    }
  }

  std::optional<Poly> counts() const {
    const bool splits = std::any_of(cells_.begin(), cells_.end(), [&](int cell) {
      return std::any_of(cells_.begin(), cells_.end(), [&](int other) {
        return diagonal(cell) == diagonal(other) && diagonal(image(cell)) != diagonal(image(other));
      });
    });
    return splits ? byInvolution() : byAntiDiagonals();
  }

 private:
  int diagonal(int cell) const { return cell % columns_ - cell / columns_; }
  int antiDiagonal(int cell) const { return cell / columns_ + cell % columns_; }
  int image(int cell) const { return images_[static_cast<std::size_t>(cell)]; }
  std::uint32_t lineBit(int cell) const {
    return std::uint32_t{1} << diagonalOf_.at(diagonal(cell));
  }

  // Diagonals kept as diagonals: the anti-diagonals go in pairs {a, a'} or
  // stay, and each pair holds one orbit of two cells, one on each, or none;
  // an anti-diagonal that stays holds one cell that stays, or none (two
  // cells on it would attack each other). The counts are kept per set of
  // diagonals in use.
  std::optional<Poly> byAntiDiagonals() const {
    std::map<std::uint32_t, Poly> ways = {{0, Poly{1}}};
    std::vector<bool> done(antiDiagonalOf_.size());
    for (const auto& [line, number] : antiDiagonalOf_) {
      if (done[static_cast<std::size_t>(number)]) {
        continue;
      }
      std::vector<std::pair<std::uint32_t, int>> orbits;  // diagonals taken, pieces
      for (const int cell : cells_) {
        if (antiDiagonal(cell) != line) {
          continue;
        }
        const int other = image(cell);
        done[static_cast<std::size_t>(antiDiagonalOf_.at(antiDiagonal(other)))] = true;
        if (other == cell) {
          orbits.emplace_back(lineBit(cell), 1);
        } else if (antiDiagonal(other) != line && diagonal(other) != diagonal(cell)) {
          orbits.emplace_back(lineBit(cell) | lineBit(other), 2);
        }
      }
      if (!addOrbits(ways, orbits)) {
        return std::nullopt;
      }
    }
    return total(ways);
  }

  // Diagonals swapped with anti-diagonals: an orbit takes the diagonals of
  // its cells and the anti-diagonals that the symmetry makes of them, so
  // that two orbits meet on a line exactly where they share a diagonal. An
  // unchanged arrangement is a set of diagonals paired off, or kept alone by
  // a cell that stays: taken in order, each diagonal not yet in use is left,
  // kept alone, or paired with a later one, the counts kept per set of the
  // later diagonals in use.
  std::optional<Poly> byInvolution() const {
    const std::size_t lines = diagonalOf_.size();
    std::vector<std::vector<std::pair<std::uint32_t, int>>> from(lines);
    for (const int cell : cells_) {
      const int other = image(cell);
      const auto first = static_cast<std::size_t>(diagonalOf_.at(diagonal(cell)));
      if (other == cell) {
        from[first].emplace_back(lineBit(cell), 1);
      } else if (diagonal(other) > diagonal(cell)) {
        from[first].emplace_back(lineBit(cell) | lineBit(other), 2);
      }
    }
    std::map<std::uint32_t, Poly> ways = {{0, Poly{1}}};
    for (std::size_t line = 0; line < lines; ++line) {
      // In use already from an earlier pair, or free for one of its own.
      const std::uint32_t self = std::uint32_t{1} << line;
      std::map<std::uint32_t, Poly> taken;
      for (auto it = ways.begin(); it != ways.end();) {
        if ((it->first & self) != 0) {
          if (!addPoly(taken[it->first & ~self], it->second)) {
            return std::nullopt;
          }
          it = ways.erase(it);
        } else {
          ++it;
        }
      }
      if (!addOrbits(ways, from[line])) {
        return std::nullopt;
      }
      for (auto& [used, byPieces] : ways) {
        if (!addPoly(taken[used & ~self], byPieces)) {
          return std::nullopt;
        }
      }
      ways.swap(taken);
    }
    return total(ways);
  }

  // Each way goes on with no orbit, or with one of `orbits` whose diagonals
  // are free.
  static bool addOrbits(std::map<std::uint32_t, Poly>& ways,
                        const std::vector<std::pair<std::uint32_t, int>>& orbits) {
    std::map<std::uint32_t, Poly> next = ways;
    for (const auto& [used, byPieces] : ways) {
      for (const auto& [lines, pieces] : orbits) {
        if ((used & lines) == 0 && !addPoly(next[used | lines], shifted(byPieces, pieces))) {
          return false;
        }
      }
    }
    ways.swap(next);
    return true;
  }

  static Poly shifted(const Poly& byPieces, int pieces) {
    Poly moved(static_cast<std::size_t>(pieces), 0);
    moved.insert(moved.end(), byPieces.begin(), byPieces.end());
    return moved;
  }

  // Adds `byPieces` into `into`, which grows to hold them.
  static bool addPoly(Poly& into, const Poly& byPieces) {
    into.resize(std::max(into.size(), byPieces.size()));
    for (std::size_t k = 0; k < byPieces.size(); ++k) {
      if (!addInto(into[k], byPieces[k])) {
        return false;
      }
    }
    return true;
  }

  static std::optional<Poly> total(const std::map<std::uint32_t, Poly>& ways) {
    Poly all = {0};
    for (const auto& [used, byPieces] : ways) {
      if (!addPoly(all, byPieces)) {
        return std::nullopt;
      }
    }
    return all;
  }

  int columns_;
  std::vector<int> images_;
  std::vector<int> cells_;
  std::map<int, int> diagonalOf_;
  std::map<int, int> antiDiagonalOf_;
};

}  // namespace

std::optional<std::vector<Tally>> fixedBishopsOnRectangle(int rows, int columns,
                                                          Symmetry symmetry) {
  // A symmetry that swaps the colours keeps any arrangement of one colour
  // with its image on the other.
  const std::vector<int> images = cellImages(symmetry, rows, columns);
  const bool swapsColours = (images[0] / columns + images[0] % columns) % 2 != 0;
  if (swapsColours) {
    if (const std::optional<Poly> one = engine::bishopsOnColour<Tally>(rows, columns, 0)) {
      return spread(*one, 2);
    }
    return std::nullopt;
  }
  return bothColours(RectangleBishops(rows, columns, symmetry, 0).counts(),
                     RectangleBishops(rows, columns, symmetry, 1).counts());
}

std::optional<std::vector<Tally>> fixedCastles(int rows, int columns, Symmetry symmetry) {
  switch (symmetry) {
    case Symmetry::Identity:
      return rooksOnFerrers(std::vector<int>(static_cast<std::size_t>(rows), columns), 1);
    case Symmetry::MirrorRows:
    case Symmetry::MirrorColumns: {
      // A piece off the mirror's line shares a row or a column with its
      // image: one piece on the middle line, where there is one, at most.
      const bool rowsMirrored = symmetry == Symmetry::MirrorRows;
      const int across = rowsMirrored ? rows : columns;
      return across % 2 == 1 ? Poly{1, static_cast<Tally>(rowsMirrored ? columns : rows)} : Poly{1};
    }
    case Symmetry::HalfTurn: {
      // Pairs of rows {r, rows - 1 - r} matched to pairs of columns, each
      // match two ways; the middle row and column hold the centre alone.
      const std::optional<Poly> pairs =
          rooksOnFerrers(std::vector<int>(static_cast<std::size_t>(rows / 2), columns / 2), 2);
      return withCentre(pairs ? std::optional<Poly>(spread(*pairs, 2)) : std::nullopt,
                        rows % 2 == 1 && columns % 2 == 1);
    }
    case Symmetry::QuarterTurn:
    case Symmetry::ThreeQuarterTurn: {
      // An orbit of four takes two pairs of lines {k, side - 1 - k} whole, as
      // rows and as columns, in one of two ways: a matching of the pairs.
      const int pairs = rows / 2;
      return withCentre(
          symmetricRooks(std::vector<int>(static_cast<std::size_t>(pairs), pairs), false, 2, 4),
          rows % 2 == 1);
    }
    case Symmetry::MirrorDiagonal:
    case Symmetry::MirrorAntiDiagonal:
      // Symmetric partial permutations: pairs of rows swapped, and rooks on
      // the mirror's line.
      return symmetricRooks(std::vector<int>(static_cast<std::size_t>(rows), rows), true, 1, 2);
  }
  return std::nullopt;
}
