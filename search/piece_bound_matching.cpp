// The maximum matching of two crossing groupings, as rows and columns cross,
// and the minimum vertex cover made from it (Konig's theorem) that bounds the
// pieces where they cross. Why it never cuts an arrangement: piece_bound.h.
#include <algorithm>
#include <array>
#include <cstdint>

#include "bits.h"
#include "piece_bound.h"

inline namespace NONATTACK_CORE {

namespace {

using Lines = Ahead::Lines;

// Pairs the groups of two crossing groupings through their links, one pair
// at most per group, by augmenting paths, starting from the pairing kept.
class Pairing {
 public:
  explicit Pairing(Ahead& ahead) : ahead_(ahead) {}

  // Searches a path from every unpaired group of A, round after round,
  // until a round finds none: the pairing is then a largest one. The groups
  // that round reached give a set of either side that touches every link,
  // as many as the pairs (Konig): the paired groups of A that no
  // alternating path from an unpaired one reaches, and the groups of B that
  // one does.
  void completeAndCover() {
    for (bool grew = true; grew;) {
      // A group searched from in vain stays so for the rest of a round.
      visited_ = 0;
      reached_ = 0;
      grew = false;
      for (Lines unpaired = ahead_.aliveA & ~ahead_.pairedA; unpaired != 0;
           unpaired &= unpaired - 1) {
        grew = augment(firstGroup(unpaired)) || grew;
      }
    }
    ahead_.coverA = ahead_.pairedA & ~reached_;
    ahead_.coverB = visited_;
  }

 private:
  bool augment(int a) {
    reached_ |= groupBit(a);
    Lines open = 0;
    while ((open = ahead_.linksA[a] & ~visited_) != 0) {
      const int b = firstGroup(open);
      visited_ |= groupBit(b);
      if ((ahead_.pairedB & groupBit(b)) == 0 || augment(ahead_.partnerB[b])) {
        ahead_.pairedA |= groupBit(a);
        ahead_.pairedB |= groupBit(b);
        ahead_.partnerA[a] = static_cast<std::uint8_t>(b);
        ahead_.partnerB[b] = static_cast<std::uint8_t>(a);
        return true;
      }
    }
    return false;
  }

  Ahead& ahead_;
  Lines visited_ = 0;  // groups of B
  Lines reached_ = 0;  // groups of A
};

}  // namespace

// Pairs the two crossing groupings with the fewest groups between them,
// where in some part one of them counts fewest of all groupings: there the
// pairing can only tighten the count.
[[gnu::cold]] void PieceBound::chooseCrossing() {
  std::array<int, Ahead::kMaxParts> fewest{};
  fewest.fill(CELLS + 1);
  for (int part = 0; part < parts_; ++part) {
    for (int k = 0; k < groupings_; ++k) {
      fewest[part] = std::min(fewest[part], groupsIn_[k][part].size());
    }
  }
  int chosen = 2 * CELLS + 1;
  for (int a = 0; a < groupings_; ++a) {
    for (int b = a + 1; b < groupings_; ++b) {
      bool pays = false;
      for (int part = 0; part < parts_; ++part) {
        pays =
            pays || std::min(groupsIn_[a][part].size(), groupsIn_[b][part].size()) == fewest[part];
      }
      bool cross = groupCount_[a] <= Ahead::kMaxLines && groupCount_[b] <= Ahead::kMaxLines &&
                   pays && groupCount_[a] + groupCount_[b] < chosen;
      for (int c = 0; cross && c < CELLS; ++c) {
        for (int d = c + 1; cross && d < CELLS; ++d) {
          cross = group_[a][c] != group_[a][d] || group_[b][c] != group_[b][d];
        }
      }
      if (cross) {
        crossA_ = a;
        crossB_ = b;
        chosen = groupCount_[a] + groupCount_[b];
        crossing_ = true;
      }
    }
  }
  for (int cell = 0; crossing_ && cell < CELLS; ++cell) {
    if (part_[cell] != -1) {
      partA_[part_[cell]] |= groupBit(group_[crossA_][cell]);
      partB_[part_[cell]] |= groupBit(group_[crossB_][cell]);
    }
  }
}

// Completes the pairing kept to a largest one; the set of groups that
// touches every link is then as small as it can be.
void PieceBound::tighten(Ahead& ahead) const {
  if (!crossing_) {
    return;
  }
  Pairing(ahead).completeAndCover();
  for (int part = 0; part < parts_; ++part) {
    // The set holds one group of each pair, and only those (Konig).
    ahead.covering[part] = bitsIn(ahead.pairedA & partA_[part]);
    settle(ahead, part);
  }
}

}  // namespace NONATTACK_CORE
