#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The sets of vertices of a graph of at most 64 vertices of which no two
// are joined (its independent sets), counted by their weight, the sum of
// their vertices' weights, from 0 to `most`, without listing them. The
// vertices are decided one at a time, in an order that keeps few decided
// vertices joined to undecided ones (a path decomposition, found
// greedily), and the counts are kept per choice of those few. Counts past
// 2^64 - 1 stay there: what they size is refused anyway.
//
// `joined[v]` holds the vertices joined to v, a bit each; a vertex is never
// joined to itself.
std::vector<std::uint64_t> independentSets(const std::vector<std::uint64_t>& joined,
                                           const std::vector<int>& weights, int most);

}  // namespace engine
