// Pieces of several kinds counted the plain way, as a reference to time the
// engine against: one attack mask per kind and cell, worked out here from
// the moves, the kinds placed in the order the set gives them, alike pieces
// in increasing cell order, every arrangement counted where its last piece
// stands. One core, no other tricks.
//   mixed_reference ROWS COLUMNS SET, SET as 2K2Q2B1N
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Cells = std::array<std::uint64_t, 4>;  // a bit a cell, up to 256 cells

int rows = 0;
int columns = 0;
std::vector<char> kinds;                // one entry a piece, in the set's order
std::vector<std::vector<Cells>> masks;  // by piece, by cell: the cell and what it attacks
std::uint64_t arrangements = 0;

bool attacks(char kind, int a, int b) {
  const int down = std::abs(a / columns - b / columns);
  const int across = std::abs(a % columns - b % columns);
  switch (kind) {
    case 'K': return down <= 1 && across <= 1;
    case 'Q': return down == 0 || across == 0 || down == across;
    case 'B': return down == across;
    case 'R': return down == 0 || across == 0;
    default: return down * across == 2;  // 'N'
  }
}

int words = 1;  // of each mask that the board uses

bool has(const Cells& cells, int cell) {
  return ((cells[static_cast<std::size_t>(cell / 64)] >> (cell % 64)) & 1U) != 0;
}

bool meet(const Cells& a, const Cells& b) {
  std::uint64_t both = 0;
  for (int k = 0; k < words; ++k) {
    both |= a[static_cast<std::size_t>(k)] & b[static_cast<std::size_t>(k)];
  }
  return both != 0;
}

// Places piece `at` and those after it on cells that no placed piece
// attacks and from which they attack none: `taken` holds the placed pieces'
// cells and what they attack, `occupied` their cells; a piece of the same
// kind as the one before it goes on a later cell.
void place(std::size_t at, int from, const Cells& taken, const Cells& occupied) {
  if (at == kinds.size()) {
    ++arrangements;
    return;
  }
  const bool alike = at > 0 && kinds[at] == kinds[at - 1];
  for (int cell = alike ? from : 0; cell < rows * columns; ++cell) {
    const Cells& mine = masks[at][static_cast<std::size_t>(cell)];
    if (has(taken, cell) || meet(mine, occupied)) {
      continue;
    }
    Cells nextTaken = taken;
    Cells nextOccupied = occupied;
    for (int k = 0; k < words; ++k) {
      nextTaken[static_cast<std::size_t>(k)] |= mine[static_cast<std::size_t>(k)];
    }
    nextOccupied[static_cast<std::size_t>(cell / 64)] |= std::uint64_t{1} << (cell % 64);
    place(at + 1, cell + 1, nextTaken, nextOccupied);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);  // NOLINT(*-pointer-arithmetic): argv
  if (args.size() != 3) {
    std::cerr << "usage: mixed_reference ROWS COLUMNS SET, SET as 2K2Q2B1N\n";
    return 2;
  }
  rows = std::stoi(args[0]);
  columns = std::stoi(args[1]);
  if (rows < 1 || columns < 1 || rows * columns > 256) {
    std::cerr << "mixed_reference: a board of at most 256 cells\n";
    return 2;
  }
  words = (rows * columns + 63) / 64;
  int count = 0;
  for (const char c : args[2]) {
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      count = count * 10 + (c - '0');
      continue;
    }
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (std::string("KQBRN").find(kind) == std::string::npos) {
      std::cerr << "mixed_reference: '" << c << "' names no piece\n";
      return 2;
    }
    kinds.insert(kinds.end(), static_cast<std::size_t>(count == 0 ? 1 : count), kind);
    count = 0;
  }
  for (const char kind : kinds) {
    std::vector<Cells> byCell(static_cast<std::size_t>(rows * columns), Cells{});
    for (int a = 0; a < rows * columns; ++a) {
      for (int b = 0; b < rows * columns; ++b) {
        if (a == b || attacks(kind, a, b)) {
          byCell[static_cast<std::size_t>(a)][static_cast<std::size_t>(b / 64)] |= std::uint64_t{1}
                                                                                   << (b % 64);
        }
      }
    }
    masks.push_back(byCell);
  }
  if (kinds.size() <= static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {
    place(0, 0, Cells{}, Cells{});
  }
  std::cout << arrangements << '\n';
  return 0;
}
