// The counts of arrangements of several kinds of piece and of their classes:
// see mixed.h and unit_walk.h.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "mixed.h"
#include "mixed_board.h"
#include "symmetries.h"
#include "unit_walk.h"

namespace {

using unit_walk::KindOrder;
using unit_walk::UnitWalk;

// The first placements of a count, which the threads take in turn: the
// units taken, by their first cells, in the walk of one symmetry.
constexpr int kDeepest = 4;
struct Path {
  std::array<std::int16_t, kDeepest> units{};
  int length = 0;
  int walk = 0;
};

// Enough paths that the threads share the work evenly and the progress
// line moves in small steps; each path takes a few bytes.
constexpr std::size_t kEnoughPaths = 1024;

template <int kWords>
typename UnitWalk<kWords>::State replay(const UnitWalk<kWords>& walk, const Path& path) {
  typename UnitWalk<kWords>::State state = walk.root();
  for (int k = 0; k < path.length; ++k) {
    typename UnitWalk<kWords>::State next;
    // Every path was made of placements that succeed.
    walk.place(state, path.units[static_cast<std::size_t>(k)], next);
    state = next;
  }
  return state;
}

// The paths of one walk, placement by placement, until there are `enough`
// or the pieces run short. A placement that leaves a later kind no room
// ends no path.
template <int kWords>
std::vector<Path> pathsOf(const UnitWalk<kWords>& walk, int index, std::size_t enough) {
  std::vector<Path> level(1);
  level[0].walk = index;
  for (int depth = 0; depth < kDeepest && level.size() < enough; ++depth) {
    std::vector<Path> deeper;
    for (const Path& path : level) {
      const auto state = replay(walk, path);
      if (walk.finished(state)) {
        deeper.push_back(path);
        continue;
      }
      walk.choices(state).forEach([&](int unit) {
        typename UnitWalk<kWords>::State next;
        if (walk.place(state, unit, next)) {
          Path longer = path;
          longer.units[static_cast<std::size_t>(longer.length++)] = static_cast<std::int16_t>(unit);
          deeper.push_back(longer);
        }
      });
    }
    level = std::move(deeper);
  }
  return level;
}

// The arrangements that the walk over each of `unitsOf` allows, summed:
// each walk's paths shared among the threads of `how`. A path's count is
// held in 64 bits: the walk visits a node for every few hundred
// arrangements at most, so no count that ends in a lifetime passes them.
// `report` says whether the arrangements are those the count is of, for
// the progress line's count of what it found.
template <int kWords>
Counted<Tally> sumOfWalks(const KindTables& tables, const KindOrder& order,
                          const std::vector<std::vector<std::vector<int>>>& unitsOf, bool report,
                          const Counting& how) {
  std::vector<UnitWalk<kWords>> walks;
  std::vector<Path> paths;
  walks.reserve(unitsOf.size());
  for (const auto& units : unitsOf) {
    // cppcheck-suppress useStlAlgorithm ; built in place, as walks hold large tables
    walks.emplace_back(tables, order, units);
  }
  for (std::size_t k = 0; k < walks.size(); ++k) {
    const std::vector<Path> mine =
        pathsOf(walks[k], static_cast<int>(k), kEnoughPaths / walks.size());
    paths.insert(paths.end(), mine.begin(), mine.end());
  }
  if (how.watch != nullptr) {
    how.watch->done = 0;
  }
  const auto total =
      shareBranchesChecked<Tally>(paths, 1, how, [&](const Path& path, std::vector<Tally>& sum) {
        const UnitWalk<kWords>& walk = walks[static_cast<std::size_t>(path.walk)];
        const std::uint64_t found = walk.count(replay(walk, path));
        sum[0] += found;
        return report ? Tally{found} : Tally{0};
      });
  if (!total) {
    return {};
  }
  return (*total)[0];
}

// The single cells of the board, each a unit of its own.
std::vector<std::vector<int>> cellsOf(int cells) {
  std::vector<std::vector<int>> units;
  units.reserve(static_cast<std::size_t>(cells));
  for (int cell = 0; cell < cells; ++cell) {
    units.push_back({cell});
  }
  return units;
}

}  // namespace

namespace {

// The arrangements that the symmetries of the board from the `from`-th on
// (the identity first) leave unchanged, summed. One that a symmetry leaves
// unchanged holds one kind, or none, on the whole of each orbit of its
// cells: the walk over the orbits counts them.
Counted<Tally> unchangedFrom(std::size_t from, const KindTables& tables, const PieceSet& set,
                             const Counting& how) {
  const AttackTable& board = mixed_board::anyTable(tables);
  if (set.total() == 0) {
    // The empty board, which is left as it is: no units of work to share.
    return how.part.first() ? Tally{symmetriesOf(board.rows(), board.columns()).size() - from}
                            : Tally{0};
  }
  if (set.total() > board.cells()) {
    return Tally{0};
  }
  const std::vector<Symmetry> symmetries = symmetriesOf(board.rows(), board.columns());
  std::vector<std::vector<std::vector<int>>> unitsOf;
  std::transform(symmetries.begin() + static_cast<std::ptrdiff_t>(from), symmetries.end(),
                 std::back_inserter(unitsOf), [&](Symmetry symmetry) {
                   return orbitsOf(cellImages(symmetry, board.rows(), board.columns()));
                 });
  const KindOrder order = unit_walk::searchOrder(tables, set);
  return onWordsFor(board.cells(), [&](auto words) {
    return sumOfWalks<words()>(tables, order, unitsOf, false, how);
  });
}

}  // namespace

Counted<Tally> countMixed(const KindTables& tables, const PieceSet& set, const Counting& how) {
  const int cells = mixed_board::anyTable(tables).cells();
  if (set.total() == 0) {
    return how.part.first() ? Tally{1} : Tally{0};  // the empty board, in one part
  }
  if (set.total() > cells) {
    return Tally{0};
  }
  const KindOrder order = unit_walk::searchOrder(tables, set);
  const std::vector<std::vector<std::vector<int>>> unitsOf = {cellsOf(cells)};
  return onWordsFor(
      cells, [&](auto words) { return sumOfWalks<words()>(tables, order, unitsOf, true, how); });
}

Counted<Tally> countMixedUnchanged(const KindTables& tables, const PieceSet& set,
                                   const Counting& how) {
  return unchangedFrom(1, tables, set, how);
}

Counted<Tally> countMixedClasses(const KindTables& tables, const PieceSet& set,
                                 const Counting& how) {
  // By Burnside's lemma, the classes are the mean over the symmetries of
  // the arrangements each leaves unchanged.
  const Counted<Tally> unchanged = unchangedFrom(0, tables, set, how);
  if (!unchanged) {
    return unchanged;
  }
  const AttackTable& board = mixed_board::anyTable(tables);
  const auto group = static_cast<Tally>(symmetriesOf(board.rows(), board.columns()).size());
  if (*unchanged % group != 0) {
    throw std::logic_error(
        "the arrangements left unchanged do not share out evenly among the "
        "symmetries");
  }
  return Tally{*unchanged / group};
}
