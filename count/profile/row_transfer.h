#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "attack_table.h"
#include "share_out.h"
#include "tally.h"

namespace engine {

// Pieces whose attacks reach only a row or two below their own, as kings'
// and knights' do, counted row by row: what a row may take depends only on
// the few rows just above it, so the counts carried from one row to the
// next are kept per content of those rows, for every number of pieces at
// once.
class RowTransfer {
 public:
  using Row = std::uint32_t;  // a bit per column

  explicit RowTransfer(const AttackTable& attacks);

  // Whether counting up to `most` pieces this way pays: where its states
  // and steps are few.
  bool serves(int most) const;

  // The arrangements of every number of pieces from none to `most`, those
  // below `fewest` left at 0; nothing where a count does not fit in a Tally.
  std::optional<std::vector<Tally>> counts(int fewest, int most, const Counting& how) const;

 private:
  Row rowOf(std::uint64_t state, int k) const;
  std::size_t indexOf(std::uint64_t state) const;
  Row freeBelow(std::uint64_t state) const;
  bool fewStates() const;
  bool findStates();
  bool findSteps();
  void findMostOnRows();
  template <typename Count, bool kChecked>
  std::optional<std::vector<Tally>> carryDown(int fewest, int most, const Counting& how) const;

  int boardRows_;
  int width_;  // the board's columns
  Row fullRow_;
  std::uint64_t rowCount_;                  // the contents a row may have
  int rows_ = 0;                            // how many rows below its own a piece attacks
  std::vector<std::vector<Row>> attacked_;  // [distance][row]: what a row's pieces attack
  std::vector<Row> valid_;                  // rows whose pieces do not attack each other
  // The contents of the last rows in which no piece attacks another, each
  // packed with its newest row in the lowest bits, in order.
  std::vector<std::uint64_t> states_;
  // The steps into each state, as the states they come from.
  std::vector<std::size_t> firstFrom_;
  std::vector<std::uint32_t> from_;
  std::vector<std::uint8_t> added_;  // the pieces of each state's newest row
  std::vector<int> mostOnRows_;      // the most pieces that 0, 1, ... rows take
  bool found_ = false;
};

}  // namespace engine
