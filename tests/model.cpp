#include "model.h"

#include <algorithm>
#include <cstdlib>

namespace model {

bool attacks(int type, int rows, int columns, int a, int b) {
  static_cast<void>(rows);  // the rule needs only where the two cells stand
  const int dx = std::abs(a % columns - b % columns);
  const int dy = std::abs(a / columns - b / columns);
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

bool attacks(int type, int side, int a, int b) {
  return attacks(type, side, side, a, b);
}

std::string block(int rows, int columns, const std::vector<int>& cells) {
  std::string text;
  for (int cell = 0; cell < rows * columns; ++cell) {
    bool piece = false;
    for (const int c : cells) {
      piece = piece || c == cell;
    }
    text += piece ? '1' : '0';
    if (cell % columns == columns - 1) {
      text += '\n';
    }
  }
  return text + '\n';
}

std::string block(int side, const std::vector<int>& cells) {
  return block(side, side, cells);
}

std::vector<std::vector<int>> blocks(const std::string& file, int rows, int columns) {
  std::vector<std::vector<int>> found;
  const std::size_t size = static_cast<std::size_t>(rows) * (columns + 1) + 1;
  for (std::size_t at = 0; at + size <= file.size(); at += size) {
    std::vector<int> cells;
    for (int cell = 0; cell < rows * columns; ++cell) {
      if (file[at + static_cast<std::size_t>(cell / columns) * (columns + 1) + cell % columns] ==
          '1') {
        cells.push_back(cell);
      }
    }
    found.push_back(cells);
  }
  return found;
}

std::vector<std::vector<int>> blocks(const std::string& file, int side) {
  return blocks(file, side, side);
}

namespace {

struct Lister {
  int type;
  int rows;
  int columns;
  int pieces;
  long long limit;
  Arrangements result;
  std::vector<int> cells;

  bool fitsWithAll(int cell) const {
    return std::none_of(cells.begin(), cells.end(),
                        [&](int c) { return attacks(type, rows, columns, c, cell); });
  }

  // Extends `cells` with every later cell in turn. A set that already holds
  // two pieces attacking each other is never extended: no superset of it can
  // be an arrangement.
  void extend(int from) {
    if (static_cast<int>(cells.size()) == pieces) {
      ++result.count;
      if (limit < 0 || result.count <= limit) {
        result.file += block(rows, columns, cells);
      }
      return;
    }
    for (int cell = from; cell < rows * columns && (limit < 0 || result.count <= limit); ++cell) {
      if (fitsWithAll(cell)) {
        cells.push_back(cell);
        extend(cell + 1);
        cells.pop_back();
      }
    }
  }
};

}  // namespace

Arrangements arrangementsOn(int type, int rows, int columns, int pieces, long long limit) {
  Lister lister{type, rows, columns, pieces, limit, {}, {}};
  if (pieces > 0 && pieces <= rows * columns) {
    lister.extend(0);
  }
  return lister.result;
}

Arrangements arrangements(int type, int side, int pieces, long long limit) {
  return arrangementsOn(type, side, side, pieces, limit);
}

int maximal(int type, int rows, int columns) {
  int pieces = 1;
  while (pieces < rows * columns && arrangementsOn(type, rows, columns, pieces + 1, 0).count > 0) {
    ++pieces;
  }
  return pieces;
}

int maximal(int type, int side) {
  return maximal(type, side, side);
}

}  // namespace model
