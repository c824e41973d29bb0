#include "model.h"

#include <algorithm>
#include <cstdlib>

namespace model {

bool attacks(int type, int side, int a, int b) {
  const int dx = std::abs(a % side - b % side);
  const int dy = std::abs(a / side - b / side);
  const bool line = dx == 0 || dy == 0;
  const bool diagonal = dx == dy;
  switch (type) {
    case 1: return (dx == 1 && dy == 2) || (dx == 2 && dy == 1);  // knight
    case 2: return dx <= 1 && dy <= 1;                            // king
    case 3: return line || diagonal;                              // queen
    case 4: return diagonal;                                      // bishop
    case 5: return line;                                          // castle
    default: return false;
  }
}

std::string block(int side, const std::vector<int>& cells) {
  std::string rows;
  for (int cell = 0; cell < side * side; ++cell) {
    bool piece = false;
    for (const int c : cells) {
      piece = piece || c == cell;
    }
    rows += piece ? '1' : '0';
    if (cell % side == side - 1) {
      rows += '\n';
    }
  }
  return rows + '\n';
}

std::vector<std::vector<int>> blocks(const std::string& file, int side) {
  std::vector<std::vector<int>> found;
  const std::size_t size = static_cast<std::size_t>(side) * (side + 1) + 1;
  for (std::size_t at = 0; at + size <= file.size(); at += size) {
    std::vector<int> cells;
    for (int cell = 0; cell < side * side; ++cell) {
      if (file[at + static_cast<std::size_t>(cell / side) * (side + 1) + cell % side] == '1') {
        cells.push_back(cell);
      }
    }
    found.push_back(cells);
  }
  return found;
}

namespace {

struct Lister {
  int type;
  int side;
  int pieces;
  long long limit;
  Arrangements result;
  std::vector<int> cells;

  bool fitsWithAll(int cell) const {
    return std::none_of(cells.begin(), cells.end(),
                        [&](int c) { return attacks(type, side, c, cell); });
  }

  // Extends `cells` with every later cell in turn. A set that already holds
  // two pieces attacking each other is never extended: no superset of it can
  // be an arrangement.
  void extend(int from) {
    if (static_cast<int>(cells.size()) == pieces) {
      ++result.count;
      if (limit < 0 || result.count <= limit) {
        result.file += block(side, cells);
      }
      return;
    }
    for (int cell = from; cell < side * side && (limit < 0 || result.count <= limit); ++cell) {
      if (fitsWithAll(cell)) {
        cells.push_back(cell);
        extend(cell + 1);
        cells.pop_back();
      }
    }
  }
};

}  // namespace

Arrangements arrangements(int type, int side, int pieces, long long limit) {
  Lister lister{type, side, pieces, limit, {}, {}};
  if (pieces > 0 && pieces <= side * side) {
    lister.extend(0);
  }
  return lister.result;
}

int maximal(int type, int side) {
  int pieces = 1;
  while (pieces < side * side && arrangements(type, side, pieces + 1, 0).count > 0) {
    ++pieces;
  }
  return pieces;
}

}  // namespace model
