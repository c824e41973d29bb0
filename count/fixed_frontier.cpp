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

#include "fixed.h"

namespace {

// The order the orbits are taken in, and what leaves the frontier when.
struct Plan {
  std::vector<int> order;
  std::vector<std::vector<int>> leaving;  // after each step
  int widest = 0;                         // orbits on the frontier during a step, at most
  long double cost = 0;                   // the sum of 2 to the frontier's sizes
};

Plan planFor(const OrbitBoard& board, const std::vector<int>& rank) {
  const int n = board.orbits();
  std::vector<int> first(static_cast<std::size_t>(n), INT_MAX);
  for (int orbit = 0; orbit < n; ++orbit) {
    for (const int cell : board.cellsOf(orbit)) {
      first[static_cast<std::size_t>(orbit)] =
          std::min(first[static_cast<std::size_t>(orbit)], rank[static_cast<std::size_t>(cell)]);
    }
  }
  Plan plan;
  plan.order.resize(static_cast<std::size_t>(n));
  for (int orbit = 0; orbit < n; ++orbit) {
    plan.order[static_cast<std::size_t>(orbit)] = orbit;
  }
  std::sort(plan.order.begin(), plan.order.end(), [&](int a, int b) {
    return first[static_cast<std::size_t>(a)] < first[static_cast<std::size_t>(b)];
  });
  std::vector<int> at(static_cast<std::size_t>(n));
  for (int t = 0; t < n; ++t) {
    at[static_cast<std::size_t>(plan.order[static_cast<std::size_t>(t)])] = t;
  }
  plan.leaving.resize(static_cast<std::size_t>(n));
  for (int a = 0; a < n; ++a) {
    int last = at[static_cast<std::size_t>(a)];
    for (int b = 0; b < n; ++b) {
      if (b != a && board.clash(a, b)) {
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

Plan bestPlan(const OrbitBoard& board) {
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
  Plan best = planFor(board, ranks[0]);
  for (std::size_t k = 1; k < ranks.size(); ++k) {
    Plan plan = planFor(board, ranks[k]);
    if (plan.cost < best.cost) {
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

  bool operator<(const Way& other) const {
    return to != other.to ? to < other.to : (from != other.from ? from < other.from : taken);
  }
};

class Frontier {
 public:
  Frontier(const OrbitBoard& board, const Plan& plan) : board_(board), plan_(plan) {}

  // The ways of step t from `states`, sorted by the state they lead to; the
  // frontier's orbits by bit, `slots`, move on to after the step.
  std::vector<Way> step(int t, const std::vector<std::uint64_t>& states,
                        std::vector<int>& slots) const {
    const int orbit = plan_.order[static_cast<std::size_t>(t)];
    std::uint64_t clashes = 0;
    for (std::size_t bit = 0; bit < slots.size(); ++bit) {
      if (board_.clash(slots[bit], orbit)) {
        clashes |= std::uint64_t{1} << bit;
      }
    }
    const std::uint64_t mine = std::uint64_t{1} << slots.size();
    slots.push_back(orbit);
    // The bits that leave, from the highest, so that those below keep their
    // places as each is squeezed out.
    std::vector<int> gone;
    for (const int leaves : plan_.leaving[static_cast<std::size_t>(t)]) {
      gone.push_back(static_cast<int>(std::find(slots.begin(), slots.end(), leaves) - slots.begin()));
    }
    std::sort(gone.rbegin(), gone.rend());
    for (const int bit : gone) {
      slots.erase(slots.begin() + bit);
    }
    const auto squeeze = [&](std::uint64_t state) {
      for (const int bit : gone) {
        const std::uint64_t below = (std::uint64_t{1} << bit) - 1;
        state = (state & below) | ((state >> (bit + 1)) << bit);
      }
      return state;
    };
    std::vector<Way> ways;
    ways.reserve(states.size() * 2);
    for (std::size_t k = 0; k < states.size(); ++k) {
      const auto from = static_cast<std::uint32_t>(k);
      ways.push_back({squeeze(states[k]), from, false});
      if ((states[k] & clashes) == 0) {
        ways.push_back({squeeze(states[k] | mine), from, true});
      }
    }
    std::sort(ways.begin(), ways.end());
    return ways;
  }

 private:
  const OrbitBoard& board_;
  const Plan& plan_;
};

std::vector<std::uint64_t> statesAfter(const std::vector<Way>& ways) {
  std::vector<std::uint64_t> states;
  for (const Way& way : ways) {
    if (states.empty() || states.back() != way.to) {
      states.push_back(way.to);
    }
  }
  return states;
}

// The bytes a step holds: the counts before and after it, and its ways.
std::uint64_t bytesOfStep(std::size_t before, std::size_t after, std::size_t ways,
                          std::size_t kept) {
  return (before + after) * (kept * sizeof(Tally) + sizeof(std::uint64_t)) + ways * sizeof(Way);
}

}  // namespace

FixedCounts fixedByFrontier(const OrbitBoard& board, int most, const Counting& how,
                            std::uint64_t mostBytes) {
  most = std::max(0, most);
  const auto kept = static_cast<std::size_t>(most) + 1;
  const Plan plan = bestPlan(board);
  const int n = board.orbits();
  FixedCounts result;
  if (plan.widest > 63) {
    result.outcome = FixedCounts::Outcome::TooMuchMemory;  // past what a state holds
    return result;
  }
  const Frontier frontier(board, plan);
  // Where the frontier could outgrow the memory, its states are found first,
  // without their counts, to tell.
  const long double mostStates = std::ldexp(1.0L, plan.widest);
  if (mostStates * static_cast<long double>(bytesOfStep(2, 2, 4, kept)) >
      static_cast<long double>(mostBytes)) {
    std::vector<std::uint64_t> states = {0};
    std::vector<int> slots;
    for (int t = 0; t < n; ++t) {
      const std::vector<Way> ways = frontier.step(t, states, slots);
      std::vector<std::uint64_t> after = statesAfter(ways);
      const std::uint64_t bytes = bytesOfStep(states.size(), after.size(), ways.size(), kept);
      if (bytes > mostBytes) {
        result.outcome = FixedCounts::Outcome::TooMuchMemory;
        result.bytesNeeded = bytes;
        return result;
      }
      states.swap(after);
    }
  }
  if (how.watch != nullptr) {
    how.watch->branches = n;
  }
  std::vector<std::uint64_t> states = {0};
  std::vector<Tally> now(kept);
  now[0] = 1;
  std::vector<int> slots;
  std::atomic<bool> overflowed{false};
  for (int t = 0; t < n; ++t) {
    const std::size_t size =
        static_cast<std::size_t>(board.sizeOf(plan.order[static_cast<std::size_t>(t)]));
    const std::vector<Way> ways = frontier.step(t, states, slots);
    std::vector<std::uint64_t> after = statesAfter(ways);
    std::vector<std::size_t> firstWay;  // of each state after, and the end
    for (std::size_t w = 0; w < ways.size(); ++w) {
      if (w == 0 || ways[w].to != ways[w - 1].to) {
        firstWay.push_back(w);
      }
    }
    firstWay.push_back(ways.size());
    std::vector<Tally> next(after.size() * kept);
    constexpr std::size_t chunk = 256;
    const std::size_t chunks = (after.size() + chunk - 1) / chunk;
    // Threads pay for themselves on large frontiers only.
    const int jobs = ways.size() * kept < (std::size_t{1} << 20) ? 1 : std::max(1, how.jobs);
    shareOut(
        static_cast<long long>(chunks), jobs,
        [&](long long c, int /*thread*/) {
          const std::size_t end = std::min(after.size(), (static_cast<std::size_t>(c) + 1) * chunk);
          bool fits = true;
          for (std::size_t to = static_cast<std::size_t>(c) * chunk; to < end; ++to) {
            Tally* into = &next[to * kept];
            for (std::size_t w = firstWay[to]; w < firstWay[to + 1]; ++w) {
              const Tally* from = &now[ways[w].from * kept];
              const std::size_t shift = ways[w].taken ? size : 0;
              for (std::size_t k = shift; k < kept; ++k) {
                fits = !__builtin_add_overflow(into[k], from[k - shift], &into[k]) && fits;
              }
            }
          }
          if (!fits) {
            overflowed = true;
          }
        },
        how.meanwhile);
    now.swap(next);
    states.swap(after);
    if (how.watch != nullptr) {
      ++how.watch->done;
    }
  }
  if (overflowed) {
    result.outcome = FixedCounts::Outcome::TooLarge;
    return result;
  }
  // Every orbit has left: one state, the empty frontier.
  result.counts.assign(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(kept));
  return result;
}
