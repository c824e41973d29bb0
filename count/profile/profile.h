#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "attack_table.h"
#include "exact.h"
#include "share_out.h"
#include "tally.h"

// Counts the arrangements of every number of pieces at once along a broken
// profile: the cells are decided one at a time, and a state is what the
// cells decided so far hold of those that a piece on the current cell or a
// later one attacks. It serves pieces whose attacks reach only a few cells
// ahead in the order the cells are taken, as kings' and knights' do; the
// reach is read off the table, never assumed.
class ProfileCount {
 public:
  // The most cells a state may span: a state is a 64-bit code, a bit a cell.
  static constexpr int kWidestProfile = 62;

  explicit ProfileCount(const AttackTable& table);

  // Whether the attacks reach few enough cells ahead for a state to hold.
  bool serves() const { return width_ <= kWidestProfile; }
  // How many cells a state spans, and whether the cells are taken column by
  // column, which is chosen where it makes that span smaller.
  int profileWidth() const { return width_; }
  bool byColumns() const { return byColumns_; }

  // What counting `fewest` to `most` pieces would take: the peak of the
  // memory the count holds, in bytes, and its work, in counts added. Told
  // from the number of states alone, which is counted without making them.
  struct Cost {
    std::uint64_t memory = 0;
    double work = 0;
  };
  Cost cost(int fewest, int most) const;

  struct Unserved {};
  struct OverMemory {
    std::uint64_t memory;  // what the count would have needed, in bytes
  };
  struct Overflow {};  // a count does not fit in a Tally
  // The arrangements of every number of pieces from none to `most`, those
  // below `fewest` left at 0; or why there are none. Nothing is counted
  // where the count would pass the memory `how` allows.
  using Result = std::variant<std::vector<Tally>, Unserved, OverMemory, Overflow>;
  Result counts(int fewest, int most, const Counting& how) const;

  // The arrangements of any number of pieces, the empty board among them,
  // exactly: one count a state rather than one for each number of pieces.
  using Total = std::variant<Exact, Unserved, OverMemory, Overflow>;
  Total total(const Counting& how) const;

 private:
  // What the count needs of a cell in the order taken (and of the end).
  struct Step {
    std::uint64_t kept = 0;      // the cells a state holds, bit w - d for d places back
    std::uint64_t attacked = 0;  // those of them attacked from this cell
    int aheadMost = 0;           // at most the pieces that fit on this cell and later ones
    int behindMost = 0;          // at most those that fit on earlier cells a state lets go
  };
  struct Plan;
  template <typename Count, bool kChecked>
  struct Counter;

  Plan plan(int fewest, int most, bool together) const;
  std::vector<std::uint64_t> stateSizes(int p, int most) const;
  std::uint64_t attackedFrom(int p, int bit) const;
  template <typename Emit>
  // cppcheck-suppress unusedPrivateFunction ; the counter's steps call it
  void eachState(int p, int fewestPieces, int mostPieces, Emit&& emit) const;

  int cells_ = 0;
  int width_ = 0;
  bool byColumns_ = false;
  // For each cell in the order taken, the later cells it and they attack
  // (either way), bit d - 1 for the cell d places on.
  std::vector<std::uint64_t> ahead_;
  std::vector<Step> steps_;  // for each cell in order and the end
  double setsBits_ = 0;      // the bits of a bound on the arrangements of any number
};
