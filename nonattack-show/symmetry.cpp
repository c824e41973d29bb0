/*
 * Gives arrangements that turn or mirror into one another the same key, so that they can be
 * grouped by a map. classKey() builds the bit pattern of the arrangement under each symmetry of
 * its board and returns the smallest, which does not depend on the member it started from.
 */
#include "symmetry.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "symmetries.h"

namespace {

// Where each symmetry of a board of this shape takes each cell, made once
// per shape.
const std::vector<std::vector<int>>& imagesOf(int rows, int columns) {
  // References into a std::map survive later insertions, so the one returned stays good when other
  // shapes are added.
  static std::map<std::pair<int, int>, std::vector<std::vector<int>>> made;
  std::vector<std::vector<int>>& images = made[{rows, columns}];
  if (images.empty()) {
    const std::vector<Symmetry> symmetries = symmetriesOf(rows, columns);
    std::transform(symmetries.begin(), symmetries.end(), std::back_inserter(images),
                   [&](Symmetry symmetry) { return cellImages(symmetry, rows, columns); });
  }
  return images;
}

}  // namespace

ClassKey classKey(const Arrangement& arrangement) {
  const std::vector<std::vector<int>>& images = imagesOf(arrangement.rows(), arrangement.columns());
  const std::vector<std::uint64_t>& cells = arrangement.cells();
  const std::size_t words = cells.size();  // of a plane
  const std::size_t planes = arrangement.hasKinds() ? 1 + Arrangement::kKindBits : 1;
  const std::size_t length = words * planes;
  // Every image's key, one after another; the cells first, so that the
  // keys' order is that of the cell sets.
  std::vector<std::uint64_t> keys(images.size() * length);
  for (std::size_t word = 0; word < words; ++word) {
    // Visits only the occupied cells, clearing the lowest set bit each time; bit 3 of word 1 is
    // cell 67.
    for (std::uint64_t bits = cells[word]; bits != 0; bits &= bits - 1) {
      const std::size_t cell = word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
      const int code = arrangement.kindAt(cell);
      for (std::size_t k = 0; k < images.size(); ++k) {
        const auto image = static_cast<std::size_t>(images[k][cell]);
        const std::uint64_t bit = std::uint64_t{1} << (image % 64);
        const std::size_t at = k * length + image / 64;
        keys[at] |= bit;
        // Each bit of the kind's code has a plane of its own: code 3 marks planes 1 and 2. Without
        // them, boards with different pieces on the same cells would share a key.
        for (std::size_t plane = 1; plane < planes; ++plane) {
          if (((code >> (plane - 1)) & 1) != 0) {
            keys[at + plane * words] |= bit;
          }
        }
      }
    }
  }
  auto first = keys.begin();
  for (auto image = first + static_cast<std::ptrdiff_t>(length); image != keys.end();
       image += static_cast<std::ptrdiff_t>(length)) {
    // Only a strictly smaller image replaces the best so far; equal ones, from a symmetric
    // arrangement, give the same key anyway.
    if (std::lexicographical_compare(image, image + static_cast<std::ptrdiff_t>(length), first,
                                     first + static_cast<std::ptrdiff_t>(length))) {
      first = image;
    }
  }
  return {first, first + static_cast<std::ptrdiff_t>(length)};
}
