#include "classes.h"

#include <array>
#include <vector>

#include "cells.h"
#include "symmetries.h"

inline namespace NONATTACK_CORE {

namespace {

// Where each symmetry of the board but the identity takes each cell.
struct Images {
  std::vector<std::array<int, kMostCells>> of;

  Images() {
    for (const Symmetry symmetry : symmetriesOf(N, M)) {
      if (symmetry != Symmetry::Identity) {
        const std::vector<int> images = cellImages(symmetry, N, M);
        std::array<int, kMostCells> cells{};
        std::copy(images.begin(), images.end(), cells.begin());
        of.push_back(cells);
      }
    }
  }
};

}  // namespace

bool firstOfItsClass(const ChessDesk& desk) {
  static const Images images;
  Cells pieces;
  for (int cell = 0; cell < CELLS; ++cell) {
    if (desk.mas[cell / M][cell % M] == Piece) {
      pieces.add(cell);
    }
  }
  for (const std::array<int, kMostCells>& image : images.of) {
    Cells turned;
    pieces.forEach([&](int cell) { turned.add(image[static_cast<std::size_t>(cell)]); });
    // The first cell that one set holds and the other does not decides.
    const Cells onlyOne = pieces.without(turned);
    const Cells onlyOther = turned.without(pieces);
    if (!onlyOther.empty() && (onlyOne.empty() || onlyOther.next(0) < onlyOne.next(0))) {
      return false;
    }
  }
  return true;
}

}  // namespace NONATTACK_CORE
