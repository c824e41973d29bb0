#pragma once

// The board side is fixed when a program is built: one definition sets both
// dimensions, so a program and its tests always agree on it.
#ifndef NONATTACK_SIDE
#error "NONATTACK_SIDE must be defined by the build"
#endif

constexpr int N = NONATTACK_SIDE;  // rows
constexpr int M = NONATTACK_SIDE;  // columns
static_assert(N > 0 && N == M, "the board is a non-empty square");

// What a cell holds. The board keeps plain ints so that it stays a trivially
// copyable value; these names are how the code reads them.
enum CellState : int { Free = 0, Attacked = 1, Piece = 2 };
static_assert(Free == 0, "a zero-filled board is an empty board");

// Piece codes as the user types them. Any other code is a piece that attacks
// nothing.
enum PieceType : int { Knight = 1, King = 2, Queen = 3, Bishop = 4, Castle = 5 };

// What `call` is asked to do: list every arrangement, or only tell whether one
// exists.
enum Mode : int { AllArrangements = 1, MaximalNumber = 2 };

// Arrangements found by every mode-1 search of this run.
extern int NUM_ARR;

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
  // 0. Any other mode searches nothing and returns 0.
  int call(int mode, int x, int y, int NUM_ITER, int NUM_FIG, int type) const;

  // Appends this board to the arrangement file: "1" for a piece, "0" for any
  // other cell, a line per row and an empty line after the board.
  void Out() const;

  // mas[row][column]; a new board is all Free.
  int mas[N][M] = {};

 private:
  void mark(int row, int column);
};

// The maximal-number mode as the dialogues run it: searches `desk` for one
// more piece each time until that fails, and returns the last number that fit.
int maximalNumber(const ChessDesk& desk, int type);
