#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "exact.h"
#include "tally.h"

namespace engine {

// A graph of at most 64 vertices whose edges and loops stand for ways of
// placing pieces: bishops of one colour are rooks, a vertex for each of the
// colour's lines and an edge for each cell joining the two lines through it;
// under a symmetry an edge or a loop is an orbit of cells. An arrangement is
// a matching, each vertex in one edge or loop at most.
class PieceGraph {
 public:
  static constexpr int kMostVertices = 64;

  explicit PieceGraph(int vertices);

  int vertices() const { return vertices_; }

  // One way (or two) of placing one piece (or two) that takes u and v, or v
  // alone where u == v. Joined again, u and v keep the last.
  void join(int u, int v, int ways, int pieces);

  std::uint64_t neighbours(int v) const { return neighbours_[static_cast<std::size_t>(v)]; }
  // Of those, the edges of two ways and those of two pieces.
  std::uint64_t twoWays(int v) const { return twoWays_[static_cast<std::size_t>(v)]; }
  std::uint64_t twoPieces(int v) const { return twoPieces_[static_cast<std::size_t>(v)]; }
  bool hasLoop(int v) const { return (loops_ >> v & 1U) != 0; }
  int loopWays(int v) const { return (twoWaysLoops_ >> v & 1U) != 0 ? 2 : 1; }
  int loopPieces(int v) const { return (twoPiecesLoops_ >> v & 1U) != 0 ? 2 : 1; }

 private:
  int vertices_;
  std::vector<std::uint64_t> neighbours_;
  std::vector<std::uint64_t> twoWays_;
  std::vector<std::uint64_t> twoPieces_;
  std::uint64_t loops_ = 0;
  std::uint64_t twoWaysLoops_ = 0;
  std::uint64_t twoPiecesLoops_ = 0;
};

// The matchings of `graph` by the number of pieces they place, from none
// on, counted vertex by vertex: each vertex stays out, takes its loop, takes
// the edge to an earlier vertex that waits for a partner, or waits for a
// later one. The waiting vertices that later ones join alike are one class,
// whose number alone is kept (as a Ferrers board's rows need no more than
// the number of rooks above them). The order is whichever of `orders` (each
// every vertex once) and one found greedily keeps the fewest states.
// Nothing where a count does not fit in a `Count`.
template <typename Count>
std::optional<std::vector<Count>> matchingsByPieces(const PieceGraph& graph,
                                                    const std::vector<std::vector<int>>& orders);

}  // namespace engine
