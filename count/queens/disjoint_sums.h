#pragma once

#include <cstddef>

#include "long_lists.h"

// The transforms of sums over subsets that the counts by colours are made
// of, for sums of either width.
namespace queens {

// Sums over subsets, in place: where bit b of the index stood for a set S,
// it comes to stand for a set S' and the entry to sum those S disjoint from
// S', the rest of the index kept: (x without b, x with b) becomes (both, the
// first). The entries from `lacking` and from `having` on, `length` of
// each, are those of the two.
template <typename Value>
void disjointSums(engine::LongList<Value>& sums, std::size_t lacking, std::size_t having,
                  std::size_t length) {
  for (std::size_t k = 0; k < length; ++k) {
    const Value without = sums[lacking + k];
    sums[lacking + k] = without + sums[having + k];
    sums[having + k] = without;
  }
}

// Over the bits of the index within each of `rows` rows of 2^bits entries
// from `from` on: the two lowest by fours of entries, whose sums are read
// off at once, the rest by halves of a run.
template <typename Value>
void overColumnsFrom(engine::LongList<Value>& sums, std::size_t from, std::size_t rows, int bits) {
  const std::size_t length = std::size_t{1} << bits;
  for (std::size_t row = from; row < from + rows * length; row += length) {
    if (bits == 1) {
      disjointSums(sums, row, row + 1, 1);
      continue;
    }
    for (std::size_t x = row; bits >= 2 && x < row + length; x += 4) {
      const Value none = sums[x];
      const Value first = sums[x + 1];
      const Value second = sums[x + 2];
      const Value both = sums[x + 3];
      sums[x] = none + first + second + both;
      sums[x + 1] = none + second;
      sums[x + 2] = none + first;
      sums[x + 3] = none;
    }
    for (std::size_t bit = 4; bit < length; bit <<= 1) {
      for (std::size_t x = row; x < row + length; x += 2 * bit) {
        disjointSums(sums, x, x + bit, bit);
      }
    }
  }
}

template <typename Value>
void overColumns(engine::LongList<Value>& sums, std::size_t rows, int bits) {
  overColumnsFrom(sums, 0, rows, bits);
}

// The rows of `length` entries in a tile of `tile` entries, a power of two
// and at most all `rows`, so that a tile of rows stays in a processor's
// cache while its sums are made.
inline std::size_t rowsOfTile(std::size_t rows, std::size_t length, std::size_t tile) {
  std::size_t tileRows = 1;
  while (tileRows < rows && 2 * tileRows * length <= tile) {
    tileRows *= 2;
  }
  return tileRows;
}

// Over the bits of the row index within the tile of `tileRows` rows of
// `length` entries that starts at entry `first`.
template <typename Value>
void overRowsWithin(engine::LongList<Value>& sums, std::size_t first, std::size_t tileRows,
                    std::size_t length) {
  for (std::size_t bit = 1; bit < tileRows; bit <<= 1) {
    for (std::size_t row = 0; row < tileRows; row = (row + 1 + bit) & ~bit) {
      disjointSums(sums, first + row * length, first + (row | bit) * length, length);
    }
  }
}

// Over the bits of the row index above a tile's, across all `rows` rows,
// a tile's offset at a time.
template <typename Value>
void overRowsAcross(engine::LongList<Value>& sums, std::size_t rows, std::size_t tileRows,
                    std::size_t length) {
  for (std::size_t offset = 0; offset < tileRows; ++offset) {
    for (std::size_t bit = tileRows; bit < rows; bit <<= 1) {
      for (std::size_t row = offset; row < rows; row += tileRows) {
        if ((row & bit) == 0) {
          disjointSums(sums, row * length, (row | bit) * length, length);
        }
      }
    }
  }
}

}  // namespace queens
