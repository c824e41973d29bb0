#pragma once

#include <algorithm>
#include <climits>
#include <type_traits>

#include "attack_table.h"
#include "board_range.h"
#include "pieces.h"

// The board's rows and columns are fixed when a core is built, so that a
// core and its tests always agree on them. Past the largest such board, a
// core is built for a number of 64-bit words instead, and holds a board of
// any shape whose cells fit in them, set once when the program starts on it
// (sides/board_core.h).
#if defined(NONATTACK_ROWS) && defined(NONATTACK_COLUMNS)
#define NONATTACK_SHAPE_AT_RUN_TIME 0  // NOLINT(cppcoreguidelines-macro-usage): chooses code
#elif defined(NONATTACK_WORDS)
#define NONATTACK_SHAPE_AT_RUN_TIME 1  // NOLINT(cppcoreguidelines-macro-usage): chooses code
#else
#error "NONATTACK_ROWS and NONATTACK_COLUMNS, or NONATTACK_WORDS, must be defined by the build"
#endif

// One program holds the cores of every board, built from the same sources.
// Each board's core lives in a namespace of its own (board4x4, board8x8,
// ..., and words5 for the boards of five words), so that their boards and
// counters never meet; the namespace is inline, so that code built for one
// board names them plainly.
// NOLINTBEGIN(cppcoreguidelines-macro-usage): only the preprocessor makes names
#define NONATTACK_JOIN_(a, b) a##b
#define NONATTACK_JOIN(a, b) NONATTACK_JOIN_(a, b)
#if NONATTACK_SHAPE_AT_RUN_TIME
#define NONATTACK_CORE NONATTACK_JOIN(words, NONATTACK_WORDS)
#else
#define NONATTACK_CORE \
  NONATTACK_JOIN(board, NONATTACK_JOIN(NONATTACK_ROWS, NONATTACK_JOIN(x, NONATTACK_COLUMNS)))
#endif
// The board's entry in the table of boards: board8x8_entry.
#define NONATTACK_CORE_ENTRY NONATTACK_JOIN(NONATTACK_CORE, _entry)
// NOLINTEND(cppcoreguidelines-macro-usage)

inline namespace NONATTACK_CORE {

#if NONATTACK_SHAPE_AT_RUN_TIME
// The board's rows and columns, and its cells, set once before anything
// else is asked of the core.
extern int N;
extern int M;
extern int CELLS;
// What the core's arrays hold: the most cells its words take, and the most
// rows and columns of such a board.
constexpr int kMostCells = 64 * NONATTACK_WORDS;
constexpr int kMostRows = std::min(kLargestSide, kMostCells);
constexpr int kMostColumns = kMostRows;
#else
constexpr int N = NONATTACK_ROWS;
constexpr int M = NONATTACK_COLUMNS;
static_assert(N > 0 && M > 0, "the board has cells");
constexpr int CELLS = N * M;
constexpr int kMostCells = CELLS;
constexpr int kMostRows = N;
constexpr int kMostColumns = M;
#endif

// What a cell holds. The board keeps plain ints so that it stays a trivially
// copyable value; these names are how the code reads them.
enum CellState : int { Free = 0, Attacked = 1, Piece = 2 };
static_assert(Free == 0, "a zero-filled board is an empty board");

#if NONATTACK_SHAPE_AT_RUN_TIME
// A count of the arrangements on this board: no run lives long enough to
// find 2^63 of them.
using Count = long long;

// The cells of a board whose columns are set at run time, row by row, read
// as a two-dimensional array: mas[row][column].
class Grid {
 public:
  int* operator[](int row) { return &cells_[row * M]; }
  const int* operator[](int row) const { return &cells_[row * M]; }

 private:
  int cells_[kMostCells] = {};
};
#else
// A count of the arrangements on this board. The most that any number of
// pieces can have belong to a piece that attacks nothing, at half the
// cells: C(cells, cells / 2). The count is an int while that fits (up to
// the 5x5 board) and 64 bits beyond, where no run lives long enough to
// overflow it.
constexpr bool arrangementsFitInt() {
  long long ways = 1;  // C(cells, k), at most INT_MAX times the cells
  for (int k = 0; k < CELLS / 2; ++k) {
    ways = ways * (CELLS - k) / (k + 1);
    if (ways > INT_MAX) {
      return false;
    }
  }
  return true;
}
using Count = std::conditional_t<arrangementsFitInt(), int, long long>;
#endif

class ChessDesk {
 public:
  // Each marks the cells that a piece of its kind on column x, row y attacks.
  // The caller puts the piece itself on (x, y) afterwards.
  void knight(int x, int y);
  void king(int x, int y);
  void queen(int x, int y);
  void bishop(int x, int y);
  void castle(int x, int y);

  // Searches the arrangements that complete this board, which holds NUM_ITER
  // pieces, the last of them on column x, row y, to NUM_FIG pieces of kind
  // `type`. Mode 1 appends each one to the arrangement file, counts it in
  // NUM_ARR and returns NUM_ARR; mode 2 returns 1 as soon as one exists, else
  // 0. Any other mode searches nothing and returns 0. The search defines it
  // (search.h).
  Count call(int mode, int x, int y, int NUM_ITER, int NUM_FIG, int type) const;

  // Appends this board to the arrangement file: "1" for a piece, "0" for any
  // other cell, a line per row and an empty line after the board.
  void Out() const;

  // mas[row][column]; a new board is all Free.
#if NONATTACK_SHAPE_AT_RUN_TIME
  Grid mas;
#else
  int mas[N][M] = {};
#endif

 private:
  void mark(int row, int column);
  void markOnBoard(int row, int column);
};

// Marks on `desk` the cells that a piece of code `type` on column x, row y
// attacks, with the operation that the code selects; any other code marks
// nothing.
void markAttacks(ChessDesk& desk, int type, int x, int y);

// The cells that a piece of code `type` attacks from each cell, as the
// marking operations mark them, made on first use: what the counting engines
// and the search's bound know of the moves.
const AttackTable& attackTable(int type);

}  // namespace NONATTACK_CORE
