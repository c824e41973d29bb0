#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "attack_table.h"
#include "exact.h"
#include "orbit_board.h"
#include "share_out.h"
#include "symmetries.h"
#include "tally.h"

// What a count of the arrangements that a symmetry leaves unchanged came to.
struct FixedCounts {
  enum class Outcome {
    Counted,
    TooLarge,       // a count does not fit in a Tally
    TooMuchMemory,  // refused before counting: it would need `bytesNeeded` or more
  };
  Outcome outcome = Outcome::Counted;
  std::vector<Tally> counts;      // by number of pieces, from none to `most`
  std::uint64_t bytesNeeded = 0;  // 0 where the frontier is too wide to tell
};

// The arrangements of every number of pieces from none to `most` that
// `symmetry` leaves unchanged, for the piece of code `type` whose attacks
// `table` holds, counted the cheapest exact way there is for the piece and
// the symmetry. Counts below `fewest` are left at 0.
FixedCounts countFixed(const AttackTable& table, int type, Symmetry symmetry, int fewest, int most,
                       const Counting& how);

// The memory, in bytes, that countFixed() would hold to count up to `most`
// pieces, where that could matter (along a frontier; 0 for the other
// ways), told at once; kMemoryUntold where it cannot count at all.
std::uint64_t fixedBytes(const AttackTable& table, int type, Symmetry symmetry, int most);

// The number of classes of arrangements of each number of pieces, where the
// symmetries of the board make one class: by Burnside's lemma, the mean over
// the symmetries of the arrangements each leaves unchanged. `identity` holds
// the counts of all arrangements, `fixed` those of every other symmetry of
// the board, in a Tally or an Exact. Nothing where a sum does not fit;
// std::logic_error where the mean is not whole, which no true counts give.
template <typename Count = Tally>
std::optional<std::vector<Count>> classesByBurnside(const std::vector<Count>& identity,
                                                    const std::vector<std::vector<Count>>& fixed);

// The ways of counting that countFixed() chooses from, each exact for any
// table unless it says otherwise.

// Each is built for the boards of every core (OrbitBoard, four words) and
// for those past them, of eight and sixteen words.

// Orbit by orbit, every unchanged arrangement one at a time, each orbit
// after the one before: the way every other is held against.
template <int kWords>
std::vector<std::uint64_t> fixedByWalk(const OrbitBoardOf<kWords>& board, int most,
                                       const Counting& how);

// Group by group, where the cells fall into groups that attack within
// themselves (a queen's rows): each group holds one piece or none, which
// bounds what the groups left can take.
template <int kWords>
std::vector<std::uint64_t> fixedByGroups(const OrbitBoardOf<kWords>& board, int fewest, int most,
                                         const Counting& how);

// Along a frontier of orbits, for pieces whose attacks reach a short way
// (kings, knights): the counts carried per choice of the orbits that later
// ones may still attack. Refused before any count is carried where they
// would take more than the memory `how` allows.
template <int kWords>
FixedCounts fixedByFrontier(const OrbitBoardOf<kWords>& board, int fewest, int most,
                            const Counting& how);

// The most orbits the frontier holds at once, in the order it would take.
template <int kWords>
int frontierWidth(const OrbitBoardOf<kWords>& board);

// The most memory, in bytes, that fixedByFrontier() would hold counting up
// to `most` pieces, told at once; kMemoryUntold where a state could not
// hold the frontier.
template <int kWords>
std::uint64_t frontierBytes(const OrbitBoardOf<kWords>& board, int most);

// Orbits that attack nothing: any set of them.
template <int kWords>
std::optional<std::vector<Tally>> fixedUnattacked(const OrbitBoardOf<kWords>& board, int most) {
  most = std::max(0, most);
  // The product over the orbits of (1 + x^size), cut at `most`.
  std::vector<Tally> counts(static_cast<std::size_t>(most) + 1);
  counts[0] = 1;
  for (int orbit = 0; orbit < board.orbits(); ++orbit) {
    const int size = board.sizeOf(orbit);
    for (int k = most; k >= size; --k) {
      if (__builtin_add_overflow(counts[static_cast<std::size_t>(k)],
                                 counts[static_cast<std::size_t>(k - size)],
                                 &counts[static_cast<std::size_t>(k)])) {
        return std::nullopt;
      }
    }
  }
  return counts;
}

// Bishops on a square board and castles on any, by formula, for every number
// of pieces that fit, in a Tally or an Exact; nothing where a count does not
// fit in a Tally.
template <typename Count = Tally>
std::optional<std::vector<Count>> fixedBishops(int side, Symmetry symmetry);
// Bishops on a board that is not square, as matchings of the orbits of
// their lines.
template <typename Count = Tally>
std::optional<std::vector<Count>> fixedBishopsOnRectangle(int rows, int columns, Symmetry symmetry);
template <typename Count = Tally>
std::optional<std::vector<Count>> fixedCastles(int rows, int columns, Symmetry symmetry);

// Of those, the one for bishops (code 4) or castles (code 5) on the board.
template <typename Count = Tally>
std::optional<std::vector<Count>> fixedByFormula(int type, int rows, int columns,
                                                 Symmetry symmetry);
