// Independent sets counted by weight: see independent_sets.h.
#include "independent_sets.h"

#include <algorithm>
#include <map>

#include "bits.h"

namespace engine {
namespace {

std::uint64_t bit(int k) {
  return std::uint64_t{1} << k;
}

std::uint64_t plus(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? ~std::uint64_t{0} : sum;
}

// The decided vertices that an undecided one is still joined to, once
// `decided` are.
std::uint64_t openAmong(const std::vector<std::uint64_t>& joined, std::uint64_t decided) {
  std::uint64_t open = 0;
  for (std::uint64_t rest = decided; rest != 0; rest &= rest - 1) {
    const int v = __builtin_ctzll(rest);
    if ((joined[static_cast<std::size_t>(v)] & ~decided) != 0) {
      open |= bit(v);
    }
  }
  return open;
}

// Each next vertex the one that leaves the fewest decided vertices open,
// the first such in number.
std::vector<int> orderOf(const std::vector<std::uint64_t>& joined) {
  const int n = static_cast<int>(joined.size());
  std::vector<int> order;
  std::uint64_t decided = 0;
  for (int step = 0; step < n; ++step) {
    int best = -1;
    int fewest = 0;
    for (int v = 0; v < n; ++v) {
      if ((decided & bit(v)) == 0) {
        const int open = bitsIn(openAmong(joined, decided | bit(v)));
        if (best < 0 || open < fewest) {
          best = v;
          fewest = open;
        }
      }
    }
    if (best < 0) {
      break;  // every vertex is decided, as the steps are as many
    }
    order.push_back(best);
    decided |= bit(best);
  }
  return order;
}

}  // namespace

std::vector<std::uint64_t> independentSets(const std::vector<std::uint64_t>& joined,
                                           const std::vector<int>& weights, int most) {
  const auto size = static_cast<std::size_t>(std::max(0, most)) + 1;
  // The counts by weight of each choice of the open vertices.
  std::map<std::uint64_t, std::vector<std::uint64_t>> ways;
  ways[0] = std::vector<std::uint64_t>(size);
  ways[0][0] = 1;
  std::uint64_t decided = 0;
  for (const int v : orderOf(joined)) {
    decided |= bit(v);
    const std::uint64_t open = openAmong(joined, decided);
    const auto weight = static_cast<std::size_t>(weights[static_cast<std::size_t>(v)]);
    std::map<std::uint64_t, std::vector<std::uint64_t>> next;
    const auto add = [&](std::uint64_t choice, const std::vector<std::uint64_t>& counts,
                         std::size_t shift) {
      std::vector<std::uint64_t>& into = next[choice & open];
      into.resize(size);
      for (std::size_t k = 0; k + shift < size; ++k) {
        into[k + shift] = plus(into[k + shift], counts[k]);
      }
    };
    for (const auto& [choice, counts] : ways) {
      add(choice, counts, 0);
      if ((choice & joined[static_cast<std::size_t>(v)]) == 0 && weight < size) {
        add(choice | bit(v), counts, weight);
      }
    }
    ways.swap(next);
  }
  std::vector<std::uint64_t> total(size);
  for (const auto& [choice, counts] : ways) {
    for (std::size_t k = 0; k < size; ++k) {
      total[k] = plus(total[k], counts[k]);
    }
  }
  return total;
}

}  // namespace engine
