#include "symmetry.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "symmetries.h"

namespace {

// Where each symmetry of a board of this shape takes each cell, made once
// per shape.
const std::vector<std::vector<int>>& imagesOf(int rows, int columns) {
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
  const int columns = arrangement.columns;
  const std::vector<std::vector<int>>& images = imagesOf(arrangement.rows, columns);
  std::vector<ClassKey> keys(images.size());
  // The cells first, so that the key's order is that of the cell sets.
  const auto moveLayer = [&](const auto& layer, std::size_t first) {
    for (int row = 0; row < arrangement.rows; ++row) {
      for (std::uint32_t bits = layer.at(static_cast<std::size_t>(row)); bits != 0;
           bits &= bits - 1) {
        const int cell = row * columns + __builtin_ctz(bits);
        for (std::size_t k = 0; k < images.size(); ++k) {
          const int image = images[k][static_cast<std::size_t>(cell)];
          keys[k].at(first + static_cast<std::size_t>(image / 64)) |= std::uint64_t{1}
                                                                      << (image % 64);
        }
      }
    }
  };
  moveLayer(arrangement.cells, 0);
  for (std::size_t plane = 0; plane < arrangement.kinds.size(); ++plane) {
    moveLayer(arrangement.kinds[plane], kKeyWords * (plane + 1));
  }
  return *std::min_element(keys.begin(), keys.end());
}
