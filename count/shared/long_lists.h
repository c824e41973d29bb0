#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <new>
#include <vector>

namespace engine {

// Memory for long lists, in the system's large pages where it offers them
// (transparent huge pages): the first touch of each page costs a fault, and
// a large page takes one where small ones take 512.
template <typename Value>
struct LargePages {
  using value_type = Value;
  static constexpr std::size_t kPage = std::size_t{1} << 21;

  LargePages() = default;
  template <typename Other>
  explicit LargePages(const LargePages<Other>& /*other*/) {}

  Value* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(Value);
    if (bytes < kPage) {
      return static_cast<Value*>(::operator new(bytes));
    }
    void* const memory = ::operator new (bytes, std::align_val_t{kPage});
#ifdef MADV_HUGEPAGE
    madvise(memory, bytes, MADV_HUGEPAGE);  // advice only: where refused, small pages serve
#endif
    return static_cast<Value*>(memory);
  }

  void deallocate(Value* values, std::size_t n) {
    if (n * sizeof(Value) < kPage) {
      ::operator delete(values);
    } else {
      ::operator delete (values, std::align_val_t{kPage});
    }
  }

  template <typename Other>
  bool operator==(const LargePages<Other>& /*other*/) const {
    return true;
  }
  template <typename Other>
  bool operator!=(const LargePages<Other>& /*other*/) const {
    return false;
  }
};

template <typename Value>
using LongList = std::vector<Value, LargePages<Value>>;

// An entry that a vector leaves as it finds it when it makes room, for the
// long lists whose every entry is written before it is read: zeros first
// would cost a pass over them on one thread.
template <typename Value>
struct Unset {
  // cppcheck-suppress uninitMemberVar ; left as found, written before it is read
  Unset() {}  // NOLINT(*-member-init, modernize-use-equals-default): left as found
  operator Value() const { return value; }  // NOLINT(*-explicit-*)
  Value value;
};

// Lists written in parallel, count then scatter: each taker (a thread, or a
// piece of work) first counts what it brings to each bucket, in `counts`
// [taker][bucket]; this turns the counts into where the taker's first item
// of each bucket goes, the buckets one after another and the takers in
// order within each, and returns where each bucket starts, and the end.
// Each taker then writes its items from there on, as it found them.
template <typename Index>
std::vector<Index> placesByBucket(std::vector<std::vector<Index>>& counts, std::size_t buckets) {
  std::vector<Index> first(buckets + 1);
  for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
    first[bucket + 1] = first[bucket];
    for (std::vector<Index>& mine : counts) {
      const Index brought = mine[bucket];
      mine[bucket] = first[bucket + 1];
      first[bucket + 1] += brought;
    }
  }
  return first;
}

}  // namespace engine
