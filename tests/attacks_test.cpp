// The five marking operations on this build's board, against the chess rules
// as the model states them.
#include <gtest/gtest.h>

#include "chess_desk.h"
#include "desk_picture.h"
#include "model.h"

namespace {

// Every piece but the knight also marks its own cell; the caller then puts
// the piece there.
TEST(AttackMarks, AreExactlyTheAttackedCellsOnEverySquare) {
  for (const Marking& piece : kMarkings) {
    for (int a = 0; a < N * M; ++a) {
      ChessDesk desk;
      (desk.*piece.mark)(a % M, a / M);

      ChessDesk expected;
      for (int b = 0; b < N * M; ++b) {
        const bool marked = b == a ? piece.type != Knight : model::attacks(piece.type, N, M, a, b);
        expected.mas[b / M][b % M] = marked ? Attacked : Free;
      }
      EXPECT_EQ(picture(desk), picture(expected))
          << piece.name << " on column " << a % M << ", row " << a / M;
    }
  }
}

TEST(AttackMarks, NeverTurnAPieceIntoAMark) {
  ChessDesk full;
  for (int b = 0; b < N * M; ++b) {
    full.mas[b / M][b % M] = Piece;
  }
  for (const Marking& piece : kMarkings) {
    for (int a = 0; a < N * M; ++a) {
      ChessDesk desk = full;
      (desk.*piece.mark)(a % M, a / M);
      EXPECT_EQ(picture(desk), picture(full))
          << piece.name << " on column " << a % M << ", row " << a / M;
    }
  }
}

}  // namespace
