// Unchanged arrangements of short-reaching pieces counted along a frontier,
// as a broken profile counts a board cell by cell. The orbits are taken one
// at a time; the counts carried are kept per choice of the orbits taken so
// far that an orbit still to come clashes with (the frontier), as
// polynomials in the number of pieces. An orbit's choice matters to no later
// step once its last clashing orbit is taken, and then it leaves the
// frontier. The order of the orbits is the first-cell order of a scan of the
// board by rows or by columns, either way, whichever keeps the frontier
// smallest: a mirror or the half turn folds the board onto half of it, a
// diagonal mirror onto a triangle, a quarter turn onto a wedge.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <numeric>

#include "fixed.h"
#include "independent_sets.h"

namespace {

// The frontier of the pass that bounds the pieces still to come, at most:
// a few thousand states.
constexpr int kBoundFrontier = 12;

// Which orbits clash, found once.
class Clashes {
 public:
  template <int kWords>
  explicit Clashes(const OrbitBoardOf<kWords>& board)
      : n_(board.orbits()), clash_(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_)) {
    for (int a = 0; a < n_; ++a) {
      for (int b = a + 1; b < n_; ++b) {
        if (board.clash(a, b) || board.clash(b, a)) {
          clash_[index(a, b)] = clash_[index(b, a)] = 1;
        }
      }
    }
  }
  int orbits() const { return n_; }
  bool operator()(int a, int b) const { return clash_[index(a, b)] != 0; }

 private:
  std::size_t index(int a, int b) const {
    return static_cast<std::size_t>(a) * static_cast<std::size_t>(n_) + static_cast<std::size_t>(b);
  }
  int n_;
  std::vector<char> clash_;
};

// The order the orbits are taken in, and what leaves the frontier when.
struct Plan {
  std::vector<int> order;
  std::vector<std::vector<int>> leaving;  // after each step
  int widest = 0;                         // orbits on the frontier during a step, at most
  long double cost = 0;                   // the sum of 2 to the frontier's sizes
};

Plan planFor(const Clashes& clashes, std::vector<int> order) {
  const int n = clashes.orbits();
  Plan plan;
  plan.order = std::move(order);
  std::vector<int> at(static_cast<std::size_t>(n));
  for (int t = 0; t < n; ++t) {
    at[static_cast<std::size_t>(plan.order[static_cast<std::size_t>(t)])] = t;
  }
  plan.leaving.resize(static_cast<std::size_t>(n));
  for (int a = 0; a < n; ++a) {
    int last = at[static_cast<std::size_t>(a)];
    for (int b = 0; b < n; ++b) {
      if (clashes(a, b)) {
        last = std::max(last, at[static_cast<std::size_t>(b)]);
      }
    }
    plan.leaving[static_cast<std::size_t>(last)].push_back(a);
  }
  int frontier = 0;
  for (int t = 0; t < n; ++t) {
    plan.widest = std::max(plan.widest, frontier + 1);
    frontier += 1 - static_cast<int>(plan.leaving[static_cast<std::size_t>(t)].size());
    plan.cost += std::ldexp(1.0L, frontier);
  }
  return plan;
}

template <int kWords>
Plan bestPlan(const OrbitBoardOf<kWords>& board, const Clashes& clashes) {
  const int rows = board.rows();
  const int columns = board.columns();
  const int cells = board.cells();
  std::vector<std::vector<int>> ranks(4, std::vector<int>(static_cast<std::size_t>(cells)));
  for (int cell = 0; cell < cells; ++cell) {
    const int byColumns = (cell % columns) * rows + cell / columns;
    const auto k = static_cast<std::size_t>(cell);
    ranks[0][k] = cell;
    ranks[1][k] = cells - 1 - cell;
    ranks[2][k] = byColumns;
    ranks[3][k] = cells - 1 - byColumns;
  }
  Plan best;
  for (std::size_t k = 0; k < ranks.size(); ++k) {
    const int n = board.orbits();
    std::vector<int> first(static_cast<std::size_t>(n), INT_MAX);
    for (int orbit = 0; orbit < n; ++orbit) {
      for (const int cell : board.cellsOf(orbit)) {
        first[static_cast<std::size_t>(orbit)] = std::min(first[static_cast<std::size_t>(orbit)],
                                                          ranks[k][static_cast<std::size_t>(cell)]);
      }
    }
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      return first[static_cast<std::size_t>(a)] < first[static_cast<std::size_t>(b)];
    });
    Plan plan = planFor(clashes, order);
    if (k == 0 || plan.cost < best.cost) {
      best = std::move(plan);
    }
  }
  return best;
}

// A step's ways from the frontier before it to the frontier after: each
// state after is reached from states before, with the new orbit or without.
struct Way {
  std::uint64_t to;
  std::uint32_t from;
  bool taken;
};

class Frontier {
 public:
  // A frontier whose states hold at most `most` pieces, those of orbits of
  // `sizes`: a state past that leads to no count kept.
  Frontier(const Clashes& clashes, const Plan& plan, const std::vector<int>& sizes, int most)
      : clashes_(clashes), plan_(plan), sizes_(sizes), most_(most) {}

  // The ways of step t from `states`, sorted by the state they lead to; the
  // frontier's orbits by bit, `slots`, move on to after the step. The new
  // orbit takes the highest bit, so that the ways without it, in the order
  // of the states before, come before those with it. The orbits that leave
  // are mostly the oldest, the lowest bits, and shifting those out keeps the
  // order; any other is squeezed out of the states, which keeps in order
  // those ways that agree on it, and the two runs are merged.
  void step(int t, const std::vector<std::uint64_t>& states, std::vector<int>& slots,
            std::vector<Way>& ways) const {
    const int orbit = plan_.order[static_cast<std::size_t>(t)];
    std::uint64_t clashing = 0;
    for (std::size_t bit = 0; bit < slots.size(); ++bit) {
      if (clashes_(slots[bit], orbit)) {
        clashing |= std::uint64_t{1} << bit;
      }
    }
    const std::uint64_t mine = std::uint64_t{1} << slots.size();
    slots.push_back(orbit);
    ways.clear();
    for (std::size_t k = 0; k < states.size(); ++k) {
      ways.push_back({states[k], static_cast<std::uint32_t>(k), false});
    }
    const int size = sizes_[static_cast<std::size_t>(orbit)];
    for (std::size_t k = 0; k < states.size(); ++k) {
      if ((states[k] & clashing) == 0 && piecesIn(states[k], slots) + size <= most_) {
        ways.push_back({states[k] | mine, static_cast<std::uint32_t>(k), true});
      }
    }
    // From the highest bit down, so that those below keep their places.
    std::vector<int> gone;
    for (const int leaves : plan_.leaving[static_cast<std::size_t>(t)]) {
      // cppcheck-suppress useStlAlgorithm ; the loop reads plainer
      gone.push_back(
          static_cast<int>(std::find(slots.begin(), slots.end(), leaves) - slots.begin()));
    }
    std::sort(gone.rbegin(), gone.rend());
    const std::size_t lowest = gone.size();
    if (!gone.empty() && gone.front() == static_cast<int>(lowest) - 1) {
      for (Way& way : ways) {
        way.to >>= lowest;
      }
      slots.erase(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(lowest));
      return;
    }
    for (const int bit : gone) {
      slots.erase(slots.begin() + bit);
      const std::uint64_t below = (std::uint64_t{1} << bit) - 1;
      with_.clear();
      merged_.clear();
      std::size_t kept = 0;
      for (const Way& way : ways) {
        const Way squeezed{(way.to & below) | ((way.to >> (bit + 1)) << bit), way.from, way.taken};
        if ((way.to >> bit & 1U) != 0) {
          with_.push_back(squeezed);
        } else {
          ways[kept++] = squeezed;
        }
      }
      ways.resize(kept);
      std::merge(ways.begin(), ways.end(), with_.begin(), with_.end(), std::back_inserter(merged_),
                 [](const Way& a, const Way& b) { return a.to < b.to; });
      ways.swap(merged_);
    }
  }

 private:
  // The pieces on the orbits of a state, as far as they pass nothing: a state
  // holds at most 63 orbits of at most 4 cells.
  int piecesIn(std::uint64_t state, const std::vector<int>& slots) const {
    if (most_ >= 63 * 4) {
      return 0;
    }
    int pieces = 0;
    for (; state != 0; state &= state - 1) {
      pieces +=
          sizes_[static_cast<std::size_t>(slots[static_cast<std::size_t>(__builtin_ctzll(state))])];
    }
    return pieces;
  }

  const Clashes& clashes_;
  const Plan& plan_;
  const std::vector<int>& sizes_;
  int most_;
  mutable std::vector<Way> with_;
  mutable std::vector<Way> merged_;
};

// The states after a step, and where the ways into each begin.
void statesAfter(const std::vector<Way>& ways, std::vector<std::uint64_t>& states,
                 std::vector<std::size_t>& firstWay) {
  states.clear();
  firstWay.clear();
  for (std::size_t w = 0; w < ways.size(); ++w) {
    if (w == 0 || ways[w].to != ways[w - 1].to) {
      states.push_back(ways[w].to);
      firstWay.push_back(w);
    }
  }
  firstWay.push_back(ways.size());
}

// The bytes a step holds: the counts before and after it, and its ways.
std::uint64_t bytesOfStep(std::size_t before, std::size_t after, std::size_t ways, std::size_t kept,
                          std::size_t width) {
  return (before + after) * (kept * width + 2 * sizeof(std::uint64_t)) + 3 * ways * sizeof(Way);
}

// The most bytes a step of the count holds. A step's states are the sets of
// the frontier's orbits of which no two clash and that hold no more than
// `most` pieces, and its ways those of the frontier with the new orbit:
// each counted as such sets are, without making them.
std::uint64_t mostBytesOfAStep(const Clashes& clashes, const Plan& plan,
                               const std::vector<int>& sizes, int most, std::size_t kept,
                               std::size_t width) {
  const auto setsOf = [&](const std::vector<int>& orbits) {
    std::vector<std::uint64_t> joined(orbits.size());
    std::vector<int> weights;
    for (std::size_t a = 0; a < orbits.size(); ++a) {
      weights.push_back(sizes[static_cast<std::size_t>(orbits[a])]);
      for (std::size_t b = 0; b < orbits.size(); ++b) {
        if (a != b && clashes(orbits[a], orbits[b])) {
          joined[a] |= std::uint64_t{1} << b;
        }
      }
    }
    const std::vector<std::uint64_t> byPieces = engine::independentSets(joined, weights, most);
    std::uint64_t all = 0;
    for (const std::uint64_t sets : byPieces) {
      all = __builtin_add_overflow(all, sets, &all) ? ~std::uint64_t{0} : all;
    }
    return static_cast<std::size_t>(all);
  };
  std::uint64_t largest = 0;
  std::vector<int> frontier;
  std::size_t before = 1;
  for (std::size_t t = 0; t < plan.order.size(); ++t) {
    frontier.push_back(plan.order[t]);
    const std::size_t ways = setsOf(frontier);
    for (const int leaves : plan.leaving[t]) {
      frontier.erase(std::find(frontier.begin(), frontier.end(), leaves));
    }
    const std::size_t after = setsOf(frontier);
    const long double bytes =
        (static_cast<long double>(before) + static_cast<long double>(after)) *
            static_cast<long double>(kept * width + 2 * sizeof(std::uint64_t)) +
        3.0L * static_cast<long double>(ways) * sizeof(Way);
    largest =
        bytes >= 0x1p64L ? ~std::uint64_t{0} : std::max(largest, static_cast<std::uint64_t>(bytes));
    before = after;
  }
  return largest;
}

// The most pieces that the orbits after each step can take, or more: found
// as the counts are, with the orbits in the reverse order, the largest in
// place of the sum, and the frontier cut to its newest `widest` orbits. Those
// cut are forgotten: later orbits may then clash with them unseen, which
// can only raise the most.
std::vector<int> mostAfter(const Clashes& clashes, const Plan& plan, const std::vector<int>& sizes,
                           int widest) {
  const int n = clashes.orbits();
  Plan back = planFor(clashes, {plan.order.rbegin(), plan.order.rend()});
  std::vector<int> slots;
  for (std::size_t t = 0; t < back.order.size(); ++t) {
    slots.push_back(back.order[t]);
    for (const int gone : back.leaving[t]) {
      slots.erase(std::find(slots.begin(), slots.end(), gone));
    }
    while (static_cast<int>(slots.size()) > widest) {
      const int oldest = slots.front();
      slots.erase(slots.begin());
      for (std::size_t later = t + 1; later < back.leaving.size(); ++later) {
        std::vector<int>& leaving = back.leaving[later];
        leaving.erase(std::remove(leaving.begin(), leaving.end(), oldest), leaving.end());
      }
      back.leaving[t].push_back(oldest);
    }
  }
  const Frontier frontier(clashes, back, sizes, INT_MAX);
  std::vector<int> most(static_cast<std::size_t>(n));  // most[t]: orbits after step t
  std::vector<std::uint64_t> states = {0};
  std::vector<int> now = {0};
  slots.clear();
  std::vector<Way> ways;
  std::vector<std::uint64_t> after;
  std::vector<std::size_t> firstWay;
  for (int u = 0; u + 1 < n; ++u) {
    frontier.step(u, states, slots, ways);
    statesAfter(ways, after, firstWay);
    const int size = sizes[static_cast<std::size_t>(back.order[static_cast<std::size_t>(u)])];
    std::vector<int> next(after.size());
    for (std::size_t to = 0; to < after.size(); ++to) {
      for (std::size_t w = firstWay[to]; w < firstWay[to + 1]; ++w) {
        next[to] = std::max(next[to], now[ways[w].from] + (ways[w].taken ? size : 0));
      }
    }
    now.swap(next);
    states.swap(after);
    most[static_cast<std::size_t>(n - 2 - u)] = *std::max_element(now.begin(), now.end());
  }
  return most;
}

// Adds `length` counts from `from` to those at `into`, which never meet: a
// loop the compiler may widen.
template <typename Count>
void addInto(Count* __restrict into, const Count* __restrict from, std::size_t length) {
  for (std::size_t k = 0; k < length; ++k) {
    into[k] += from[k];  // NOLINT(*-pointer-arithmetic): the two runs, told apart by __restrict
  }
}

// The counts carried along the plan, as `Count`s, checked for overflow where
// `kChecked`. Counts are kept in units of `unit` pieces, which every orbit's
// size is a multiple of, from `low` units at each step up to `kept` less
// one: below `low`, the orbits left cannot make them up to `fewest` pieces.
template <typename Count, bool kChecked>
FixedCounts carry(const Clashes& clashes, const Plan& plan, const std::vector<int>& sizes,
                  const std::vector<std::size_t>& low, std::size_t kept, int unit,
                  const Counting& how) {
  const Frontier frontier(clashes, plan, sizes, static_cast<int>(kept - 1) * unit);
  const int n = clashes.orbits();
  if (how.watch != nullptr) {
    how.watch->branches = n;
  }
  std::vector<std::uint64_t> states = {0};
  std::vector<Count> now(kept);
  now[0] = 1;
  std::size_t lowNow = 0;
  // Kept from step to step: fresh memory costs page faults.
  std::vector<Count> next;
  std::vector<int> slots;
  std::vector<Way> ways;
  std::vector<std::uint64_t> after;
  std::vector<std::size_t> firstWay;
  std::atomic<bool> overflowed{false};
  for (int t = 0; t < n; ++t) {
    const auto size = static_cast<std::size_t>(
        sizes[static_cast<std::size_t>(plan.order[static_cast<std::size_t>(t)])] / unit);
    frontier.step(t, states, slots, ways);
    statesAfter(ways, after, firstWay);
    const std::size_t lowNext = low[static_cast<std::size_t>(t)];
    const std::size_t widthNow = kept - lowNow;
    const std::size_t widthNext = kept - lowNext;
    next.resize(after.size() * widthNext);
    constexpr std::size_t chunk = 256;
    const std::size_t chunks = (after.size() + chunk - 1) / chunk;
    // Threads pay for themselves on large frontiers only.
    const int jobs = ways.size() * widthNext < (std::size_t{1} << 19) ? 1 : std::max(1, how.jobs);
    shareOut(
        static_cast<long long>(chunks), jobs,
        [&](long long c, int /*thread*/) {
          const std::size_t end = std::min(after.size(), (static_cast<std::size_t>(c) + 1) * chunk);
          bool fits = true;
          for (std::size_t to = static_cast<std::size_t>(c) * chunk; to < end; ++to) {
            const std::size_t into = to * widthNext;
            std::fill(next.begin() + static_cast<std::ptrdiff_t>(into),
                      next.begin() + static_cast<std::ptrdiff_t>(into + widthNext), Count{0});
            for (std::size_t w = firstWay[to]; w < firstWay[to + 1]; ++w) {
              // The count of k units after the step is that of k - shift
              // before it.
              const std::size_t shift = ways[w].taken ? size : 0;
              const std::size_t first = std::max(lowNext, lowNow + shift);
              if (first >= kept) {
                continue;
              }
              const std::size_t from = ways[w].from * widthNow + first - shift - lowNow;
              const std::size_t sum = into + first - lowNext;
              const std::size_t length = kept - first;
              if constexpr (kChecked) {
                for (std::size_t k = 0; k < length; ++k) {
                  fits =
                      !__builtin_add_overflow(next[sum + k], now[from + k], &next[sum + k]) && fits;
                }
              } else {
                addInto(&next[sum], &now[from], length);
              }
            }
          }
          if (!fits) {
            overflowed = true;
          }
        },
        how.meanwhile);
    // States whose counts all fell below the window, or past `most`, lead
    // nowhere.
    std::size_t live = 0;
    for (std::size_t k = 0; k < after.size(); ++k) {
      const auto counts = next.begin() + static_cast<std::ptrdiff_t>(k * widthNext);
      const auto end = counts + static_cast<std::ptrdiff_t>(widthNext);
      if (std::any_of(counts, end, [](Count c) { return c != 0; })) {
        std::copy(counts, end, next.begin() + static_cast<std::ptrdiff_t>(live * widthNext));
        after[live++] = after[k];
      }
    }
    after.resize(live);
    next.resize(live * widthNext);
    now.swap(next);
    states.swap(after);
    lowNow = lowNext;
    if (how.watch != nullptr) {
      ++how.watch->done;
    }
  }
  FixedCounts result;
  if (overflowed) {
    result.outcome = FixedCounts::Outcome::TooLarge;
    return result;
  }
  // Every orbit has left: one state, the empty frontier, or none where no
  // arrangement reaches `fewest` pieces.
  for (std::size_t k = lowNow; k < kept && !states.empty(); ++k) {
    result.counts.resize(k * static_cast<std::size_t>(unit) + 1);
    result.counts.back() = now[k - lowNow];
  }
  return result;
}

// What a count along the frontier is made of: the orbits' clashes, the
// order it takes them in, their sizes, and the counts it keeps per state:
// by multiples of the orbits' greatest common size, in 64 bits where they
// provably fit (a count is at most the number of sets of orbits: under 2^64
// for fewer than 64 orbits, under 2^128 for fewer than 128, checked past).
struct Shape {
  template <int kWords>
  explicit Shape(const OrbitBoardOf<kWords>& board, int most)
      : clashes(board), plan(bestPlan(board, clashes)), n(board.orbits()) {
    sizes.resize(static_cast<std::size_t>(n));
    for (int orbit = 0; orbit < n; ++orbit) {
      sizes[static_cast<std::size_t>(orbit)] = board.sizeOf(orbit);
      unit = std::gcd(unit, board.sizeOf(orbit));
    }
    unit = std::max(unit, 1);
    kept = static_cast<std::size_t>(most / unit) + 1;
    width = n < 64 ? sizeof(std::uint64_t) : sizeof(Tally);
  }

  // The most memory the count would hold, told without making a state:
  // at once where even the widest frontier's every set of orbits is few.
  std::uint64_t bytes(int most) const {
    if (plan.widest > 63) {
      return kMemoryUntold;  // past what a state holds
    }
    const long double mostStates = std::ldexp(1.0L, plan.widest);
    const long double roughly =
        mostStates * static_cast<long double>(bytesOfStep(1, 1, 2, kept, width));
    if (roughly < 0x1p30L) {
      return static_cast<std::uint64_t>(roughly);
    }
    return mostBytesOfAStep(clashes, plan, sizes, most, kept, width);
  }

  Clashes clashes;
  Plan plan;
  int n;
  std::vector<int> sizes;
  int unit = 0;
  std::size_t kept = 0;
  std::size_t width = 0;
};

}  // namespace

template <int kWords>
int frontierWidth(const OrbitBoardOf<kWords>& board) {
  return bestPlan(board, Clashes(board)).widest;
}

template <int kWords>
std::uint64_t frontierBytes(const OrbitBoardOf<kWords>& board, int most) {
  most = std::max(0, most);
  return Shape(board, most).bytes(most);
}

template <int kWords>
FixedCounts fixedByFrontier(const OrbitBoardOf<kWords>& board, int fewest, int most,
                            const Counting& how) {
  most = std::max(0, most);
  const Shape shape(board, most);
  FixedCounts result;
  const std::uint64_t bytes = shape.bytes(most);
  if (bytes > how.memory) {
    result.outcome = FixedCounts::Outcome::TooMuchMemory;
    result.bytesNeeded = bytes == kMemoryUntold ? 0 : bytes;
    return result;
  }
  const Clashes& clashes = shape.clashes;
  const Plan& plan = shape.plan;
  const std::vector<int>& sizes = shape.sizes;
  const int n = shape.n;
  const int unit = shape.unit;
  const std::size_t kept = shape.kept;
  std::vector<std::size_t> low(static_cast<std::size_t>(n));
  if (fewest > 0 && n > 0) {
    const std::vector<int> left = mostAfter(clashes, plan, sizes, kBoundFrontier);
    for (std::size_t t = 0; t < low.size(); ++t) {
      low[t] = static_cast<std::size_t>(std::max(0, fewest - left[t] + unit - 1) / unit);
      low[t] = std::min(low[t], kept);
    }
  }
  if (n < 64) {
    result = carry<std::uint64_t, false>(clashes, plan, sizes, low, kept, unit, how);
  } else if (n < 128) {
    result = carry<Tally, false>(clashes, plan, sizes, low, kept, unit, how);
  } else {
    result = carry<Tally, true>(clashes, plan, sizes, low, kept, unit, how);
  }
  if (result.outcome == FixedCounts::Outcome::Counted) {
    result.counts.resize(static_cast<std::size_t>(most) + 1);
  }
  return result;
}

template int frontierWidth(const OrbitBoardOf<4>&);
template int frontierWidth(const OrbitBoardOf<8>&);
template int frontierWidth(const OrbitBoardOf<16>&);
template std::uint64_t frontierBytes(const OrbitBoardOf<4>&, int);
template std::uint64_t frontierBytes(const OrbitBoardOf<8>&, int);
template std::uint64_t frontierBytes(const OrbitBoardOf<16>&, int);
template FixedCounts fixedByFrontier(const OrbitBoardOf<4>&, int, int, const Counting&);
template FixedCounts fixedByFrontier(const OrbitBoardOf<8>&, int, int, const Counting&);
template FixedCounts fixedByFrontier(const OrbitBoardOf<16>&, int, int, const Counting&);
