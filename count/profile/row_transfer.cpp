#include "row_transfer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <numeric>

#include "bits.h"

namespace engine {
namespace {

using Row = RowTransfer::Row;

// Where this way pays, as measured; past it the broken profile keeps far
// fewer states, and takes over: contents of the last rows, each with its
// counts; counts carried, two sets of them of this many Tallies at most
// (256 MiB); steps from one row's contents to the next, held as 4 bytes
// each; and those steps, times the numbers of pieces kept for each and the
// rows, taken.
constexpr std::uint64_t kMostStates = std::uint64_t{1} << 18;
constexpr std::uint64_t kMostCounts = std::uint64_t{8} << 20;
constexpr std::uint64_t kMostSteps = std::uint64_t{16} << 20;
constexpr std::uint64_t kMostWork = std::uint64_t{1} << 31;
// The contents a row may have are all tried, 2^columns of them: past this
// many columns the table of what each attacks alone would take too long
// to make, and the states are far too many anyway.
constexpr int kWidestRow = 20;

}  // namespace

RowTransfer::RowTransfer(const AttackTable& attacks)
    : boardRows_(attacks.rows()),
      width_(attacks.columns()),
      fullRow_(static_cast<Row>((std::uint64_t{1} << std::min(width_, kWidestRow)) - 1)),
      rowCount_(std::uint64_t{1} << std::min(width_, kWidestRow)) {
  if (width_ > kWidestRow) {
    return;
  }
  // How far down a piece reaches, read off its attacks from the top row: the
  // same from every row, for a piece whose moves do not depend on where it
  // stands.
  std::vector<std::vector<Row>> reach(static_cast<std::size_t>(boardRows_),
                                      std::vector<Row>(static_cast<std::size_t>(width_)));
  for (int column = 0; column < width_; ++column) {
    for (int cell = 0; cell < attacks.cells(); ++cell) {
      if (attacks.attacks(column, cell)) {
        reach[static_cast<std::size_t>(cell / width_)][static_cast<std::size_t>(column)] |=
            Row{1} << (cell % width_);
        rows_ = std::max(rows_, cell / width_);
      }
    }
  }
  if (rows_ == 0 || rows_ > 2) {
    return;  // line pieces reach every row: one row at a time would not do
  }
  attacked_.assign(static_cast<std::size_t>(rows_) + 1, std::vector<Row>(rowCount_));
  for (int d = 0; d <= rows_; ++d) {
    for (std::uint64_t pattern = 1; pattern < rowCount_; ++pattern) {
      attacked_[d][pattern] =
          attacked_[d][pattern & (pattern - 1)] |
          reach[static_cast<std::size_t>(d)][static_cast<std::size_t>(__builtin_ctzll(pattern))];
    }
  }
  for (std::uint64_t pattern = 0; pattern < rowCount_; ++pattern) {
    if ((attacked_[0][pattern] & pattern) == 0) {
      valid_.push_back(static_cast<Row>(pattern));
    }
  }
  found_ = fewStates() && findStates() && findSteps();
  if (found_) {
    added_.resize(states_.size());
    std::transform(states_.begin(), states_.end(), added_.begin(), [this](std::uint64_t state) {
      return static_cast<std::uint8_t>(bitsIn(rowOf(state, rows_ - 1)));
    });
    findMostOnRows();
  }
}

bool RowTransfer::serves(int most) const {
  const std::uint64_t kept = static_cast<std::uint64_t>(most) + 1;
  return found_ && states_.size() * kept <= kMostCounts &&
         from_.size() * kept * static_cast<std::uint64_t>(boardRows_) <= kMostWork;
}

// Counts of up to 64 bits are the cheapest to carry, and unchecked ones the
// cheapest of 128: every count carried is at most the number of sets of as
// many cells, so where no such number of sets passes a width, neither does
// a count.
std::optional<std::vector<Tally>> RowTransfer::counts(int fewest, int most,
                                                      const Counting& how) const {
  const int cells = boardRows_ * width_;
  long double sets = 1;  // C(cells, k); a bit of room is left for rounding
  long double mostSets = 0;
  for (int k = 0; k <= most && k <= cells; ++k) {
    mostSets = std::max(mostSets, sets);
    sets = sets * static_cast<long double>(cells - k) / static_cast<long double>(k + 1);
  }
  if (mostSets < 0x1p63L) {
    return carryDown<std::uint64_t, false>(fewest, most, how);
  }
  if (mostSets < 0x1p127L) {
    return carryDown<Tally, false>(fewest, most, how);
  }
  return carryDown<Tally, true>(fewest, most, how);
}

template <typename Count, bool kChecked>
std::optional<std::vector<Tally>> RowTransfer::carryDown(int fewest, int most,
                                                         const Counting& how) const {
  const std::size_t kept = static_cast<std::size_t>(most) + 1;
  const std::size_t states = states_.size();
  // Each state holds its counts for a span of numbers of pieces, from
  // `first` to before `end`, the others being 0: a state's counts are 0 for
  // most numbers of pieces, and the counts of all states lie one after
  // another, from `at`.
  struct Span {
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t at = 0;
  };
  std::vector<Span> spans(states);
  std::vector<Span> nextSpans(states);
  std::vector<Count> now = {1};  // above the board, empty rows
  std::vector<Count> next;
  spans[indexOf(0)] = {0, 1, 0};
  constexpr std::size_t chunk = 64;
  const std::size_t chunks = (states + chunk - 1) / chunk;
  // Threads pay for themselves on large boards only.
  const int jobs = from_.size() * kept < (std::size_t{1} << 21) ? 1 : std::max(1, how.jobs);
  std::atomic<bool> overflowed{false};
  if (how.watch != nullptr) {
    how.watch->branches = static_cast<long long>(chunks) * boardRows_ * 2;
  }
  const auto eachChunk = [&](auto work) {
    shareOut(
        static_cast<long long>(chunks), jobs,
        [&](long long k, int /*thread*/) {
          const std::size_t last = std::min(states, (static_cast<std::size_t>(k) + 1) * chunk);
          for (std::size_t to = static_cast<std::size_t>(k) * chunk; to < last; ++to) {
            work(to);
          }
          if (how.watch != nullptr) {
            ++how.watch->done;
          }
        },
        how.meanwhile);
  };
  for (int row = 0; row < boardRows_; ++row) {
    // Counts that the rows below cannot make up to `fewest` are left out,
    // and so are those past `most`.
    const auto least = static_cast<std::size_t>(
        std::max(0, fewest - mostOnRows_[static_cast<std::size_t>(boardRows_ - 1 - row)]));
    const auto taken = [&](std::size_t to, std::size_t step) {
      const Span& have = spans[from_[step]];
      const std::size_t added = added_[to];
      return Span{std::max(have.first + added, least), std::min(have.end + added, kept), 0};
    };
    eachChunk([&](std::size_t to) {
      Span span{kept, 0, 0};
      for (std::size_t step = firstFrom_[to]; step < firstFrom_[to + 1]; ++step) {
        const Span part = taken(to, step);
        if (part.first < part.end) {
          span = {std::min(span.first, part.first), std::max(span.end, part.end), 0};
        }
      }
      nextSpans[to] = span.first < span.end ? span : Span{};
    });
    std::size_t size = 0;
    for (Span& span : nextSpans) {
      span.at = size;
      size += span.end - span.first;
    }
    next.assign(size, 0);
    eachChunk([&](std::size_t to) {
      // Where the count for a number of pieces lies, as an offset that may
      // wrap round: unsigned, it comes back within the span.
      const std::size_t into = nextSpans[to].at - nextSpans[to].first;
      const std::size_t added = added_[to];
      bool fits = true;
      for (std::size_t step = firstFrom_[to]; step < firstFrom_[to + 1]; ++step) {
        const Span part = taken(to, step);
        const Span& have = spans[from_[step]];
        const std::size_t from = have.at - have.first - added;
        for (std::size_t pieces = part.first; pieces < part.end; ++pieces) {
          Count& count = next[into + pieces];
          if constexpr (kChecked) {
            fits = !__builtin_add_overflow(count, now[from + pieces], &count) && fits;
          } else {
            count += now[from + pieces];
          }
        }
      }
      if (!fits) {
        overflowed = true;
      }
    });
    now.swap(next);
    spans.swap(nextSpans);
  }
  std::vector<Tally> total(kept);
  for (const Span& span : spans) {
    for (std::size_t k = span.first; k < span.end; ++k) {
      if (__builtin_add_overflow(total[k], static_cast<Tally>(now[span.at + k - span.first]),
                                 &total[k])) {
        overflowed = true;
      }
    }
  }
  if (overflowed) {
    return std::nullopt;
  }
  return total;
}

RowTransfer::Row RowTransfer::rowOf(std::uint64_t state, int k) const {
  return static_cast<Row>(state >> ((rows_ - 1 - k) * width_)) & fullRow_;
}

std::size_t RowTransfer::indexOf(std::uint64_t state) const {
  return static_cast<std::size_t>(std::lower_bound(states_.begin(), states_.end(), state) -
                                  states_.begin());
}

// The cells of the row below `state` that its pieces leave free.
RowTransfer::Row RowTransfer::freeBelow(std::uint64_t state) const {
  Row attacked = 0;
  for (int k = 0; k < rows_; ++k) {
    attacked |= attacked_[rows_ - k][rowOf(state, k)];
  }
  return fullRow_ & ~attacked;
}

// Whether the contents of the last rows are few enough to find, told from
// how many the first two rows can hold at most: a row under another may
// hold any set of the squares it leaves free.
bool RowTransfer::fewStates() const {
  const std::uint64_t most = std::accumulate(
      valid_.begin(), valid_.end(), std::uint64_t{0}, [this](std::uint64_t sum, Row row) {
        return sum + (rows_ == 1 ? 1 : std::uint64_t{1} << bitsIn(fullRow_ & ~attacked_[1][row]));
      });
  return most <= kMostStates;
}

bool RowTransfer::findStates() {
  std::vector<std::uint64_t> partial = {0};
  for (int k = 0; k < rows_; ++k) {
    std::vector<std::uint64_t> longer;
    for (const std::uint64_t rows : partial) {
      Row attacked = 0;
      for (int j = 0; j < k; ++j) {
        attacked |= attacked_[static_cast<std::size_t>(k - j)]
                             [static_cast<Row>(rows >> ((k - 1 - j) * width_)) & fullRow_];
      }
      for (const Row row : valid_) {
        if ((row & attacked) == 0) {
          longer.push_back(rows << width_ | row);
          if (longer.size() > kMostStates) {
            return false;
          }
        }
      }
    }
    partial.swap(longer);
  }
  states_ = partial;
  std::sort(states_.begin(), states_.end());
  return true;
}

// A step adds a row below the rows of a state and lets the oldest go. The
// steps are walked twice: once to count those into each state, once to
// note where they come from.
bool RowTransfer::findSteps() {
  firstFrom_.assign(states_.size() + 1, 0);
  std::uint64_t steps = 0;
  const std::uint64_t kept = (std::uint64_t{1} << (rows_ * width_)) - 1;  // the rows a state holds
  const auto eachStep = [&](auto step) {
    for (std::size_t from = 0; from < states_.size(); ++from) {
      const std::uint64_t state = states_[from];
      const Row free = freeBelow(state);
      for (Row row = free;; row = (row - 1) & free) {
        if ((attacked_[0][row] & row) == 0) {
          step(indexOf((state << width_ | row) & kept), from);
        }
        if (row == 0) {
          break;
        }
      }
    }
  };
  eachStep([&](std::size_t to, std::size_t /*from*/) {
    ++firstFrom_[to + 1];
    ++steps;
  });
  if (steps > kMostSteps) {
    return false;
  }
  for (std::size_t k = 0; k < states_.size(); ++k) {
    firstFrom_[k + 1] += firstFrom_[k];
  }
  from_.resize(steps);
  std::vector<std::size_t> filled(firstFrom_.begin(), firstFrom_.end() - 1);
  eachStep([&](std::size_t to, std::size_t from) {
    from_[filled[to]++] = static_cast<std::uint32_t>(from);
  });
  return true;
}

// The most pieces that each number of rows takes on its own, found as the
// counts are, with the most in place of the sum.
void RowTransfer::findMostOnRows() {
  std::vector<int> most(states_.size(), -1);
  std::vector<int> next(states_.size());
  most[indexOf(0)] = 0;
  mostOnRows_ = {0};
  for (int row = 0; row < boardRows_; ++row) {
    for (std::size_t to = 0; to < states_.size(); ++to) {
      next[to] = -1;
      for (std::size_t step = firstFrom_[to]; step < firstFrom_[to + 1]; ++step) {
        if (most[from_[step]] >= 0) {
          next[to] = std::max(next[to], most[from_[step]] + added_[to]);
        }
      }
    }
    most.swap(next);
    mostOnRows_.push_back(*std::max_element(most.begin(), most.end()));
  }
}

}  // namespace engine
