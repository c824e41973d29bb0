#include "matchings.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <tuple>
#include <type_traits>

#include "bits.h"

namespace engine {

PieceGraph::PieceGraph(int vertices)
    : vertices_(vertices),
      neighbours_(static_cast<std::size_t>(vertices)),
      twoWays_(static_cast<std::size_t>(vertices)),
      twoPieces_(static_cast<std::size_t>(vertices)) {
  if (vertices < 0 || vertices > kMostVertices) {
    throw std::invalid_argument("a piece graph holds at most 64 vertices");
  }
}

void PieceGraph::join(int u, int v, int ways, int pieces) {
  const auto mark = [](std::uint64_t& bits, int at, bool on) {
    bits = on ? bits | std::uint64_t{1} << at : bits & ~(std::uint64_t{1} << at);
  };
  if (u == v) {
    mark(loops_, v, true);
    mark(twoWaysLoops_, v, ways == 2);
    mark(twoPiecesLoops_, v, pieces == 2);
    return;
  }
  for (const auto& [from, to] : {std::pair{u, v}, std::pair{v, u}}) {
    const auto at = static_cast<std::size_t>(from);
    mark(neighbours_[at], to, true);
    mark(twoWays_[at], to, ways == 2);
    mark(twoPieces_[at], to, pieces == 2);
  }
}

namespace {

// The later vertices that one waiting vertex may still be joined to, and
// how: two waiting vertices with the same are alike for everything later.
struct Future {
  std::uint64_t neighbours;
  std::uint64_t twoWays;
  std::uint64_t twoPieces;

  bool operator<(const Future& other) const {
    return std::tie(neighbours, twoWays, twoPieces) <
           std::tie(other.neighbours, other.twoWays, other.twoPieces);
  }
  bool operator==(const Future& other) const {
    return neighbours == other.neighbours && twoWays == other.twoWays &&
           twoPieces == other.twoPieces;
  }
};

// The classes of waiting vertices between two steps of an order: those
// taken so far with a later neighbour, grouped by their futures.
struct Classes {
  std::vector<Future> futures;
  std::vector<int> capacity;          // the most of each that can wait: members, and later partners
  std::vector<std::uint64_t> stride;  // a state is a number in these mixed radices
  std::vector<int> classOf;           // of each vertex taken, -1 for none
  bool fits = true;                   // whether the radices fit in 64 bits
};

Classes classesAfter(const PieceGraph& graph, std::uint64_t taken) {
  Classes classes;
  const std::uint64_t later = ~taken;
  std::vector<std::pair<Future, int>> members;
  for (std::uint64_t rest = taken; rest != 0; rest &= rest - 1) {
    const int v = __builtin_ctzll(rest);
    const Future future = {graph.neighbours(v) & later, graph.twoWays(v) & later,
                           graph.twoPieces(v) & later};
    if (future.neighbours != 0) {
      members.emplace_back(future, v);
    }
  }
  std::sort(members.begin(), members.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  classes.classOf.assign(static_cast<std::size_t>(graph.vertices()), -1);
  std::uint64_t stride = 1;
  for (std::size_t k = 0; k < members.size(); ++k) {
    if (k == 0 || !(members[k].first == members[k - 1].first)) {
      classes.futures.push_back(members[k].first);
      classes.capacity.push_back(0);
      classes.stride.push_back(stride);
    }
    const std::size_t c = classes.futures.size() - 1;
    classes.classOf[static_cast<std::size_t>(members[k].second)] = static_cast<int>(c);
    classes.capacity[c] =
        std::min(classes.capacity[c] + 1, static_cast<int>(bitsIn(classes.futures[c].neighbours)));
    if (k + 1 == members.size() || !(members[k + 1].first == members[k].first)) {
      const auto radix = static_cast<std::uint64_t>(classes.capacity[c]) + 1;
      if (stride > std::numeric_limits<std::uint64_t>::max() / 4 / radix) {
        classes.fits = false;
      }
      stride *= radix;
    }
  }
  return classes;
}

// One step of an order: the vertex taken, and how the classes before it
// become those after.
struct Step {
  int vertex = 0;
  Classes before;
  Classes after;
  std::vector<int> next;  // each class's after the step, -1 where it has no later partner
  int own = -1;           // the vertex's class after, where it may wait
};

std::vector<Step> stepsAlong(const PieceGraph& graph, const std::vector<int>& order) {
  std::vector<Step> steps(order.size());
  std::uint64_t taken = 0;
  Classes classes = classesAfter(graph, 0);
  for (std::size_t i = 0; i < order.size(); ++i) {
    Step& step = steps[i];
    step.vertex = order[i];
    step.before = std::move(classes);
    taken |= std::uint64_t{1} << step.vertex;
    step.after = classesAfter(graph, taken);
    classes = step.after;
    step.next.assign(step.before.futures.size(), -1);
    for (int v = 0; v < graph.vertices(); ++v) {
      const int c = step.before.classOf[static_cast<std::size_t>(v)];
      if (c >= 0) {
        step.next[static_cast<std::size_t>(c)] = step.after.classOf[static_cast<std::size_t>(v)];
      }
    }
    step.own = step.after.classOf[static_cast<std::size_t>(step.vertex)];
  }
  return steps;
}

bool fitsAll(const std::vector<Step>& steps) {
  return std::all_of(steps.begin(), steps.end(),
                     [](const Step& step) { return step.before.fits && step.after.fits; });
}

// What a step may do with one state: each way on, the state it comes to,
// the pieces it places and the ways it has of doing so. `visit` hears of
// each; states that leave a waiting vertex with no later partner, or more
// waiting in a class than can be joined, come to nothing.
template <typename Visit>
void eachMove(const PieceGraph& graph, const Step& step, std::uint64_t state, Visit visit) {
  const Classes& before = step.before;
  const Classes& after = step.after;
  int counts[PieceGraph::kMostVertices] = {};
  int moved[PieceGraph::kMostVertices] = {};
  int stranded = -1;  // a class whose waiting vertex has no partner but this one
  for (std::size_t c = 0; c < before.futures.size(); ++c) {
    counts[c] = static_cast<int>(state / before.stride[c] %
                                 (static_cast<std::uint64_t>(before.capacity[c]) + 1));
    if (counts[c] == 0) {
      continue;
    }
    const int to = step.next[c];
    if (to < 0) {
      if (stranded >= 0 || counts[c] > 1) {
        return;  // two waiting, one partner
      }
      stranded = static_cast<int>(c);
    } else {
      moved[to] += counts[c];
    }
  }
  int over = 0;  // classes past their capacity
  std::uint64_t base = 0;
  for (std::size_t c = 0; c < after.futures.size(); ++c) {
    over += moved[c] > after.capacity[c] ? 1 : 0;
    base += static_cast<std::uint64_t>(std::min(moved[c], after.capacity[c])) * after.stride[c];
  }
  const int v = step.vertex;
  const std::uint64_t bit = std::uint64_t{1} << v;
  if (stranded < 0 && over == 0) {
    visit(base, 0, 1);  // out
    if (graph.hasLoop(v)) {
      visit(base, graph.loopPieces(v), graph.loopWays(v));
    }
    if (step.own >= 0 && moved[step.own] < after.capacity[static_cast<std::size_t>(step.own)]) {
      visit(base + after.stride[static_cast<std::size_t>(step.own)], 0, 1);  // waits
    }
  }
  // Joined to one of the waiting vertices of a class: its last partner, or
  // any of them where others are left.
  for (std::size_t c = 0; c < before.futures.size(); ++c) {
    const Future& future = before.futures[c];
    if (counts[c] == 0 || (future.neighbours & bit) == 0) {
      continue;
    }
    const int pieces = (future.twoPieces & bit) != 0 ? 2 : 1;
    const int ways = counts[c] * ((future.twoWays & bit) != 0 ? 2 : 1);
    const int to = step.next[c];
    if (to < 0) {
      if (stranded == static_cast<int>(c) && over == 0) {
        visit(base, pieces, ways);
      }
    } else if (stranded < 0) {
      const auto at = static_cast<std::size_t>(to);
      const bool wasOver = moved[at] > after.capacity[at];
      if (over - (wasOver && moved[at] - 1 <= after.capacity[at] ? 1 : 0) == 0) {
        visit(base - (wasOver ? 0 : after.stride[at]), pieces, ways);
      }
    }
  }
}

// Every number of waiting vertices of each class up to its capacity is a
// state that some matching comes to: the states are the numbers below the
// product of the radices.
template <typename Number>
Number statesOf(const Classes& classes) {
  return std::accumulate(
      classes.capacity.begin(), classes.capacity.end(), Number{1},
      [](Number states, int capacity) { return states * static_cast<Number>(capacity + 1); });
}

// The states that counting along `steps` keeps, added up over the steps.
long double statesAlong(const std::vector<Step>& steps) {
  return std::accumulate(steps.begin(), steps.end(), 1.0L, [](long double kept, const Step& step) {
    return kept + statesOf<long double>(step.after);
  });
}

// The order that takes, each time, a vertex that leaves the fewest states
// by the classes' capacities alone.
std::vector<int> greedyOrder(const PieceGraph& graph) {
  std::vector<int> order;
  std::uint64_t taken = 0;
  while (static_cast<int>(order.size()) < graph.vertices()) {
    long double fewest = 0;
    int best = graph.vertices();
    for (int v = 0; v < graph.vertices(); ++v) {
      if ((taken >> v & 1U) != 0) {
        continue;
      }
      const auto states = statesOf<long double>(classesAfter(graph, taken | std::uint64_t{1} << v));
      if (best == graph.vertices() || states < fewest) {
        fewest = states;
        best = v;
      }
    }
    order.push_back(best);
    taken |= std::uint64_t{1} << best;  // best < vertices <= 64: one was left
  }
  return order;
}

bool isOrderOf(const PieceGraph& graph, const std::vector<int>& order) {
  std::uint64_t seen = 0;
  for (const int v : order) {
    if (v < 0 || v >= graph.vertices() || (seen >> v & 1U) != 0) {
      return false;
    }
    seen |= std::uint64_t{1} << v;
  }
  return static_cast<int>(order.size()) == graph.vertices();
}

// The steps of the order, among `orders` and the greedy one, that keeps the
// fewest states.
std::vector<Step> cheapestSteps(const PieceGraph& graph, std::vector<std::vector<int>> orders) {
  orders.push_back(greedyOrder(graph));
  std::vector<Step> cheapest;
  long double fewest = 0;
  for (const std::vector<int>& order : orders) {
    if (!isOrderOf(graph, order)) {
      throw std::invalid_argument("an order takes every vertex once");
    }
    std::vector<Step> steps = stepsAlong(graph, order);
    const long double states = statesAlong(steps);
    if (fitsAll(steps) && (cheapest.empty() || states < fewest)) {
      cheapest = std::move(steps);
      fewest = states;
    }
  }
  if (cheapest.empty()) {
    throw std::length_error("no order keeps a count's states in 64 bits");
  }
  return cheapest;
}

// The most pieces a matching places: each edge's pieces shared between its
// two ends, a loop's all its own.
int mostPieces(const PieceGraph& graph) {
  int halves = 0;
  for (int v = 0; v < graph.vertices(); ++v) {
    int share = graph.neighbours(v) == 0 ? 0 : (graph.twoPieces(v) != 0 ? 2 : 1);
    if (graph.hasLoop(v)) {
      share = std::max(share, 2 * graph.loopPieces(v));
    }
    halves += share;
  }
  return halves / 2;
}

template <typename Count>
bool addTimes(Count& into, const Count& value, int ways) {
  if (value == Count{}) {
    return true;
  }
  const std::optional<Count> more =
      ways == 1 ? std::optional<Count>(value) : product(value, Count(static_cast<Tally>(ways)));
  const std::optional<Count> total = more ? sum(into, *more) : std::nullopt;
  if (!total) {
    return false;
  }
  into = *total;
  return true;
}

template <typename Count>
std::optional<std::vector<Count>> countAlong(const PieceGraph& graph,
                                             const std::vector<Step>& steps) {
  const auto width = static_cast<std::size_t>(mostPieces(graph)) + 1;
  std::vector<Count> ways(width);  // by state, then by pieces
  ways[0] = Count{1};
  std::uint64_t states = 1;
  for (const Step& step : steps) {
    const auto after = statesOf<std::uint64_t>(step.after);  // their counts kept in order
    std::vector<Count> next(after * width);
    for (std::uint64_t state = 0; state < states; ++state) {
      // The pieces from `low` to `high` that the state's matchings place.
      const std::size_t from = state * width;
      std::size_t low = 0;
      std::size_t high = width;
      while (low < high && ways[from + low] == Count{}) {
        ++low;
      }
      while (high > low && ways[from + high - 1] == Count{}) {
        --high;
      }
      bool fits = true;
      eachMove(graph, step, state, [&](std::uint64_t to, int pieces, int times) {
        const std::size_t into = to * width + static_cast<std::size_t>(pieces);
        for (std::size_t k = low; k < high && k + static_cast<std::size_t>(pieces) < width; ++k) {
          fits = addTimes(next[into + k], ways[from + k], times) && fits;
        }
      });
      if (!fits) {
        return std::nullopt;
      }
    }
    ways.swap(next);
    states = after;
  }
  // Every vertex taken: nothing waits, and the one state is 0.
  while (ways.size() > 1 && ways.back() == Count{}) {
    ways.pop_back();
  }
  return ways;
}

}  // namespace

// An Exact is counted in a Tally first where the counts fit, as they do for
// every colour of a board up to 32x32: many times faster.
template <typename Count>
std::optional<std::vector<Count>> matchingsByPieces(const PieceGraph& graph,
                                                    const std::vector<std::vector<int>>& orders) {
  const std::vector<Step> steps = cheapestSteps(graph, orders);
  if constexpr (std::is_same_v<Count, Exact>) {
    if (const std::optional<std::vector<Tally>> counts = countAlong<Tally>(graph, steps)) {
      return std::vector<Exact>(counts->begin(), counts->end());
    }
  }
  return countAlong<Count>(graph, steps);
}

template std::optional<std::vector<Tally>> matchingsByPieces(
    const PieceGraph& graph, const std::vector<std::vector<int>>& orders);
template std::optional<std::vector<Exact>> matchingsByPieces(
    const PieceGraph& graph, const std::vector<std::vector<int>>& orders);

}  // namespace engine
