#pragma once

#include <array>
#include <cstdint>

#include "bits.h"

namespace queens {

// The cells of a row.
inline int cellsIn(std::uint32_t row) {
  return bitsIn(row);
}

// The cells of a line of `length` (a row, or the rows of a column) in the
// other order: the board's mirror image, or the board upside down.
constexpr std::array<std::uint8_t, 256> turnedBytes() {
  std::array<std::uint8_t, 256> turned{};
  for (std::size_t k = 1; k < turned.size(); ++k) {
    turned.at(k) = static_cast<std::uint8_t>(turned.at(k / 2) >> 1 | (k % 2) << 7);
  }
  return turned;
}
inline constexpr std::array<std::uint8_t, 256> kTurned = turnedBytes();

inline std::uint32_t mirrored(std::uint32_t cells, int length) {
  const std::uint32_t low =
      std::uint32_t{kTurned[cells & 0xffU]} << 8 | kTurned[(cells >> 8) & 0xffU];
  if (length <= 16) {
    return low >> (16 - length);
  }
  const std::uint32_t high =
      std::uint32_t{kTurned[(cells >> 16) & 0xffU]} << 8 | kTurned[(cells >> 24) & 0xffU];
  return (low << 16 | high) >> (32 - length);
}

}  // namespace queens
