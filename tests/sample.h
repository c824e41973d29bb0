#pragma once

#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <vector>

// Whether the suite takes a sample of its longest sweeps of whole runs:
// NONATTACK_SAMPLE is set by the builds of the tested boards alone (the
// clang build, and those under the sanitizers, whose programs run many
// times slower), and there a sample still reaches every piece, mode and
// shape of board. The release build of every board runs every case.
inline bool sampled() {
  const char* chosen = std::getenv("NONATTACK_SAMPLE");
  return chosen != nullptr && !std::string_view(chosen).empty() && std::string_view(chosen) != "0";
}

// Every case of `all`, or where the suite takes a sample, every `step`-th of
// them from the first. A step prime to the length of a cycle of the cases
// (five pieces) reaches every place of the cycle.
template <typename Case>
std::vector<Case> sampleOf(const std::vector<Case>& all, std::size_t step) {
  if (!sampled()) {
    return all;
  }
  std::vector<Case> some;
  for (std::size_t k = 0; k < all.size(); k += step) {
    some.push_back(all[k]);
  }
  return some;
}
