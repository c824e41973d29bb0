#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <new>
#include <vector>

namespace queens {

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

}  // namespace queens
