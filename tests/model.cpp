#include "model.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>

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

namespace {

void countSets(int type, int rows, int columns, int from, std::vector<int>& cells,
               std::vector<long long>& counts) {
  if (counts.size() <= cells.size()) {
    counts.resize(cells.size() + 1);
  }
  ++counts[cells.size()];
  for (int cell = from; cell < rows * columns; ++cell) {
    if (std::none_of(cells.begin(), cells.end(),
                     [&](int c) { return attacks(type, rows, columns, c, cell); })) {
      cells.push_back(cell);
      countSets(type, rows, columns, cell + 1, cells, counts);
      cells.pop_back();
    }
  }
}

}  // namespace

std::vector<long long> countsOn(int type, int rows, int columns) {
  std::vector<int> cells;
  std::vector<long long> counts;
  countSets(type, rows, columns, 0, cells, counts);
  return counts;
}

Arrangements arrangements(int type, int side, int pieces, long long limit) {
  return arrangementsOn(type, side, side, pieces, limit);
}

std::string decimalSum(const std::string& a, const std::string& b) {
  std::string sum;  // the lowest digit first, until turned at the end
  int carry = 0;
  for (std::size_t k = 0; k < std::max(a.size(), b.size()) || carry != 0; ++k) {
    const int digit = carry + (k < a.size() ? a[a.size() - 1 - k] - '0' : 0) +
                      (k < b.size() ? b[b.size() - 1 - k] - '0' : 0);
    sum += static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  std::reverse(sum.begin(), sum.end());
  return sum;
}

std::string decimalProduct(const std::string& a, unsigned factor) {
  std::string product;  // the lowest digit first, until turned at the end
  unsigned long long carry = 0;
  for (std::size_t k = a.size(); k-- > 0;) {
    carry += static_cast<unsigned long long>(a[k] - '0') * factor;
    product += static_cast<char>('0' + carry % 10);
    carry /= 10;
  }
  for (; carry != 0; carry /= 10) {
    product += static_cast<char>('0' + carry % 10);
  }
  while (product.size() > 1 && product.back() == '0') {
    product.pop_back();
  }
  std::reverse(product.begin(), product.end());
  return product.empty() ? "0" : product;
}

std::vector<std::string> castleCounts(int rows, int columns) {
  std::vector<std::string> ways = {"1"};  // by number of castles on the rows so far
  for (int row = 0; row < rows; ++row) {
    std::vector<std::string> next = ways;
    next.emplace_back("0");
    for (std::size_t k = 1; k < next.size(); ++k) {
      const int free = columns - static_cast<int>(k - 1);
      if (free > 0) {
        next[k] = decimalSum(next[k], decimalProduct(ways[k - 1], static_cast<unsigned>(free)));
      }
    }
    ways = next;
  }
  while (ways.size() > 1 && ways.back() == "0") {
    ways.pop_back();
  }
  return ways;
}

namespace {

// Whole numbers of any size in decimal digits, for the castles kept.
class Decimals {
 public:
  explicit Decimals(int largest) {
    for (int n = 0; n <= largest; ++n) {  // Pascal's triangle
      choose_.emplace_back(static_cast<std::size_t>(n) + 1, "1");
      for (int k = 1; k < n; ++k) {
        const auto& above = choose_[static_cast<std::size_t>(n - 1)];
        choose_.back()[static_cast<std::size_t>(k)] =
            decimalSum(above[static_cast<std::size_t>(k - 1)], above[static_cast<std::size_t>(k)]);
      }
    }
  }

  std::string choose(int n, int k) const {
    return k < 0 || k > n ? "0" : choose_[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
  }

  static std::string factorial(int n) {
    std::string product = "1";
    for (int k = 2; k <= n; ++k) {
      product = decimalProduct(product, static_cast<unsigned>(k));
    }
    return product;
  }

  // (2j - 1)!!, the ways to pair off 2j things.
  static std::string pairings(int j) {
    std::string product = "1";
    for (int k = 3; k < 2 * j; k += 2) {
      product = decimalProduct(product, static_cast<unsigned>(k));
    }
    return product;
  }

  // a b, digit by digit of b.
  static std::string times(const std::string& a, const std::string& b) {
    std::string product = "0";
    for (const char digit : b) {
      product = decimalSum(decimalProduct(product, 10),
                           decimalProduct(a, static_cast<unsigned>(digit - '0')));
    }
    return product;
  }

  static std::string doubled(std::string x, int times) {
    for (int k = 0; k < times; ++k) {
      x = decimalProduct(x, 2);
    }
    return x;
  }

 private:
  std::vector<std::vector<std::string>> choose_;
};

}  // namespace

std::vector<std::vector<std::string>> castlesKept(int rows, int columns) {
  const Decimals d(std::max(rows, columns));
  const auto none = [&] {
    return std::vector<std::string>(static_cast<std::size_t>(rows * columns) + 1, "0");
  };
  const auto add = [](std::vector<std::string>& kept, int castles, const std::string& ways) {
    kept[static_cast<std::size_t>(castles)] =
        decimalSum(kept[static_cast<std::size_t>(castles)], ways);
  };
  std::vector<std::string> identity = castleCounts(rows, columns);
  identity.resize(static_cast<std::size_t>(rows * columns) + 1, "0");
  // The half turn: j castles and their images on j of the pairs of rows and
  // j of the pairs of columns, matched in j! ways, each match in two; the
  // centre, where there is one, stays.
  std::vector<std::string> halfTurn = none();
  for (int j = 0; j <= std::min(rows / 2, columns / 2); ++j) {
    const std::string ways = Decimals::doubled(
        Decimals::times(Decimals::times(d.choose(rows / 2, j), d.choose(columns / 2, j)),
                        Decimals::factorial(j)),
        j);
    add(halfTurn, 2 * j, ways);
    if (rows % 2 == 1 && columns % 2 == 1) {
      add(halfTurn, 2 * j + 1, ways);
    }
  }
  // A mirror of the rows: a castle off the middle row shares its column with
  // its image, and the middle row holds one castle.
  std::vector<std::string> mirrorRows = none();
  std::vector<std::string> mirrorColumns = none();
  mirrorRows[0] = mirrorColumns[0] = "1";
  if (rows % 2 == 1) {
    mirrorRows[1] = std::to_string(columns);
  }
  if (columns % 2 == 1) {
    mirrorColumns[1] = std::to_string(rows);
  }
  if (rows != columns) {
    return {identity, halfTurn, mirrorRows, mirrorColumns};
  }
  const int n = rows;
  // A quarter turn: orbits of four castles, each on two pairs of lines taken
  // whole as rows and as columns: 2j of the n / 2 pairs paired off, each pair
  // of pairs in two ways; and the centre.
  std::vector<std::string> quarterTurn = none();
  for (int j = 0; 4 * j <= n; ++j) {
    const std::string ways =
        Decimals::doubled(Decimals::times(d.choose(n / 2, 2 * j), Decimals::pairings(j)), j);
    add(quarterTurn, 4 * j, ways);
    if (n % 2 == 1) {
      add(quarterTurn, 4 * j + 1, ways);
    }
  }
  // A mirror of the diagonal: symmetric placements, j pairs of rows swapped
  // and f rows with their castle on the mirror's line.
  std::vector<std::string> mirrorDiagonal = none();
  for (int j = 0; 2 * j <= n; ++j) {
    for (int f = 0; 2 * j + f <= n; ++f) {
      add(mirrorDiagonal, 2 * j + f,
          Decimals::times(Decimals::times(d.choose(n, 2 * j), Decimals::pairings(j)),
                          d.choose(n - 2 * j, f)));
    }
  }
  return {identity,   quarterTurn,   halfTurn,       quarterTurn,
          mirrorRows, mirrorColumns, mirrorDiagonal, mirrorDiagonal};
}

std::string pairsApart(int type, int rows, int columns) {
  long long apart = 0;
  for (int a = 0; a < rows * columns; ++a) {
    for (int b = a + 1; b < rows * columns; ++b) {
      apart += attacks(type, rows, columns, a, b) || attacks(type, rows, columns, b, a) ? 0 : 1;
    }
  }
  return std::to_string(apart);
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

namespace {

// The turns and mirrors of a board as maps of (row, column), all eight on a
// square, and on any other board those that keep its shape.
std::vector<std::vector<int>> imagesOf(int rows, int columns) {
  std::vector<std::vector<int>> maps;
  const int R = rows - 1;
  const int C = columns - 1;
  for (int way = 1; way < 8; ++way) {
    if (rows != columns && way >= 4) {
      break;
    }
    std::vector<int> image(static_cast<std::size_t>(rows * columns));
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        int to = 0;
        switch (way) {
          case 1: to = (R - r) * columns + c; break;        // top to bottom
          case 2: to = r * columns + (C - c); break;        // left to right
          case 3: to = (R - r) * columns + (C - c); break;  // half turn
          case 4: to = c * columns + r; break;              // main diagonal
          case 5: to = (C - c) * columns + (R - r); break;  // other diagonal
          case 6: to = c * columns + (R - r); break;        // quarter turn
          default: to = (C - c) * columns + r; break;       // three quarters
        }
        image[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
              static_cast<std::size_t>(c)] = to;
      }
    }
    maps.push_back(image);
  }
  return maps;
}

struct MixedLister {
  int rows;
  int columns;
  std::vector<MixedKind> kinds;
  MixedArrangements result;
  std::string board;
  std::vector<std::pair<int, int>> pieces;  // (cell, code) of each piece, in cell order
  std::vector<std::vector<int>> images = imagesOf(rows, columns);

  // Whether a piece of `type` on `cell` and every piece on the cells before
  // it leave each other alone.
  bool fits(int type, int cell) const {
    return std::none_of(pieces.begin(), pieces.end(), [&](const std::pair<int, int>& piece) {
      return attacks(type, rows, columns, cell, piece.first) ||
             attacks(piece.second, rows, columns, piece.first, cell);
    });
  }

  // A cell's rank in the order of labellings: its kind's place, or past
  // the kinds for none.
  std::size_t rank(char c) const {
    std::size_t k = 0;
    while (k < kinds.size() && kinds[k].letter != c) {
      ++k;
    }
    return k;
  }

  void keep() {
    ++result.count;
    result.boards.push_back(board);
    for (const std::vector<int>& image : images) {
      std::string moved(board.size(), '0');
      for (std::size_t cell = 0; cell < board.size(); ++cell) {
        moved[static_cast<std::size_t>(image[cell])] = board[cell];
      }
      const auto differ = std::mismatch(board.begin(), board.end(), moved.begin());
      if (differ.first != board.end() && rank(*differ.second) < rank(*differ.first)) {
        return;  // the image comes first
      }
    }
    result.firsts.push_back(board);
  }

  // Labels `cell` with each kind that has pieces left in turn, then with
  // none. A labelling whose pieces attack one another already is never
  // extended: nothing added mends it.
  void label(int cell) {
    const int cells = rows * columns;
    const int left =
        std::accumulate(kinds.begin(), kinds.end(), 0,
                        [](int sum, const MixedKind& kind) { return sum + kind.count; });
    if (left == 0) {
      keep();
      return;
    }
    if (cell == cells || left > cells - cell) {
      return;
    }
    for (MixedKind& kind : kinds) {
      if (kind.count > 0 && fits(kind.type, cell)) {
        --kind.count;
        board[static_cast<std::size_t>(cell)] = kind.letter;
        pieces.emplace_back(cell, kind.type);
        label(cell + 1);
        pieces.pop_back();
        board[static_cast<std::size_t>(cell)] = '0';
        ++kind.count;
      }
    }
    label(cell + 1);
  }
};

}  // namespace

MixedArrangements mixedArrangements(int rows, int columns, const std::vector<MixedKind>& kinds) {
  MixedLister lister{
      rows, columns, kinds, {}, std::string(static_cast<std::size_t>(rows * columns), '0'), {}};
  lister.label(0);
  return lister.result;
}

}  // namespace model
