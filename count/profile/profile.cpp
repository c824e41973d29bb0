#include "profile.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>

#include "bits.h"
#include "independent_sets.h"
#include "residues.h"

namespace {

// States a thread takes at a time; and the counts of a step below which
// starting threads costs more than it saves.
constexpr std::size_t kChunk = 1024;
constexpr std::uint64_t kAloneBelow = std::uint64_t{1} << 17;

// A state in memory beside its counts: its code, where its counts start, and
// the states of the step before that lead to it.
constexpr std::uint64_t kStateBytes = 3 * sizeof(std::uint64_t);

// The states that lead to one are packed as the first and how many: at most
// 2^16, from the cells let go in one step.
constexpr int kRunBits = 20;
constexpr int kMostGone = 16;

std::uint64_t bit(int k) {
  return std::uint64_t{1} << k;
}

// Sizes that stop at the largest a word holds: a plan past the memory
// bound is refused, however far past.
std::uint64_t plus(std::uint64_t a, std::uint64_t b) {
  std::uint64_t total = 0;
  return __builtin_add_overflow(a, b, &total) ? ~std::uint64_t{0} : total;
}
std::uint64_t times(std::uint64_t a, std::uint64_t b) {
  std::uint64_t whole = 0;
  return __builtin_mul_overflow(a, b, &whole) ? ~std::uint64_t{0} : whole;
}

// Where a state's counts start, with its pieces in the highest bits, which
// spares counting them again each time the state is read.
constexpr int kPiecesShift = 56;
std::uint64_t placeAt(std::uint64_t at, int pieces) {
  return at | static_cast<std::uint64_t>(pieces) << kPiecesShift;
}
std::size_t placeOf(std::uint64_t at) {
  return static_cast<std::size_t>(at & (bit(kPiecesShift) - 1));
}
int piecesOf(std::uint64_t at) {
  return static_cast<int>(at >> kPiecesShift);
}

// The numbers of pieces a state keeps counts for: none below its own pieces
// or above those and the most its earlier cells take, none that the cells
// still to come cannot bring up to `fewest`, and none from the most wanted
// on, for the cells after those take no piece: a count that reaches the
// most is added to the answer at once.
// Counting every number of pieces together (`together`), each state keeps
// one count, of every path into it, and a piece placed adds to no number.
struct Spans {
  int lowest = 0;  // `fewest` less the most the cells to come take
  int most = 0;    // the most wanted less one
  int behind = 0;  // the most the cells that a state has let go take
  bool together = false;
  int first(int pieces) const { return together ? 0 : std::max(pieces, lowest); }
  int last(int pieces) const { return together ? 0 : std::min(most, pieces + behind); }
  int size(int pieces) const { return std::max(0, last(pieces) - first(pieces) + 1); }
};

// A list filled in order within the room made for it beforehand, so that
// adding to it is a plain store.
class List {
 public:
  void makeRoom(std::size_t room) { items_.resize(room); }
  void clear() { size_ = 0; }
  void push_back(std::uint64_t item) {
    if (size_ < items_.size()) {
      items_[size_] = item;
    } else {
      items_.push_back(item);
    }
    ++size_;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::uint64_t operator[](std::size_t k) const { return items_[k]; }
  std::uint64_t back() const { return items_[size_ - 1]; }
  std::vector<std::uint64_t>::const_iterator begin() const { return items_.begin(); }

 private:
  std::vector<std::uint64_t> items_;
  std::size_t size_ = 0;
};

// The first index from `at` on whose code is not below `code`, by steps
// that double: the codes sought come in increasing order, mostly close by.
std::size_t seek(const List& codes, std::size_t at, std::uint64_t code) {
  if (at >= codes.size() || codes[at] >= code) {
    return at;
  }
  std::size_t low = at + 1;  // codes[low - 1] < code
  std::size_t high = low;
  for (std::size_t step = 1; high < codes.size() && codes[high] < code; step *= 2) {
    low = high + 1;
    high = low + step;
  }
  high = std::min(high, codes.size());
  return static_cast<std::size_t>(
      std::lower_bound(codes.begin() + static_cast<std::ptrdiff_t>(low),
                       codes.begin() + static_cast<std::ptrdiff_t>(high), code) -
      codes.begin());
}

// Asks for the counts to be held on huge pages, where the system gives them
// on asking: every step reads and writes all of them, and their first
// touches and TLB misses, a small page at a time, cost a large board a third
// of its time.
void preferHugePages(const void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(data);  // NOLINT(*-reinterpret-cast)
  const std::uintptr_t begin = (start + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t end = (start + bytes) & ~(kHuge - 1);
  if (end > begin) {
    // NOLINTNEXTLINE(*-reinterpret-cast, performance-no-int-to-ptr): an address range for madvise
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  }
#else
  static_cast<void>(data);
  static_cast<void>(bytes);
#endif
}

}  // namespace

struct ProfileCount::Plan {
  std::vector<Spans> spans;           // for each step
  std::vector<std::uint64_t> states;  // for each step, those kept
  std::vector<std::uint64_t> counts;  // for each step, the counts of all its states
  // The states of three steps and the counts of two are held at a time,
  // each in turn, and each as large as the largest of its turns.
  std::array<std::uint64_t, 3> turnStates{};
  std::array<std::uint64_t, 2> turnCounts{};
  std::size_t countBytes = sizeof(Tally);
  bool checked = true;  // whether a count may pass 128 bits
  Cost cost;
};

ProfileCount::ProfileCount(const AttackTable& table) : cells_(table.cells()) {
  const int rows = table.rows();
  const int columns = table.columns();
  const auto cellAt = [&](bool byColumns, int at) {
    return byColumns ? at % rows * columns + at / rows : at;
  };
  // Two cells meet when a piece on either attacks the other.
  const auto meet = [&](bool byColumns, int a, int b) {
    return table.attacks(cellAt(byColumns, a), cellAt(byColumns, b)) ||
           table.attacks(cellAt(byColumns, b), cellAt(byColumns, a));
  };
  const auto reach = [&](bool byColumns) {
    int widest = 0;
    for (int a = 0; a < cells_; ++a) {
      for (int b = a + 1; b < cells_; ++b) {
        if (meet(byColumns, a, b)) {
          widest = std::max(widest, b - a);
        }
      }
    }
    return widest;
  };
  width_ = reach(false);
  const int across = reach(true);
  byColumns_ = across < width_;
  width_ = std::min(width_, across);
  if (!serves()) {
    return;
  }
  ahead_.assign(static_cast<std::size_t>(cells_), 0);
  std::vector<int> lastMet(static_cast<std::size_t>(cells_), -1);
  for (int a = 0; a < cells_; ++a) {
    for (int d = 1; d <= width_ && a + d < cells_; ++d) {
      if (meet(byColumns_, a, a + d)) {
        ahead_[static_cast<std::size_t>(a)] |= bit(d - 1);
        lastMet[static_cast<std::size_t>(a)] = a + d;
      }
    }
  }
  const auto meets = [&](int a, int b) {
    return a != b && std::abs(b - a) <= width_ &&
           ((ahead_[static_cast<std::size_t>(std::min(a, b))] >> (std::abs(b - a) - 1)) & 1U) != 0;
  };
  // Cells split into groups that all meet each other, greedily in order: no
  // more pieces fit on a set of cells than the groups it touches.
  std::vector<int> group(static_cast<std::size_t>(cells_), -1);
  int groups = 0;
  for (int a = 0; a < cells_; ++a) {
    if (group[static_cast<std::size_t>(a)] >= 0) {
      continue;
    }
    std::vector<int> members = {a};
    for (int b = a + 1; b < cells_ && b - a <= width_; ++b) {
      if (group[static_cast<std::size_t>(b)] < 0 &&
          std::all_of(members.begin(), members.end(), [&](int m) { return meets(m, b); })) {
        members.push_back(b);
      }
    }
    for (const int m : members) {
      group[static_cast<std::size_t>(m)] = groups;
    }
    ++groups;
    // A group takes one piece at most: no more arrangements than the
    // product of its cells and one, over the groups.
    setsBits_ += std::log2(static_cast<double>(members.size()) + 1);
  }
  const auto groupsAmong = [&](auto within) {
    std::vector<bool> touched(static_cast<std::size_t>(groups));
    int found = 0;
    for (int q = 0; q < cells_; ++q) {
      if (within(q) && !touched[static_cast<std::size_t>(group[static_cast<std::size_t>(q)])]) {
        touched[static_cast<std::size_t>(group[static_cast<std::size_t>(q)])] = true;
        ++found;
      }
    }
    return found;
  };
  steps_.resize(static_cast<std::size_t>(cells_) + 1);
  for (int p = 0; p <= cells_; ++p) {
    Step& step = steps_[static_cast<std::size_t>(p)];
    for (int j = 0; j < width_; ++j) {
      const int q = p - width_ + j;
      if (q >= 0 && lastMet[static_cast<std::size_t>(q)] >= p) {
        step.kept |= bit(j);
        if (p < cells_ && meets(q, p)) {
          step.attacked |= bit(j);
        }
      }
    }
    step.aheadMost = groupsAmong([&](int q) { return q >= p; });
    step.behindMost =
        groupsAmong([&](int q) { return q < p && lastMet[static_cast<std::size_t>(q)] < p; });
  }
}

// The cells of the state at step `p` held above `bit` that meet the cell
// held at `bit`.
std::uint64_t ProfileCount::attackedFrom(int p, int bit) const {
  const int q = p - width_ + bit;
  return (ahead_[static_cast<std::size_t>(q)] << (bit + 1)) &
         steps_[static_cast<std::size_t>(p)].kept;
}

// Calls emit(code, pieces) for every state of step `p` that holds from
// `fewestPieces` to `mostPieces` pieces, in increasing order of code, while
// emit returns true. A state is a set of the cells it holds of which none
// meets another.
template <typename Emit>
void ProfileCount::eachState(int p, int fewestPieces, int mostPieces, Emit&& emit) const {
  std::vector<int> bits;
  std::vector<std::uint64_t> above;
  for (int j = width_ - 1; j >= 0; --j) {
    if ((steps_[static_cast<std::size_t>(p)].kept >> j & 1U) != 0) {
      bits.push_back(j);
      above.push_back(attackedFrom(p, j));
    }
  }
  const int held = static_cast<int>(bits.size());
  bool going = true;
  // The highest cells are decided first, each empty before it is taken, so
  // that the codes come in increasing order.
  const auto walk = [&](const auto& self, int at, std::uint64_t code, int pieces) -> void {
    if (!going || pieces + (held - at) < fewestPieces) {
      return;
    }
    if (at == held) {
      going = emit(code, pieces);
      return;
    }
    self(self, at + 1, code, pieces);
    const auto k = static_cast<std::size_t>(at);
    if (pieces < mostPieces && (code & above[k]) == 0) {
      self(self, at + 1, code | bit(bits[k]), pieces + 1);
    }
  };
  walk(walk, 0, 0, 0);
}

// The states of step `p` by their number of pieces, up to `most`, counted
// without making them: a state is a set of the cells it holds of which no
// two meet.
std::vector<std::uint64_t> ProfileCount::stateSizes(int p, int most) const {
  const std::uint64_t kept = steps_[static_cast<std::size_t>(p)].kept;
  std::vector<int> held;  // the cells' bits in the state's code
  for (int j = 0; j < width_; ++j) {
    if ((kept >> j & 1U) != 0) {
      held.push_back(j);
    }
  }
  // Which of them meet: attackedFrom() tells those above each.
  std::vector<std::uint64_t> meets(held.size());
  for (std::size_t a = 0; a < held.size(); ++a) {
    const std::uint64_t above = attackedFrom(p, held[a]);
    for (std::size_t b = a + 1; b < held.size(); ++b) {
      if ((above >> held[b] & 1U) != 0) {
        meets[a] |= bit(static_cast<int>(b));
        meets[b] |= bit(static_cast<int>(a));
      }
    }
  }
  return engine::independentSets(meets, std::vector<int>(held.size(), 1), most);
}

ProfileCount::Plan ProfileCount::plan(int fewest, int most, bool together) const {
  Plan plan;
  // Every count is at most the number of sets of as many cells, so where
  // no such number passes a width, no count does; a little room is left for
  // rounding.
  long double sets = 1;
  long double mostSets = 0;
  for (int k = 0; k <= most; ++k) {
    mostSets = std::max(mostSets, sets);
    sets = sets * static_cast<long double>(cells_ - k) / static_cast<long double>(k + 1);
  }
  if (mostSets < 0x1p63L) {
    plan.countBytes = sizeof(std::uint64_t);
  }
  plan.checked = mostSets >= 0x1p127L;
  if (together) {
    plan.countBytes = sizeof(engine::Residues);
  }
  // Steps whose states hold the same cells, meeting the same way, have the
  // same states: rows of a board far from its edges.
  std::map<std::vector<std::uint64_t>, std::vector<std::uint64_t>> sizesOf;
  for (int p = 0; p <= cells_; ++p) {
    const Step& step = steps_[static_cast<std::size_t>(p)];
    const Spans spans{fewest - step.aheadMost, most - 1, step.behindMost, together};
    std::vector<std::uint64_t> shape = {step.kept};
    for (int j = 0; j < width_; ++j) {
      if ((step.kept >> j & 1U) != 0) {
        shape.push_back(attackedFrom(p, j));
      }
    }
    auto known = sizesOf.find(shape);
    if (known == sizesOf.end()) {
      known = sizesOf.emplace(shape, stateSizes(p, most - 1)).first;
    }
    std::uint64_t states = 0;
    std::uint64_t held = 0;  // counts
    for (std::size_t pieces = 0; pieces < known->second.size(); ++pieces) {
      const auto size = static_cast<std::uint64_t>(spans.size(static_cast<int>(pieces)));
      if (size > 0) {
        states = plus(states, known->second[pieces]);
        held = plus(held, times(known->second[pieces], size));
      }
    }
    plan.spans.push_back(spans);
    plan.states.push_back(states);
    plan.counts.push_back(held);
    if (p > 0) {
      plan.cost.work += static_cast<double>(held) * 2;
    }
  }
  for (std::size_t p = 0; p < plan.states.size(); ++p) {
    plan.turnStates[p % 3] = std::max(plan.turnStates[p % 3], plan.states[p]);
    plan.turnCounts[p % 2] = std::max(plan.turnCounts[p % 2], plan.counts[p]);
  }
  for (const std::uint64_t states : plan.turnStates) {
    plan.cost.memory =
        plus(plan.cost.memory, plus(times(states, kStateBytes), sizeof(std::uint64_t)));
  }
  for (const std::uint64_t held : plan.turnCounts) {
    plan.cost.memory = plus(plan.cost.memory, times(held, plan.countBytes));
  }
  return plan;
}

ProfileCount::Cost ProfileCount::cost(int fewest, int most) const {
  if (!serves()) {
    return {};
  }
  return plan(std::max(fewest, 0), std::min(most, cells_), false).cost;
}

// One count, with counts of one width: the states of a step, their counts,
// and the step to the next. An arrangement takes one path through the
// states, a step a cell, its state at each step being its pieces on the
// cells that step holds; a state's counts are those of the paths into it by
// their pieces, so that the end's counts hold every arrangement once.
template <typename Count, bool kChecked>
struct ProfileCount::Counter {
  // Whether every number of pieces is counted together, known to the
  // compiler, as only the sweep by remainders does so: the spans' flag asked
  // at run time in the loops over states took 3% more of a table's
  // instructions.
  static constexpr bool kTogether = std::is_same_v<Count, engine::Residues>;
  struct Span : Spans {
    int first(int pieces) const { return kTogether ? 0 : std::max(pieces, lowest); }
    int last(int pieces) const { return kTogether ? 0 : std::min(most, pieces + behind); }
    int size(int pieces) const { return std::max(0, last(pieces) - first(pieces) + 1); }
    // What a piece placed on the step's cell adds to the numbers.
    static int added(int placed) { return kTogether ? 0 : placed; }
  };

  struct States {
    List codes;  // in increasing order
    List at;     // where each state's counts start, and the end: placeAt()
    // For each state, the states of the step before that lead to it, where
    // those are found in one run; none where they must be sought.
    List runs;
    Span spans;
  };

  const ProfileCount& profile;
  const Plan& plan;
  const Counting& how;

  // Makes `states` those of step `p`, in the memory they already hold: where
  // the states of the step before lead to them in increasing order, from
  // those; otherwise all that may be.
  NONATTACK_COUNTS_BITS void find(int p, States& states, const States* before) const {
    states.spans = Span{plan.spans[static_cast<std::size_t>(p)]};
    states.codes.clear();
    states.at.clear();
    states.runs.clear();
    std::uint64_t size = 0;
    const auto add = [&](std::uint64_t code, int pieces) {
      const int kept = states.spans.size(pieces);
      if (kept > 0) {
        states.codes.push_back(code);
        states.at.push_back(placeAt(size, pieces));
        size += static_cast<std::uint64_t>(kept);
      }
      return kept > 0;
    };
    const Step& here = profile.steps_[static_cast<std::size_t>(p) - (p > 0 ? 1 : 0)];
    const Step& next = profile.steps_[static_cast<std::size_t>(p)];
    const int width = profile.width_;
    const std::uint64_t newest = width > 0 ? bit(width - 1) : 0;
    const std::uint64_t stays = (next.kept & ~newest) << 1;
    const std::uint64_t gone = here.kept & ~stays;
    if (before != nullptr && bitsIn(gone) <= kMostGone &&
        (stays == 0 || (gone >> __builtin_ctzll(stays)) == 0)) {
      // Only cells below those that stay are let go: the states before, in
      // order, lead to the states after in order, each in one run.
      for (const bool placed : {false, true}) {
        if (placed && (next.kept & newest) == 0) {
          break;
        }
        bool kept = false;
        std::uint64_t last = 0;
        std::size_t first = 0;
        std::size_t end = 0;
        const auto close = [&] {
          if (kept) {
            states.runs.push_back(std::uint64_t{first} << kRunBits | (end - first));
          }
        };
        for (std::size_t s = 0; s < before->codes.size(); ++s) {
          const std::uint64_t code = before->codes[s];
          if (placed && (code & here.attacked) != 0) {
            continue;
          }
          const std::uint64_t led = (code & stays) >> 1 | (placed ? newest : 0);
          if (s == 0 || end == 0 || led != last) {
            close();
            kept = add(led, piecesOf(before->at[s]) - bitsIn(code & gone) + (placed ? 1 : 0));
            last = led;
            first = s;
          }
          end = s + 1;
        }
        close();
      }
    } else {
      profile.eachState(p, 0, states.spans.most, [&](std::uint64_t code, int pieces) {
        add(code, pieces);
        return true;
      });
    }
    states.at.push_back(placeAt(size, 0));
  }

  // Adds to `reached` the arrangements that a piece on cell `p` brings to
  // the most pieces wanted.
  bool reach(int p, const States& from, const std::vector<Count>& counts, Count& reached) const {
    const std::uint64_t attacked = profile.steps_[static_cast<std::size_t>(p)].attacked;
    const int below = from.spans.most;
    bool over = false;
    for (std::size_t s = 0; s < from.codes.size(); ++s) {
      const int pieces = piecesOf(from.at[s]);
      if ((from.codes[s] & attacked) == 0 && from.spans.last(pieces) == below &&
          from.spans.first(pieces) <= below) {
        const Count count = counts[placeOf(from.at[s]) +
                                   static_cast<std::size_t>(below - from.spans.first(pieces))];
        if constexpr (kChecked) {
          over = __builtin_add_overflow(reached, count, &reached) || over;
        } else {
          reached += count;
        }
      }
    }
    return !over;
  }

  // The counts of the states after cell `p` from those before it, each
  // state's pulled from the states it may come from, so that threads share
  // nothing they write. Beside them, two parts of the work that need none of
  // these counts: the states of the step after, and what a piece on `p`
  // brings to the most pieces wanted.
  bool step(int p, const States& from, const std::vector<Count>& fromCounts, const States& to,
            std::vector<Count>& toCounts, States* after, Count& reached) const {
    const Step& here = profile.steps_[static_cast<std::size_t>(p)];
    const Step& next = profile.steps_[static_cast<std::size_t>(p) + 1];
    const int width = profile.width_;
    const std::uint64_t newest = width > 0 ? bit(width - 1) : 0;
    // Whether the next state holds this cell; and the cells of this state
    // that the next lets go, any set of which a state may have held.
    const bool held = (next.kept & newest) != 0;
    const std::uint64_t gone = here.kept & ~((next.kept & ~newest) << 1);
    std::vector<std::uint64_t> choices;
    for (std::uint64_t choice = 0;; choice = (choice - gone) & gone) {
      choices.push_back(choice);
      if (choice == gone) {
        break;
      }
    }
    const std::size_t states = to.codes.size();
    const std::size_t chunks = (states + kChunk - 1) / kChunk;
    const int jobs = placeOf(to.at.back()) < kAloneBelow ? 1 : std::max(1, how.jobs);
    std::atomic<bool> overflowed{false};
    const auto count = [&](std::size_t chunk) {
      std::vector<std::size_t> near(choices.size());
      bool over = false;
      bool pastNewest = false;
      const std::size_t end = std::min(states, (chunk + 1) * kChunk);
      for (std::size_t t = chunk * kChunk; t < end; ++t) {
        const std::uint64_t code = to.codes[t];
        const int piecesHere = piecesOf(to.at[t]);
        const int firstHere = to.spans.first(piecesHere);
        const int lastHere = to.spans.last(piecesHere);
        // Where the counts of this state lie.
        const auto out = toCounts.begin() + static_cast<std::ptrdiff_t>(placeOf(to.at[t]));
        const auto outEnd = toCounts.begin() + static_cast<std::ptrdiff_t>(placeOf(to.at[t + 1]));
        // The first way into a state writes its counts whole, 0 where it
        // brings none, so that they are never cleared beforehand.
        bool written = false;
        const auto add = [&](std::size_t s, int pieces, int placed) {
          const int firstThere = from.spans.first(pieces) + from.spans.added(placed);
          const int first = std::max(firstHere, firstThere);
          const int last = std::min(lastHere, from.spans.last(pieces) + from.spans.added(placed));
          const auto into = out + (first - firstHere);
          const auto in = fromCounts.begin() + static_cast<std::ptrdiff_t>(placeOf(from.at[s])) +
                          (first - firstThere);
          const std::ptrdiff_t size = std::max(0, last - first + 1);
          if (!written) {
            // Most spans are short: those are written without a call.
            written = true;
            if (size == 1 && outEnd - out == 1) {
              *out = *in;
              return;
            }
            std::fill(out, into, 0);
            std::copy(in, in + size, into);
            std::fill(into + size, outEnd, 0);
            return;
          }
          for (std::ptrdiff_t k = 0; k < size; ++k) {
            Count& sum = into[k];
            if constexpr (kChecked) {
              over = __builtin_add_overflow(sum, in[k], &sum) || over;
            } else {
              sum += in[k];
            }
          }
        };
        const bool placedHere = (code & newest) != 0;
        const auto pull = [&](std::size_t s) {
          const std::uint64_t before = from.codes[s];
          const int pieces = piecesOf(from.at[s]);
          const bool free = (before & here.attacked) == 0;
          if (held) {
            if (!placedHere || free) {
              add(s, pieces, placedHere ? 1 : 0);
            }
          } else {
            add(s, pieces, 0);
            if (free) {
              add(s, pieces, 1);
            }
          }
        };
        if (!to.runs.empty()) {
          const std::size_t first = to.runs[t] >> kRunBits;
          const std::size_t last = first + (to.runs[t] & (bit(kRunBits) - 1));
          for (std::size_t s = first; s < last; ++s) {
            pull(s);
          }
        } else {
          // The states that take this cell come last, and come from the
          // states before it in their own increasing order.
          if (placedHere && !pastNewest) {
            pastNewest = true;
            std::fill(near.begin(), near.end(), 0);
          }
          const std::uint64_t base = (code & ~newest) << 1;
          for (std::size_t c = 0; c < choices.size(); ++c) {
            const std::uint64_t before = base | choices[c];
            near[c] = seek(from.codes, near[c], before);
            if (near[c] < from.codes.size() && from.codes[near[c]] == before) {
              pull(near[c]);
            }
          }
        }
        if (!written) {
          std::fill(out, outEnd, 0);
        }
      }
      if (over) {
        overflowed = true;
      }
      if (how.watch != nullptr) {
        how.watch->done += static_cast<long long>(end - chunk * kChunk);
      }
    };
    // The two other parts go first, so that the counts share out around them.
    shareOut(
        static_cast<long long>(chunks) + 2, jobs,
        [&](long long branch, int /*thread*/) {
          if (branch == 0) {
            if (after != nullptr) {
              find(p + 2, *after, &to);
            }
          } else if (branch == 1) {
            if (!reach(p, from, fromCounts, reached)) {
              overflowed = true;
            }
          } else {
            count(static_cast<std::size_t>(branch) - 2);
          }
        },
        how.meanwhile);
    return !overflowed;
  }

  // The sweep's end: the counts of the last state (the empty frontier),
  // from its span's first number of pieces, and the arrangements that
  // reached the most wanted on the way; nothing where a count overflowed.
  struct End {
    std::vector<Count> counts;
    int first = 0;
    Count reached = 0;
  };

  std::optional<End> sweep() const {
    // States of three steps and counts of two take turns, each made once as
    // large as its turns need.
    std::array<States, 3> states;
    for (std::size_t k = 0; k < states.size(); ++k) {
      states[k].codes.makeRoom(plan.turnStates[k]);
      states[k].at.makeRoom(plan.turnStates[k] + 1);
      states[k].runs.makeRoom(plan.turnStates[k]);
    }
    std::array<std::vector<Count>, 2> counts;
    for (std::size_t k = 0; k < counts.size(); ++k) {
      counts[k].reserve(plan.turnCounts[k]);
      preferHugePages(counts[k].data(), plan.turnCounts[k] * sizeof(Count));
      counts[k].resize(plan.turnCounts[k]);
    }
    if (how.watch != nullptr) {
      std::uint64_t all = 0;
      for (std::size_t p = 1; p < plan.states.size(); ++p) {
        all += plan.states[p];
      }
      how.watch->branches = static_cast<long long>(std::max<std::uint64_t>(all, 1));
    }
    find(0, states[0], nullptr);
    if (placeOf(states[0].at.back()) > 0) {
      counts[0][0] = 1;  // nothing placed yet
    }
    find(1, states[1], states.data());
    Count reached = 0;  // arrangements of the most pieces wanted
    const auto cells = static_cast<std::size_t>(profile.cells_);
    for (std::size_t p = 0; p < cells; ++p) {
      States& to = states[(p + 1) % 3];
      if (!step(static_cast<int>(p), states[p % 3], counts[p % 2], to, counts[(p + 1) % 2],
                p + 2 <= cells ? &states[(p + 2) % 3] : nullptr, reached)) {
        return std::nullopt;
      }
      // The plan counts every state that may be; those no arrangement
      // reaches are not made, but are done all the same.
      if (how.watch != nullptr) {
        how.watch->done += static_cast<long long>(plan.states[p + 1] - to.codes.size());
      }
    }
    const States& last = states[cells % 3];
    End end;
    end.reached = reached;
    if (!last.codes.empty()) {
      end.first = last.spans.first(0);
      end.counts.assign(counts[cells % 2].begin(),
                        counts[cells % 2].begin() + (last.spans.last(0) - end.first + 1));
    }
    return end;
  }

  Result run(int most) const {
    const std::optional<End> end = sweep();
    if (!end) {
      return Overflow{};
    }
    std::vector<Tally> total(static_cast<std::size_t>(most) + 1);
    total[static_cast<std::size_t>(most)] = end->reached;
    for (std::size_t k = 0; k < end->counts.size(); ++k) {
      total[static_cast<std::size_t>(end->first) + k] = end->counts[k];
    }
    return total;
  }
};

ProfileCount::Result ProfileCount::counts(int fewest, int most, const Counting& how) const {
  if (!serves()) {
    return Unserved{};
  }
  if (most < 0) {
    return std::vector<Tally>{};
  }
  const int within = std::min(most, cells_);
  if (fewest > within) {
    return std::vector<Tally>(static_cast<std::size_t>(most) + 1);
  }
  if (within == 0) {
    return std::vector<Tally>{1};
  }
  const Plan planned = plan(std::max(fewest, 0), within, false);
  if (planned.cost.memory > how.memory) {
    return OverMemory{planned.cost.memory};
  }
  Result result;
  if (planned.countBytes == sizeof(std::uint64_t)) {
    result = Counter<std::uint64_t, false>{*this, planned, how}.run(within);
  } else if (!planned.checked) {
    result = Counter<Tally, false>{*this, planned, how}.run(within);
  } else {
    result = Counter<Tally, true>{*this, planned, how}.run(within);
  }
  if (auto* found = std::get_if<std::vector<Tally>>(&result)) {
    found->resize(static_cast<std::size_t>(most) + 1);
  }
  return result;
}

ProfileCount::Total ProfileCount::total(const Counting& how) const {
  if (!serves()) {
    return Unserved{};
  }
  // Every number of pieces in one count a state, as remainders by primes,
  // which tell the count where it is below their product.
  const Plan planned = plan(0, cells_ + 1, true);
  if (planned.cost.memory > how.memory) {
    return OverMemory{planned.cost.memory};
  }
  if (setsBits_ >= engine::Residues::kBits - 1) {
    return Overflow{};
  }
  const std::optional<Counter<engine::Residues, false>::End> end =
      Counter<engine::Residues, false>{*this, planned, how}.sweep();
  if (!end || end->counts.empty()) {
    return Exact(Tally{1});  // the empty board alone, where no cell is
  }
  return end->counts.front().value();
}
