#pragma once

#include <cstdint>
#include <optional>
#include <utility>

// What a count gives: its numbers, or nothing, where they do not fit in a
// Tally or would need more memory than the count may take (memoryNeeded
// then says how much, and memoryAllowed how much it might have taken).
template <typename T>
struct Counted : std::optional<T> {
  Counted() = default;
  // A count, or none, is a counted result as it stands.
  // cppcheck-suppress noExplicitConstructor
  Counted(T value) : std::optional<T>(std::move(value)) {}  // NOLINT(*-explicit-*)
  // cppcheck-suppress noExplicitConstructor
  Counted(std::optional<T> value) : std::optional<T>(std::move(value)) {}  // NOLINT(*-explicit-*)
  std::uint64_t memoryNeeded = 0;
  std::uint64_t memoryAllowed = 0;
};
