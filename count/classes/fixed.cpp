/*
 * Counts the arrangements that one symmetry of the board leaves unchanged, by number of pieces,
 * and averages such counts into numbers of classes. A call picks the mask width from the board's
 * cells, builds the board of orbits for the symmetry, and lets one choice of way decide both the
 * memory told beforehand and the count made. Each way's result is brought to one form, with an
 * outcome beside the counts. The averaging stands apart: it takes finished lists, the identity's
 * first and the other symmetries' after it.
 */
#include "fixed.h"

#include <algorithm>
#include <stdexcept>

#include "pieces.h"

namespace {

FixedCounts counted(const std::optional<std::vector<Tally>>& counts, int most) {
  FixedCounts result;
  if (!counts) {
    result.outcome = FixedCounts::Outcome::TooLarge;
    return result;
  }
  result.counts = *counts;
  // Pads with zeros or cuts to the entries 0 to `most`: four counts with `most` 5 become six. A
  // negative `most` still leaves the entry for no pieces.
  result.counts.resize(static_cast<std::size_t>(std::max(0, most)) + 1);
  return result;
}

FixedCounts wide(const std::vector<std::uint64_t>& counts) {
  FixedCounts result;
  result.counts.assign(counts.begin(), counts.end());
  return result;
}

// True where no orbit closes a cell outside its own mask, so that orbits can be chosen
// independently; one orbit that reaches further settles it.
template <int kWords>
bool attacksNothing(const OrbitBoardOf<kWords>& board) {
  for (int orbit = 0; orbit < board.orbits(); ++orbit) {
    if (!masks::within(board.closedBy(orbit), board.maskOf(orbit))) {
      return false;
    }
  }
  return true;
}

// The ways of counting, the cheapest exact one for the piece and the
// symmetry chosen once, for counting and for telling what it would hold.
enum class Way { Castles, Bishops, Unattacked, ByGroups, ByFrontier };

template <int kWords>
Way wayFor(int type, const OrbitBoardOf<kWords>& board) {
  if (type == Castle) {
    return Way::Castles;
  }
  if (type == Bishop) {
    return Way::Bishops;
  }
  // Asked after castles and bishops, whose formulas need no look at the orbits, and before queens,
  // so that even they take the simpler count where nothing is attacked.
  if (attacksNothing(board)) {
    return Way::Unattacked;
  }
  // Queens: a row holds one piece at most.
  return type == Queen ? Way::ByGroups : Way::ByFrontier;
}

template <int kWords>
FixedCounts chosenWay(const AttackTable& table, int type, Symmetry symmetry, int fewest, int most,
                      const Counting& how) {
  const OrbitBoardOf<kWords> board(table, symmetry);
  const Way way = wayFor(type, board);
  if (way != Way::ByGroups && !how.part.first()) {
    // A formula or a sweep has no units of work to share out among the
    // parts of a count in parts: the first part makes all of it.
    FixedCounts none;
    none.counts.resize(static_cast<std::size_t>(std::max(0, most)) + 1);
    return none;
  }
  switch (way) {
    case Way::Castles:
    case Way::Bishops:
      return counted(fixedByFormula(type, table.rows(), table.columns(), symmetry), most);
    case Way::Unattacked: return counted(fixedUnattacked(board, most), most);
    case Way::ByGroups: return wide(fixedByGroups(board, fewest, most, how));
    case Way::ByFrontier: break;
  }
  // Handed on as it comes, since this way reports its own outcome.
  return fixedByFrontier(board, fewest, most, how);
}

}  // namespace

std::uint64_t fixedBytes(const AttackTable& table, int type, Symmetry symmetry, int most) {
  return onMaskWordsFor(table.cells(), [&](auto words) {
    const OrbitBoardOf<words()> board(table, symmetry);
    // Only the frontier's memory is told; the other ways answer 0, which no bound refuses.
    return wayFor(type, board) == Way::ByFrontier ? frontierBytes(board, most) : 0;
  });
}

FixedCounts countFixed(const AttackTable& table, int type, Symmetry symmetry, int fewest, int most,
                       const Counting& how) {
  FixedCounts fixed = onMaskWordsFor(table.cells(), [&](auto words) {
    return chosenWay<words()>(table, type, symmetry, fewest, most, how);
  });
  // The same counts whichever way was taken: none below `fewest`.
  for (std::size_t k = 0; k < fixed.counts.size() && static_cast<int>(k) < fewest; ++k) {
    fixed.counts[k] = 0;
  }
  return fixed;
}

// Burnside's lemma: the classes are the average of the unchanged counts over the whole group. One
// piece on 3x3 has 9 + 1 + 1 + 1 + 4 * 3 = 24 over eight symmetries, so 3 classes.
template <typename Count>
std::optional<std::vector<Count>> classesByBurnside(const std::vector<Count>& identity,
                                                    const std::vector<std::vector<Count>>& fixed) {
  // The identity is not in `fixed`, hence the one more.
  const auto group = static_cast<std::uint32_t>(fixed.size() + 1);
  std::vector<Count> classes(identity.size());
  for (std::size_t k = 0; k < identity.size(); ++k) {
    std::optional<Count> total = identity[k];
    for (const std::vector<Count>& counts : fixed) {
      // A shorter list counts as zeros past its end, and a sum that overflowed stays empty.
      if (total && k < counts.size()) {
        total = sum(*total, counts[k]);
      }
    }
    if (!total) {
      return std::nullopt;
    }
    if (*total % group != 0) {
      throw std::logic_error("the unchanged arrangements do not average to a whole number");
    }
    classes[k] = *total / group;
  }
  // Entries past the identity's would otherwise go unread, so they must be zero.
  for (const std::vector<Count>& counts : fixed) {
    for (std::size_t k = identity.size(); k < counts.size(); ++k) {
      if (counts[k] != Count{}) {
        throw std::logic_error("a symmetry leaves unchanged arrangements of more pieces than fit");
      }
    }
  }
  return classes;
}

template std::optional<std::vector<Tally>> classesByBurnside(
    const std::vector<Tally>& identity, const std::vector<std::vector<Tally>>& fixed);
template std::optional<std::vector<Exact>> classesByBurnside(
    const std::vector<Exact>& identity, const std::vector<std::vector<Exact>>& fixed);
