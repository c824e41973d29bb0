// Which way each count is made: the cheapest exact one for the piece and
// the board.
#include <algorithm>
#include <numeric>
#include <variant>

#include "engine.h"
#include "fixed.h"
#include "pieces.h"
#include "profile.h"
#include "queens.h"
#include "row_transfer.h"
#include "simple_counts.h"

namespace engine {
namespace {

// The counts of a way that has no units of work to share out among the
// parts of a count in parts, a formula's or a sweep's: the first part makes
// all of them (nothing here, for it to go on), and the others none, from
// none to `most` pieces.
std::optional<Counted<std::vector<Tally>>> noneOutsideTheFirstPart(int most, const Counting& how) {
  if (how.part.first()) {
    return std::nullopt;
  }
  return Counted<std::vector<Tally>>(std::vector<Tally>(static_cast<std::size_t>(most) + 1));
}

// The counts for every number of pieces up to `most`, those below `fewest`
// left out, where one way gives them all at once more cheaply than walking
// the arrangements of one number; nothing where no way does.
std::optional<Counted<std::vector<Tally>>> everyAtOnce(const AttackTable& attacks, int type,
                                                       int fewest, int most, const Counting& how) {
  if (type == Bishop || type == Castle) {
    if (auto none = noneOutsideTheFirstPart(most, how)) {
      return none;
    }
    return type == Bishop ? bishopsByColour<Tally>(attacks.rows(), attacks.columns())
                          : castlesByFormula<Tally>(attacks.rows(), attacks.columns());
  }
  if (type == King || type == Knight) {
    // Row by row where its states are few, for one number of pieces: there
    // its spans of counts prune more than the profile's; along the broken
    // profile otherwise, which keeps far fewer states on large boards.
    if (fewest == most) {
      const RowTransfer transfer(attacks);
      if (transfer.serves(most)) {
        if (auto none = noneOutsideTheFirstPart(most, how)) {
          return none;
        }
        return Counted<std::vector<Tally>>(transfer.counts(fewest, most, how));
      }
    }
    const ProfileCount profile(attacks);
    if (!profile.serves()) {
      return std::nullopt;
    }
    if (auto none = noneOutsideTheFirstPart(most, how)) {
      return none;
    }
    ProfileCount::Result result = profile.counts(fewest, most, how);
    if (auto* counts = std::get_if<std::vector<Tally>>(&result)) {
      return Counted<std::vector<Tally>>(std::move(*counts));
    }
    Counted<std::vector<Tally>> refused;
    if (const auto* over = std::get_if<ProfileCount::OverMemory>(&result)) {
      refused.memoryNeeded = over->memory;
      refused.memoryAllowed = how.memory;
    }
    return refused;
  }
  return std::nullopt;
}

// Whether the arrangements of fewer than `pieces` pieces, which are what a
// walk cell by cell visits, are few enough to walk at once: then nothing
// pays for making another way ready.
bool quickToWalk(int cells, int pieces) {
  long double sets = 0;
  long double ofSize = 1;  // C(cells, k)
  for (int k = 0; k < pieces; ++k) {
    sets += ofSize;
    ofSize = ofSize * static_cast<long double>(cells - k) / static_cast<long double>(k + 1);
  }
  return sets <= 0x1p22L;
}

}  // namespace

Counted<Tally> countArrangements(const AttackTable& attacks, int type, int pieces,
                                 const Counting& how) {
  if (pieces < 1 || pieces > attacks.cells()) {
    return 0;
  }
  if (type == Queen) {
    return queens::count(attacks, pieces, how);
  }
  if (quickToWalk(attacks.cells(), pieces) && type != Bishop && type != Castle) {
    return countByCells(attacks, pieces, how);
  }
  if (const auto every = everyAtOnce(attacks, type, pieces, pieces, how)) {
    Counted<Tally> count;
    if (*every) {
      count = pieces < static_cast<int>((*every)->size()) ? (**every)[pieces] : 0;
    }
    count.memoryNeeded = every->memoryNeeded;
    count.memoryAllowed = every->memoryAllowed;
    return count;
  }
  return countByCells(attacks, pieces, how);
}

Counted<std::vector<Tally>> countEvery(const AttackTable& attacks, int type,
                                       const std::function<int()>& mostThatFit,
                                       const Counting& how) {
  if (type == Queen) {
    Counted<std::vector<Tally>> every = queens::every(attacks, how);
    if (every && how.part.of > 1) {
      every->resize(static_cast<std::size_t>(mostThatFit()) + 1);  // as long as the others
    }
    return every;
  }
  const int most = mostThatFit();
  if (auto every = everyAtOnce(attacks, type, 0, most, how)) {
    if (*every) {
      (*every)->resize(static_cast<std::size_t>(most) + 1);
    }
    return *every;
  }
  if (type == King || type == Knight) {
    // Too far apart in the order of the cells for a profile's state to
    // hold what they reach (knights on 31 rows and columns and more): its
    // states alone would pass any memory, and a walk over every set would
    // never end.
    Counted<std::vector<Tally>> refused;
    refused.memoryNeeded = kMemoryUntold;
    refused.memoryAllowed = how.memory;
    return refused;
  }
  std::optional<std::vector<Tally>> every = everyByCells(attacks, how);
  if (every) {
    every->resize(static_cast<std::size_t>(most) + 1);
  }
  return every;
}

Counted<Exact> countTotal(const AttackTable& attacks, int type,
                          const std::function<int()>& mostThatFit, const Counting& how) {
  const auto summed = [](const auto& counts) {
    return std::accumulate(
        counts.begin(), counts.end(), Exact(),
        [](const Exact& before, const auto& count) { return before + Exact(count); });
  };
  if (type == Bishop || type == Castle || type == King || type == Knight) {
    if (!how.part.first()) {
      return Exact();  // a formula or a sweep, which the first part makes whole
    }
  }
  if (type == Bishop || type == Castle) {
    const auto counts = type == Bishop ? bishopsByColour<Exact>(attacks.rows(), attacks.columns())
                                       : castlesByFormula<Exact>(attacks.rows(), attacks.columns());
    if (counts) {
      return summed(*counts);
    }
  }
  if (type == King || type == Knight) {
    const ProfileCount profile(attacks);
    const ProfileCount::Total total = profile.total(how);
    if (const auto* found = std::get_if<Exact>(&total)) {
      return *found;
    }
    Counted<Exact> refused;
    if (const auto* over = std::get_if<ProfileCount::OverMemory>(&total)) {
      refused.memoryNeeded = over->memory;
      refused.memoryAllowed = how.memory;
    } else if (std::holds_alternative<ProfileCount::Unserved>(total)) {
      refused.memoryNeeded = kMemoryUntold;  // as for the counts of every number
      refused.memoryAllowed = how.memory;
    }
    return refused;
  }
  const Counted<std::vector<Tally>> every = countEvery(attacks, type, mostThatFit, how);
  Counted<Exact> total;
  if (every) {
    total = summed(*every);
  }
  total.memoryNeeded = every.memoryNeeded;
  total.memoryAllowed = every.memoryAllowed;
  return total;
}

Counted<std::vector<std::vector<Tally>>> countUnchanged(const AttackTable& attacks, int type,
                                                        int fewest, int most, const Counting& how) {
  std::vector<Symmetry> symmetries = symmetriesOf(attacks.rows(), attacks.columns());
  symmetries.erase(symmetries.begin());  // the identity's are all the arrangements
  // What each would hold is told first: where one needs more than the
  // memory allows, none is counted.
  std::uint64_t largest = 1;
  for (const Symmetry symmetry : symmetries) {
    largest = std::max(largest, fixedBytes(attacks, type, symmetry, most));
  }
  if (largest > how.memory) {
    Counted<std::vector<std::vector<Tally>>> refused;
    refused.memoryNeeded = largest;
    refused.memoryAllowed = how.memory;
    return refused;
  }
  // Most of these counts take a fraction of a millisecond, far less than
  // starting threads for each: the symmetries are shared among the threads
  // instead, each counted on one, on as many as the memory holds.
  const int jobs = static_cast<int>(
      std::clamp<std::uint64_t>(std::min<std::uint64_t>(how.memory / largest, symmetries.size()), 1,
                                static_cast<std::uint64_t>(std::max(1, how.jobs))));
  std::vector<FixedCounts> fixed(symmetries.size());
  if (how.watch != nullptr) {
    how.watch->branches = static_cast<long long>(symmetries.size());
    how.watch->done = 0;
  }
  Counting each;
  each.memory = how.memory / static_cast<std::uint64_t>(jobs);
  each.part = how.part;
  shareOut(
      static_cast<long long>(symmetries.size()), jobs,
      [&](long long k, int /*thread*/) {
        const auto at = static_cast<std::size_t>(k);
        fixed[at] = countFixed(attacks, type, symmetries[at], fewest, most, each);
        if (how.watch != nullptr) {
          ++how.watch->done;
        }
      },
      how.meanwhile);
  std::vector<std::vector<Tally>> counts;
  for (FixedCounts& symmetry : fixed) {
    if (symmetry.outcome != FixedCounts::Outcome::Counted) {
      Counted<std::vector<std::vector<Tally>>> refused;
      if (symmetry.outcome == FixedCounts::Outcome::TooMuchMemory) {
        // Past the bound by an amount too large to tell, where it is not told.
        refused.memoryNeeded = symmetry.bytesNeeded > 0 ? symmetry.bytesNeeded : kMemoryUntold;
        refused.memoryAllowed = each.memory;
      }
      return refused;
    }
    symmetry.counts.resize(static_cast<std::size_t>(std::max(0, most)) + 1);
    counts.push_back(std::move(symmetry.counts));
  }
  return counts;
}

Counted<std::vector<Tally>> classesOf(const std::vector<Tally>& all,
                                      std::vector<std::vector<Tally>> unchanged) {
  for (std::vector<Tally>& counts : unchanged) {
    counts.resize(all.size());
  }
  return classesByBurnside(all, unchanged);
}

}  // namespace engine
