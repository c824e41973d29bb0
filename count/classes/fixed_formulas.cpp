// Bishops and castles left unchanged by a symmetry, counted without walking
// them, in a Tally or an Exact. Castles are rooks on the board's rows and
// columns; bishops of one colour are rooks on its diagonals and
// anti-diagonals. A symmetry moves those lines onto lines, so the unchanged
// arrangements are the rook placements that keep to the symmetry: matchings
// between pairs of lines, or symmetric ones within one family of lines, on
// boards whose rows are nested (Ferrers boards), which are counted in a few
// steps; on a board that is not square, matchings of the orbits of lines.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "fixed.h"
#include "matchings.h"
#include "pieces.h"
#include "simple_counts.h"

namespace {

template <typename Count>
using Poly = std::vector<Count>;  // counts by number of pieces

template <typename Count>
bool addInto(Count& into, const Count& what) {
  const std::optional<Count> total = sum(into, what);
  if (!total) {
    return false;
  }
  into = *total;
  return true;
}

template <typename Count>
std::optional<Count> productOf(std::initializer_list<Count> factors) {
  Count result{1};
  for (const Count& factor : factors) {
    const std::optional<Count> more = product(result, factor);
    if (!more) {
      return std::nullopt;
    }
    result = *more;
  }
  return result;
}

template <typename Count>
std::optional<Poly<Count>> times(const Poly<Count>& a, const Poly<Count>& b) {
  Poly<Count> c(a.size() + b.size() - 1);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      const std::optional<Count> both = product(a[i], b[j]);
      if (!both || !addInto(c[i + j], *both)) {
        return std::nullopt;
      }
    }
  }
  return c;
}

// The counts of `pieces` times as many pieces.
template <typename Count>
Poly<Count> spread(const Poly<Count>& a, int pieces) {
  Poly<Count> b((a.size() - 1) * static_cast<std::size_t>(pieces) + 1);
  for (std::size_t k = 0; k < a.size(); ++k) {
    b[k * static_cast<std::size_t>(pieces)] = a[k];
  }
  return b;
}

template <typename Count>
Poly<Count> trimmed(Poly<Count> a) {
  while (a.size() > 1 && a.back() == Count{}) {
    a.pop_back();
  }
  return a;
}

Tally choose(int n, int k) {
  Tally c = 1;
  for (int i = 0; i < k; ++i) {
    c = c * static_cast<Tally>(n - i) / static_cast<Tally>(i + 1);  // n <= 32 here
  }
  return c;
}

// Rooks on a Ferrers board, by number of rooks, each rook counted `weight`
// times: taken from the shortest row, each row holds the columns of the rows
// before it, so the j rooks already placed leave it its length less j.
template <typename Count>
std::optional<Poly<Count>> rooksOnFerrers(std::vector<int> lengths, Tally weight) {
  std::sort(lengths.begin(), lengths.end());
  Poly<Count> ways = {Count{1}};
  for (const int length : lengths) {
    ways.emplace_back();
    for (std::size_t j = ways.size() - 1; j > 0; --j) {
      const int squares = length - static_cast<int>(j - 1);
      if (squares > 0) {
        const std::optional<Count> more =
            productOf<Count>({ways[j - 1], Count(static_cast<Tally>(squares) * weight)});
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
template <typename Count>
std::optional<Poly<Count>> symmetricRooks(const std::vector<int>& lengths, bool loops, Tally weight,
                                          int pairPieces) {
  int p = 0;
  while (p < static_cast<int>(lengths.size()) && lengths[static_cast<std::size_t>(p)] >= p + 1) {
    ++p;
  }
  const std::optional<Poly<Count>> outer =
      rooksOnFerrers<Count>({lengths.begin() + p, lengths.end()}, 1);  // each at most p long
  if (!outer) {
    return std::nullopt;
  }
  Poly<Count> counts(static_cast<std::size_t>(pairPieces * p + p) + 1);
  for (std::size_t t = 0; t < outer->size(); ++t) {
    const int m = p - static_cast<int>(t);
    Tally pairings = 1;  // (2e - 1)!!: the ways to pair 2e rows, at most 31!! < 2^58
    for (int e = 0; 2 * e <= m; ++e) {
      if (e > 0) {
        pairings *= static_cast<Tally>(2 * e - 1);
      }
      Tally power = 1;  // weight^(t + e)
      for (std::size_t k = 0; k < t + static_cast<std::size_t>(e); ++k) {
        power *= weight;  // weight <= 2, t + e <= 32
      }
      for (int f = 0; f <= (loops ? m - 2 * e : 0); ++f) {
        const std::optional<Count> ways =
            productOf<Count>({(*outer)[t], Count(power), Count(choose(m, 2 * e)), Count(pairings),
                              Count(choose(m - 2 * e, f))});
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
template <typename Count>
std::optional<Poly<Count>> withCentre(const std::optional<Poly<Count>>& counts, bool centre) {
  if (!counts || !centre) {
    return counts;
  }
  return times(*counts, {Count{1}, Count{1}});
}

template <typename Count>
std::optional<Poly<Count>> bothColours(const std::optional<Poly<Count>>& a,
                                       const std::optional<Poly<Count>>& b) {
  if (!a || !b) {
    return std::nullopt;
  }
  return times(*a, *b);
}

template <typename Count>
std::optional<Poly<Count>> spreadIf(const std::optional<Poly<Count>>& one, int pieces) {
  if (!one) {
    return std::nullopt;
  }
  return spread(*one, pieces);
}

// Bishops by colour, on coordinates i = r - c (the diagonal) and j = r + c -
// (side - 1) (the anti-diagonal): a cell is there where |i| + |j| <= side - 1
// and i + j has the parity of side - 1; its colour is that of r + c, the
// parity of i.
template <typename Count>
class Bishops {
 public:
  explicit Bishops(int side) : n_(side) {}

  // Every arrangement of one colour: rooks on its diagonals.
  std::optional<Poly<Count>> all(int colour) const {
    std::vector<int> lengths;
    for (int i = -(n_ - 1); i <= n_ - 1; ++i) {
      if (parity(i) == colour) {
        lengths.push_back(n_ - std::abs(i));
      }
    }
    return rooksOnFerrers<Count>(lengths, 1);
  }

  // The half turn takes (i, j) to (-i, -j): a piece off the middle lines
  // comes with its partner on the diagonal -i and the anti-diagonal -j, so
  // pairs of diagonals {u, -u} are matched to pairs of anti-diagonals {v, -v}
  // (u + v <= side - 1), each match two ways, (u, v) or (u, -v); the centre
  // stands alone.
  std::optional<Poly<Count>> halfTurn(int colour) const {
    std::vector<int> lengths;
    for (int u = 1; u <= n_ - 1; ++u) {
      if (parity(u) == colour) {
        lengths.push_back(
            count(1, n_ - 1 - u, [&](int v) { return parity(v + n_ - 1) == colour; }));
      }
    }
    return withCentre(spreadIf(rooksOnFerrers<Count>(lengths, 2), 2), colour == 0 && n_ % 2 == 1);
  }

  // On an odd side a mirror keeps the colours and takes (i, j) to (j, i) (or,
  // with j read as -j, the other mirror): symmetric rook placements, the
  // diagonal lines the middle column's cells.
  std::optional<Poly<Count>> mirror(int colour) const {
    std::vector<int> lengths;
    for (const int x : byMagnitude(-(n_ - 1), colour)) {
      // cppcheck-suppress useStlAlgorithm ; the loop reads plainer
      lengths.push_back(count(-(n_ - 1), n_ - 1 - std::abs(x), [&](int y) {
        return parity(y) == colour && std::abs(y) <= n_ - 1 - std::abs(x);
      }));
    }
    return symmetricRooks<Count>(lengths, true, 1, 2);
  }

  // On an odd side a quarter turn keeps the colours and takes (i, j) to
  // (j, -i): an orbit of four uses the diagonals and anti-diagonals of two
  // magnitudes u != v (u + v <= side - 1) whole, in one of two ways.
  std::optional<Poly<Count>> quarterTurn(int colour) const {
    std::vector<int> lengths;
    for (const int u : byMagnitude(1, colour)) {
      // cppcheck-suppress useStlAlgorithm ; the loop reads plainer
      lengths.push_back(count(1, n_ - 1 - u, [&](int v) { return parity(v) == colour; }));
    }
    return withCentre(symmetricRooks<Count>(lengths, false, 2, 4), colour == 0);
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

template <typename Count>
std::optional<std::vector<Count>> fixedBishops(int side, Symmetry symmetry) {
  const Bishops<Count> bishops(side);
  const bool odd = side % 2 == 1;
  switch (symmetry) {
    case Symmetry::Identity: return bothColours(bishops.all(0), bishops.all(1));
    case Symmetry::HalfTurn: return bothColours(bishops.halfTurn(0), bishops.halfTurn(1));
    case Symmetry::MirrorDiagonal:
    case Symmetry::MirrorAntiDiagonal:
      // A piece off the mirror's line shares the other line through it with
      // its image: one piece on the mirror's line at most.
      return Poly<Count>{Count{1}, Count(static_cast<Tally>(side))};
    case Symmetry::MirrorRows:
    case Symmetry::MirrorColumns:
      if (odd) {
        return bothColours(bishops.mirror(0), bishops.mirror(1));
      }
      // On an even side the mirror swaps the colours: the pieces of one colour
      // are any arrangement, and those of the other their image.
      if (const std::optional<Poly<Count>> one = bishops.all(0)) {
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
      if (const std::optional<Poly<Count>> one = bishops.halfTurn(0)) {
        return spread(*one, 2);
      }
      return std::nullopt;
  }
  return std::nullopt;
}

template std::optional<std::vector<Tally>> fixedBishops(int side, Symmetry symmetry);
template std::optional<std::vector<Exact>> fixedBishops(int side, Symmetry symmetry);

namespace {

// Orders to offer the count of a graph's matchings: its vertices as they are
// numbered, and by degree, each after its neighbours not yet taken.
std::vector<std::vector<int>> plainOrders(const engine::PieceGraph& graph) {
  std::vector<int> numbered(static_cast<std::size_t>(graph.vertices()));
  for (int v = 0; v < graph.vertices(); ++v) {
    numbered[static_cast<std::size_t>(v)] = v;
  }
  std::vector<int> byDegree = numbered;
  std::stable_sort(byDegree.begin(), byDegree.end(), [&](int u, int v) {
    return __builtin_popcountll(graph.neighbours(u)) < __builtin_popcountll(graph.neighbours(v));
  });
  std::vector<int> afterNeighbours;
  std::uint64_t taken = 0;
  for (const int v : byDegree) {
    for (std::uint64_t rest = graph.neighbours(v) & ~taken; rest != 0; rest &= rest - 1) {
      afterNeighbours.push_back(__builtin_ctzll(rest));
    }
    taken |= graph.neighbours(v);
    if ((taken >> v & 1U) == 0) {
      afterNeighbours.push_back(v);
      taken |= std::uint64_t{1} << v;
    }
  }
  return {numbered, afterNeighbours};
}

// Bishops of one colour of a board that is not square kept by a symmetry
// that keeps the colour, as matchings of the orbits of the colour's lines
// (d = c - r, a = r + c). A symmetry of such a board is its own inverse, so
// an unchanged arrangement is a set of orbits of one cell or two, on no
// line of each other, and each on no line twice.
template <typename Count>
std::optional<Poly<Count>> keptOnColour(int rows, int columns, Symmetry symmetry, int colour) {
  const std::vector<int> images = cellImages(symmetry, rows, columns);
  const auto diagonal = [&](int cell) { return cell % columns - cell / columns; };
  const auto antiDiagonal = [&](int cell) { return cell / columns + cell % columns; };
  // A mirror takes diagonals to anti-diagonals; the half turn (and the
  // identity) keeps each family.
  const bool swapsFamilies =
      symmetry == Symmetry::MirrorRows || symmetry == Symmetry::MirrorColumns;
  std::map<std::pair<bool, int>, int> vertexOf;  // by family (anti or not) and least line
  const auto vertex = [&](bool anti, int line) {
    return vertexOf.emplace(std::pair{anti, line}, static_cast<int>(vertexOf.size())).first->second;
  };
  std::map<std::pair<int, int>, int> pairs;  // the orbits of two cells joining two vertices
  std::vector<std::pair<int, int>> singles;  // the cells that stay: a loop or an edge
  for (int cell = 0; cell < rows * columns; ++cell) {
    const int image = images[static_cast<std::size_t>(cell)];
    if ((cell / columns + cell % columns) % 2 != colour || image < cell) {
      continue;  // each orbit of the colour once
    }
    if (swapsFamilies) {
      // An orbit takes its cells' diagonals and the anti-diagonals that the
      // mirror makes of them: two orbits meet on a line exactly where they
      // share a diagonal, so an orbit is a pair of diagonals, or one.
      const int u = vertex(false, diagonal(cell));
      if (image == cell) {
        singles.emplace_back(u, u);
      } else if (diagonal(image) != diagonal(cell)) {
        pairs[{u, vertex(false, diagonal(image))}] = 1;
      }
      continue;
    }
    // An orbit takes a pair of diagonals (or one) and a pair of
    // anti-diagonals (or one), in two ways where both are pairs.
    const int u = vertex(false, std::min(diagonal(cell), diagonal(image)));
    const int v = vertex(true, std::min(antiDiagonal(cell), antiDiagonal(image)));
    if (image == cell) {
      singles.emplace_back(u, v);
    } else if (diagonal(image) != diagonal(cell) && antiDiagonal(image) != antiDiagonal(cell)) {
      ++pairs[{u, v}];
    }
  }
  engine::PieceGraph graph(static_cast<int>(vertexOf.size()));
  for (const auto& [ends, orbits] : pairs) {
    graph.join(ends.first, ends.second, orbits, 2);
  }
  for (const auto& [u, v] : singles) {
    graph.join(u, v, 1, 1);
  }
  return engine::matchingsByPieces<Count>(graph, plainOrders(graph));
}

}  // namespace

template <typename Count>
std::optional<std::vector<Count>> fixedBishopsOnRectangle(int rows, int columns,
                                                          Symmetry symmetry) {
  // A symmetry that swaps the colours keeps any arrangement of one colour
  // with its image on the other.
  const std::vector<int> images = cellImages(symmetry, rows, columns);
  const bool swapsColours = (images[0] / columns + images[0] % columns) % 2 != 0;
  if (swapsColours) {
    return spreadIf(engine::bishopsOnColour<Count>(rows, columns, 0), 2);
  }
  return bothColours(keptOnColour<Count>(rows, columns, symmetry, 0),
                     keptOnColour<Count>(rows, columns, symmetry, 1));
}

template std::optional<std::vector<Tally>> fixedBishopsOnRectangle(int rows, int columns,
                                                                   Symmetry symmetry);
template std::optional<std::vector<Exact>> fixedBishopsOnRectangle(int rows, int columns,
                                                                   Symmetry symmetry);

template <typename Count>
std::optional<std::vector<Count>> fixedCastles(int rows, int columns, Symmetry symmetry) {
  switch (symmetry) {
    case Symmetry::Identity:
      return rooksOnFerrers<Count>(std::vector<int>(static_cast<std::size_t>(rows), columns), 1);
    case Symmetry::MirrorRows:
    case Symmetry::MirrorColumns: {
      // A piece off the mirror's line shares a row or a column with its
      // image: one piece on the middle line, where there is one, at most.
      const bool rowsMirrored = symmetry == Symmetry::MirrorRows;
      const int across = rowsMirrored ? rows : columns;
      return across % 2 == 1
                 ? Poly<Count>{Count{1}, Count(static_cast<Tally>(rowsMirrored ? columns : rows))}
                 : Poly<Count>{Count{1}};
    }
    case Symmetry::HalfTurn: {
      // Pairs of rows {r, rows - 1 - r} matched to pairs of columns, each
      // match two ways; the middle row and column hold the centre alone.
      return withCentre(
          spreadIf(rooksOnFerrers<Count>(
                       std::vector<int>(static_cast<std::size_t>(rows / 2), columns / 2), 2),
                   2),
          rows % 2 == 1 && columns % 2 == 1);
    }
    case Symmetry::QuarterTurn:
    case Symmetry::ThreeQuarterTurn: {
      // An orbit of four takes two pairs of lines {k, side - 1 - k} whole, as
      // rows and as columns, in one of two ways: a matching of the pairs.
      const int pairs = rows / 2;
      return withCentre(symmetricRooks<Count>(
                            std::vector<int>(static_cast<std::size_t>(pairs), pairs), false, 2, 4),
                        rows % 2 == 1);
    }
    case Symmetry::MirrorDiagonal:
    case Symmetry::MirrorAntiDiagonal:
      // Symmetric partial permutations: pairs of rows swapped, and rooks on
      // the mirror's line.
      return symmetricRooks<Count>(std::vector<int>(static_cast<std::size_t>(rows), rows), true, 1,
                                   2);
  }
  return std::nullopt;
}

template std::optional<std::vector<Tally>> fixedCastles(int rows, int columns, Symmetry symmetry);
template std::optional<std::vector<Exact>> fixedCastles(int rows, int columns, Symmetry symmetry);

template <typename Count>
std::optional<std::vector<Count>> fixedByFormula(int type, int rows, int columns,
                                                 Symmetry symmetry) {
  if (type == Castle) {
    return fixedCastles<Count>(rows, columns, symmetry);
  }
  return rows == columns ? fixedBishops<Count>(rows, symmetry)
                         : fixedBishopsOnRectangle<Count>(rows, columns, symmetry);
}

template std::optional<std::vector<Tally>> fixedByFormula(int type, int rows, int columns,
                                                          Symmetry symmetry);
template std::optional<std::vector<Exact>> fixedByFormula(int type, int rows, int columns,
                                                          Symmetry symmetry);
