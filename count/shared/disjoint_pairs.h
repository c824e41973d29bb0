#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bits.h"
#include "long_lists.h"

// Joining two lists of parts: the pairs that share no line. Shared by the
// counts that cut a board in two and join the halves.
namespace engine {

// A key: a set of lines, one bit a line, of at most 64.
using Key = std::uint64_t;
using Word = std::uint64_t;

// A run of keys in a longer list.
struct Keys {
  const LongList<Unset<Key>>* all;
  std::size_t first;
  std::size_t length;

  auto begin() const { return all->begin() + static_cast<std::ptrdiff_t>(first); }
  auto end() const { return begin() + static_cast<std::ptrdiff_t>(length); }
  std::size_t size() const { return length; }
  bool empty() const { return length == 0; }
};

// Keys side by side, of 32 bits or of 64.
template <typename Narrow>
struct KeySpan {
  const Narrow* first;
  std::size_t length;

  const Narrow* begin() const { return first; }
  const Narrow* end() const { return first + length; }  // NOLINT(*-pointer-arithmetic): a span
  std::size_t size() const { return length; }
  bool empty() const { return length == 0; }
};

// The pairs of keys, one from each of two lists, that share no bit, counted
// many at once. The shorter list is made into bits of words; for each group
// of a few key bits, a table gives for each set y of those bits the keys
// whose bits of the group lie within y (an OR over subsets, a zeta
// transform). A key of the other list meets none of the keys that the AND
// of the rows for its complement holds, group by group. Before that the
// table's keys are sorted by their top bits (the lines that most keys take,
// where their bits are numbered so) into segments of whole words, and a key is held only against
// the segments whose top bits it does not share.
class DisjointPairs {
 public:
  // The pairs of a key of p and a key of q that share no bit, of keys of
  // `bits` bits.
  std::uint64_t count(const Keys& p, const Keys& q, int bits);
  std::uint64_t count(const KeySpan<std::uint32_t>& p, const KeySpan<std::uint32_t>& q, int bits);
  std::uint64_t count(const KeySpan<Key>& p, const KeySpan<Key>& q, int bits);

  // The most memory that count() takes for lists of `p` and `q` keys of
  // `bits` bits, in bytes; it keeps it for the next count.
  static std::uint64_t bytesFor(std::size_t p, std::size_t q, int bits);
  // The most it takes for lists of at most `p` and `q` keys; reserve()
  // takes it at once, so that counts of such lists take no more memory.
  static std::uint64_t mostBytesFor(std::size_t p, std::size_t q, int bits);
  void reserve(std::size_t p, std::size_t q, int bits);

  // Where the shorter list holds at most kAlwaysFew keys, or at most
  // kMostFew and the pairs are at most `fewPairs`, the pairs are tried one
  // by one, many to an instruction: tables pay only past that, sooner for
  // lists whose longer one is much longer, as a join's lists of halves are.
  static constexpr std::size_t kAlwaysFew = 128;
  static constexpr std::size_t kMostFew = 512;
  explicit DisjointPairs(std::size_t fewPairs = 0) : fewPairs_(fewPairs) {}

 private:
  static constexpr int kMostSplit = 4;
  static constexpr std::size_t kSegments = std::size_t{1} << kMostSplit;
  static constexpr int kMostGroups = 10;
  static constexpr int kMostWidth = 8;

  // How the keys' bits are cut: the top ones into segments, the rest into
  // groups of `width`, as the lists' lengths make cheapest.
  struct Plan {
    int split = 0;
    int rest = 0;
    int width = 0;
    int groups = 0;
  };
  static Plan planFor(std::size_t few, std::size_t many, int bits);
  bool triedOneByOne(std::size_t few, std::size_t many) const {
    return few <= kAlwaysFew || (few <= kMostFew && few * many <= fewPairs_);
  }
  static std::uint64_t mostRows(int bits);

  // The words of the segments that keys with top bits `top` do not meet, as
  // pairs of first and end.
  struct Ranges {
    std::array<std::size_t, 2 * kSegments> ends{};
    std::size_t size = 0;
  };

  template <typename List>
  std::uint64_t countOf(const List& p, const List& q, int bits);
  template <typename List>
  void makeTables(const List& few);
  template <typename List>
  void sortByTop(const List& many);
  template <int kGroups>
  [[gnu::always_inline]] std::uint64_t sumApartOf();
  NONATTACK_COUNTS_BITS std::uint64_t sumApart();

  std::size_t fewPairs_;
  int split_ = 0;   // the top bits that sort into segments
  int rest_ = 0;    // the bits below them
  int width_ = 0;   // the bits of a group
  int groups_ = 0;  // the groups of the bits below the top ones
  std::size_t words_ = 0;
  std::array<std::size_t, kSegments + 1> firstWord_{};
  std::vector<Word> table_;  // [group][y][word]
  std::array<std::size_t, kSegments + 1> firstKey_{};
  std::vector<Key> sorted_;  // the long list by top bits
};

}  // namespace engine
