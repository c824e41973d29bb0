// The pairs of keys that share no bit: see disjoint_pairs.h.
#include "disjoint_pairs.h"

#include <algorithm>
#include <numeric>
#include <type_traits>

// The loop that tries pairs one by one, built for processors with wide
// registers as well, and chosen at start as NONATTACK_COUNTS_BITS is.
#if defined(__SANITIZE_THREAD__)
#define NONATTACK_TRIES_PAIRS __attribute__((noinline))
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
// With the thread sanitizer on, the loop is built once: target_clones picks its version through a
// resolver run while the program loads, which may come before the sanitizer's runtime is ready.
#define NONATTACK_TRIES_PAIRS __attribute__((noinline))
#endif
#endif
#ifndef NONATTACK_TRIES_PAIRS
#define NONATTACK_TRIES_PAIRS __attribute__((target_clones("avx2", "default")))
#endif

namespace engine {

namespace {

// The pairs that share no bit, each tried, with the keys taken as `Narrow`,
// which holds their bits: a loop that processors with wide registers take
// many pairs at a time. (Written for each width, as a function built twice
// cannot be a template.)
template <typename Narrow>
inline std::uint64_t pairsApartIn(const Narrow* many, std::size_t manyCount, const Narrow* few,
                                  std::size_t fewCount) {
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < manyCount; ++i) {
    const Narrow a = many[i];  // NOLINT(*-pointer-arithmetic): a span
    // A 32-bit count keeps the inner loop's lanes narrow. It cannot overflow, as it restarts for
    // each key of `many` and pairsApart passes at most kMostFew keys as `few`; the sums gather in
    // 64 bits.
    std::uint32_t apart = 0;
    for (std::size_t j = 0; j < fewCount; ++j) {
      apart += (a & few[j]) == 0 ? 1U : 0U;  // NOLINT(*-pointer-arithmetic): a span
    }
    total += apart;
  }
  return total;
}

NONATTACK_TRIES_PAIRS std::uint64_t pairsApartOf(const std::uint32_t* many, std::size_t manyCount,
                                                 const std::uint32_t* few, std::size_t fewCount) {
  return pairsApartIn(many, manyCount, few, fewCount);
}

NONATTACK_TRIES_PAIRS std::uint64_t pairsApartOf(const Key* many, std::size_t manyCount,
                                                 const Key* few, std::size_t fewCount) {
  return pairsApartIn(many, manyCount, few, fewCount);
}

// Copies the shorter list into a fixed array of `Narrow`, so `few` must hold at most kMostFew keys
// and no key may have a bit that `Narrow` drops.
template <typename Narrow, typename List>
std::uint64_t pairsApart(const List& many, const List& few) {
  std::array<Narrow, DisjointPairs::kMostFew> narrow{};
  std::transform(few.begin(), few.end(), narrow.begin(),
                 [](Key key) { return static_cast<Narrow>(key); });
  // A long list that already lies in memory as `Narrow` goes to the loop whole. Another kind is
  // walked through its iterator, one converted key to a call, so that only `few` is taken many at
  // a time.
  if constexpr (std::is_same_v<List, KeySpan<Narrow>>) {
    return pairsApartOf(many.begin(), many.size(), narrow.data(), few.size());
  } else {
    std::uint64_t total = 0;
    for (const Key key : many) {
      const auto a = static_cast<Narrow>(key);
      total += pairsApartOf(&a, 1, narrow.data(), few.size());
    }
    return total;
  }
}

}  // namespace

template <typename List>
void DisjointPairs::makeTables(const List& few) {
  const std::size_t segments = std::size_t{1} << split_;
  std::array<std::size_t, kSegments> at{};
  for (const Key key : few) {
    ++at[key >> rest_];
  }
  for (std::size_t s = 0; s < segments; ++s) {
    // Rounding up keeps two segments from sharing a word. With 70 and 3 keys the segments start at
    // words 0 and 2 and the table has 3 words to a row; `at` turns from counts into the next free
    // bits, 0 and 128.
    firstWord_[s + 1] = firstWord_[s] + (at[s] + 63) / 64;
    at[s] = firstWord_[s] * 64;
  }
  words_ = firstWord_[segments];
  const std::size_t rows = std::size_t{1} << width_;
  const Key low = (Key{1} << rest_) - 1;
  const Key groupMask = (Key{1} << width_) - 1;
  std::vector<Word>& table = table_;
  const std::size_t words = words_;
  const std::size_t stride = rows * words;  // from one group's rows to the next's
  const std::size_t end = static_cast<std::size_t>(groups_) * stride;
  table.assign(end, 0);
  for (const Key key : few) {
    const std::size_t bit = at[key >> rest_]++;
    const Word mark = Word{1} << (bit % 64);
    Key part = key & low;
    // `group` starts at the key's word within a row and steps one group at a time, while `part`
    // drops the bits already used. The key is so marked once in each group, in the row of exactly
    // its bits there.
    for (std::size_t group = bit / 64; group < end; group += stride, part >>= width_) {
      table[group + (part & groupMask) * words] |= mark;
    }
  }
  for (std::size_t group = 0; group < static_cast<std::size_t>(groups_) * rows * words;
       group += rows * words) {
    // Each pass adds to the rows with `bit` the row without it, which the pass itself leaves
    // alone. The step (y + 1) | bit visits only rows with the bit: for bit 2 of 8 rows, 2, 3, 6
    // and 7. After the passes row 5 holds the keys of rows 0, 1, 4 and 5.
    for (std::size_t bit = 1; bit < rows; bit <<= 1) {
      for (std::size_t y = bit; y < rows; y = (y + 1) | bit) {
        const std::size_t to = group + y * words;
        const std::size_t from = group + (y ^ bit) * words;
        for (std::size_t w = 0; w < words; ++w) {
          table[to + w] |= table[from + w];
        }
      }
    }
  }
}

template <typename List>
void DisjointPairs::sortByTop(const List& many) {
  firstKey_.fill(0);
  for (const Key key : many) {
    // Counted one place up, so that the running sums become starts: 2 keys with top bits 0 and 3
    // with top bits 1 give 0, 2, 5. The copy `at` moves on as keys are placed; firstKey_ keeps the
    // bounds for sumApartOf.
    ++firstKey_[(key >> rest_) + 1];
  }
  std::partial_sum(firstKey_.begin(), firstKey_.end(), firstKey_.begin());
  sorted_.resize(many.size());
  std::array<std::size_t, kSegments + 1> at = firstKey_;
  for (const Key key : many) {
    sorted_[at[key >> rest_]++] = key;
  }
}

// The number of groups is a template argument so that the loop over them has a fixed length. It
// must equal groups_, and makeTables and sortByTop must have run with the same plan.
template <int kGroups>
inline std::uint64_t DisjointPairs::sumApartOf() {
  const std::size_t segments = std::size_t{1} << split_;
  const std::size_t rows = std::size_t{1} << width_;
  const Key low = (Key{1} << rest_) - 1;
  const Key groupMask = (Key{1} << width_) - 1;
  const std::vector<Word>& table = table_;
  const std::size_t words = words_;
  const std::size_t stride = rows * words;
  std::uint64_t total = 0;
  for (std::size_t top = 0; top < segments; ++top) {
    Ranges ranges;
    for (std::size_t s = 0; s < segments; ++s) {
      if ((s & top) == 0 && firstWord_[s] != firstWord_[s + 1]) {
        // Neighbouring segments join into one range, even across an empty one, which takes no
        // words. With four filled segments, top bits 2 give one range for segments 0 and 1, while
        // top bits 1 give two, for 0 and 2.
        if (ranges.size != 0 && ranges.ends[ranges.size - 1] == firstWord_[s]) {
          ranges.ends[ranges.size - 1] = firstWord_[s + 1];
        } else {
          ranges.ends[ranges.size++] = firstWord_[s];
          ranges.ends[ranges.size++] = firstWord_[s + 1];
        }
      }
    }
    for (std::size_t k = firstKey_[top]; k < firstKey_[top + 1]; ++k) {
      // A key shares no low bit with this one exactly when its low bits lie within the complement.
      // In a group of width 3, bits 101 lead to row 010, which holds the keys with 000 or 010
      // there.
      const Key wanted = ~sorted_[k] & low;
      std::array<std::size_t, kGroups> rowOf{};
      Key part = wanted;
      for (std::size_t g = 0; g < kGroups; ++g, part >>= width_) {
        rowOf[g] = g * stride + (part & groupMask) * words;
      }
      for (std::size_t r = 0; r < ranges.size; r += 2) {
        for (std::size_t w = ranges.ends[r]; w < ranges.ends[r + 1]; ++w) {
          // A bit survives only if its key fits in every group. The bits that pad a segment's last
          // word are zero in all rows, so they add nothing.
          Word apart = table[rowOf[0] + w];
          for (std::size_t g = 1; g < kGroups; ++g) {
            apart &= table[rowOf[g] + w];
          }
          total += static_cast<std::uint64_t>(bitsIn(apart));
        }
      }
    }
  }
  return total;
}

NONATTACK_COUNTS_BITS std::uint64_t DisjointPairs::sumApart() {
  static_assert(kMostGroups == 10, "a case for each number of groups");
  switch (groups_) {
    case 1: return sumApartOf<1>();
    case 2: return sumApartOf<2>();
    case 3: return sumApartOf<3>();
    case 4: return sumApartOf<4>();
    case 5: return sumApartOf<5>();
    case 6: return sumApartOf<6>();
    case 7: return sumApartOf<7>();
    case 8: return sumApartOf<8>();
    case 9: return sumApartOf<9>();
    default: return sumApartOf<10>();
  }
}

// Starting from no split, 128 keys in the shorter list give one top bit, 256 two and 512 three, as
// far as `bits` and kMostSplit allow.
DisjointPairs::Plan DisjointPairs::planFor(std::size_t few, std::size_t many, int bits) {
  Plan plan;
  // More segments pay where the table is long; wide groups cost more to
  // make, narrow ones more to read.
  while (plan.split < kMostSplit && plan.split < bits && (few >> (7 + plan.split)) != 0) {
    ++plan.split;
  }
  plan.rest = bits - plan.split;
  double least = 0;
  for (int width = 3; width <= kMostWidth; ++width) {
    // At least one group is kept even when the top bits use up the key. For 20 remaining bits and
    // 10000 long-list keys, widths 7 and 8 both need 3 groups but cost 16728 and 18840, so 7 is
    // preferred.
    const int groups = std::max(1, (plan.rest + width - 1) / width);
    const double cost = groups * ((width / 2.0 + 1) * static_cast<double>(1U << width) +
                                  0.5 * static_cast<double>(many));
    // The first width that fits is taken whatever its cost, since `least` means nothing until
    // then.
    if (groups <= kMostGroups && (plan.groups == 0 || cost < least)) {
      least = cost;
      plan.width = width;
      plan.groups = groups;
    }
  }
  return plan;
}

// A bound on the table and the sorted keys under the plan that countOf would choose; the order of
// the two lists does not matter.
std::uint64_t DisjointPairs::bytesFor(std::size_t p, std::size_t q, int bits) {
  const std::size_t few = std::min(p, q);
  const std::size_t many = std::max(p, q);
  if (bits == 0 || few <= kAlwaysFew) {
    return 0;
  }
  const Plan plan = planFor(few, many, bits);
  // A segment's words end on a whole word: at most one more each.
  const std::uint64_t words = few / 64 + (std::uint64_t{1} << plan.split);
  return static_cast<std::uint64_t>(plan.groups) * (std::uint64_t{1} << plan.width) * words *
             sizeof(Word) +
         many * sizeof(Key);
}

std::uint64_t DisjointPairs::mostRows(int bits) {
  // Whatever the plan, its tables' rows are at most these.
  std::uint64_t rows = 0;
  // Uses all of `bits` rather than what a split leaves, so it holds for any split. For 20 bits,
  // width 3 needs 7 groups of 8 rows, 56 in all.
  for (int width = 3; width <= kMostWidth; ++width) {
    rows = std::max(rows, static_cast<std::uint64_t>((bits + width - 1) / width) << width);
  }
  return rows;
}

std::uint64_t DisjointPairs::mostBytesFor(std::size_t p, std::size_t q, int bits) {
  const std::size_t few = std::min(p, q);
  const std::size_t many = std::max(p, q);
  if (bits == 0 || few == 0) {
    return 0;
  }
  // Allows a part-filled word for each of kSegments segments, whatever the split, so the bound
  // does not depend on the plan.
  const std::uint64_t words = few / 64 + kSegments;
  return mostRows(bits) * words * sizeof(Word) + many * sizeof(Key);
}

// Sets aside the room that mostBytesFor reckons, so that later counts with no longer lists and no
// more bits need not allocate again.
void DisjointPairs::reserve(std::size_t p, std::size_t q, int bits) {
  const std::size_t few = std::min(p, q);
  const std::size_t many = std::max(p, q);
  if (bits == 0 || few == 0) {
    return;
  }
  table_.reserve(static_cast<std::size_t>(mostRows(bits)) * (few / 64 + kSegments));
  sorted_.reserve(many);
}

template <typename List>
std::uint64_t DisjointPairs::countOf(const List& p, const List& q, int bits) {
  const List& many = p.size() >= q.size() ? p : q;
  const List& few = p.size() >= q.size() ? q : p;
  // Without key bits every pair is disjoint, so the product is the answer; an empty list makes it
  // zero.
  if (bits == 0 || few.empty()) {
    return many.size() * few.size();
  }
  if (triedOneByOne(few.size(), many.size())) {
    // Pair by pair; keys of 32 bits or fewer as such, twice as many to an
    // instruction as whole keys.
    if (bits <= 32) {
      return pairsApart<std::uint32_t>(many, few);
    }
    return pairsApart<Key>(many, few);
  }
  const Plan plan = planFor(few.size(), many.size(), bits);
  // The plan must be stored before the next calls, which read it from the members. sumApart comes
  // last, as it reads what both makeTables and sortByTop leave.
  split_ = plan.split;
  rest_ = plan.rest;
  width_ = plan.width;
  groups_ = plan.groups;
  makeTables(few);
  sortByTop(many);
  return sumApart();
}

// Each overload runs the same steps on its own kind of list. A count overwrites the object's
// tables, so threads that count at once each need their own object.
std::uint64_t DisjointPairs::count(const Keys& p, const Keys& q, int bits) {
  return countOf(p, q, bits);
}

std::uint64_t DisjointPairs::count(const KeySpan<std::uint32_t>& p, const KeySpan<std::uint32_t>& q,
                                   int bits) {
  return countOf(p, q, bits);
}

std::uint64_t DisjointPairs::count(const KeySpan<Key>& p, const KeySpan<Key>& q, int bits) {
  return countOf(p, q, bits);
}

}  // namespace engine
