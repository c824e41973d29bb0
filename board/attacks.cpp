#include <algorithm>
#include <array>
#include <optional>

#include "chess_desk.h"

inline namespace NONATTACK_CORE {

// Targets off the board are skipped, and a piece is never turned into a mark.
void ChessDesk::mark(int row, int column) {
  if (row >= 0 && row < N && column >= 0 && column < M) {
    markOnBoard(row, column);
  }
}

void ChessDesk::markOnBoard(int row, int column) {
  if (mas[row][column] != Piece) {
    mas[row][column] = Attacked;
  }
}

// The eight L-shaped moves: two columns and one row, or one column and two rows.
void ChessDesk::knight(int x, int y) {
  constexpr int columnSteps[] = {-2, -1, 1, 2};
  for (const int k : columnSteps) {
    const int i = 1 + (k < 0 ? -k : k) % 2;
    mark(y + i, x + k);
    mark(y - i, x + k);
  }
}

void ChessDesk::king(int x, int y) {
  for (int i = -1; i <= 1; ++i) {
    for (int k = -1; k <= 1; ++k) {
      mark(y + i, x + k);
    }
  }
}

// Lines of attack are not blocked: a line piece marks every cell of its lines
// up to the edge of the board, its own cell included.
void ChessDesk::queen(int x, int y) {
  for (int i = 0; i < std::max(N, M); ++i) {
    // cppcheck-suppress knownConditionTrueFalse ; false past the shorter side of a rectangle
    if (i < N) {
      markOnBoard(i, x);
    }
    // cppcheck-suppress knownConditionTrueFalse ; false past the shorter side of a rectangle
    if (i < M) {
      markOnBoard(y, i);
    }
  }
  bishop(x, y);
}

// The offsets i from 1 - T to T - 1 whose cells lie off the board would be
// skipped one by one; each diagonal's loop runs over the rest of them alone,
// in the same order. T is the longer side, which a diagonal never outruns.
void ChessDesk::bishop(int x, int y) {
  const int T = std::max(N, M);
  for (int i = std::max({1 - T, -y, -x}), last = std::min({T - 1, N - 1 - y, M - 1 - x}); i <= last;
       ++i) {
    markOnBoard(y + i, x + i);
  }
  for (int i = std::max({1 - T, -y, x - (M - 1)}), last = std::min({T - 1, N - 1 - y, x});
       i <= last; ++i) {
    markOnBoard(y + i, x - i);
  }
}

void ChessDesk::castle(int x, int y) {
  for (int i = 0; i < M; ++i) {
    markOnBoard(y, i);
  }
  for (int i = 0; i < N; ++i) {
    markOnBoard(i, x);
  }
}

void markAttacks(ChessDesk& desk, int type, int x, int y) {
  switch (type) {
    case Knight: desk.knight(x, y); break;
    case King: desk.king(x, y); break;
    case Queen: desk.queen(x, y); break;
    case Bishop: desk.bishop(x, y); break;
    case Castle: desk.castle(x, y); break;
    default: break;  // a piece of any other code attacks nothing
  }
}

[[gnu::cold]] const AttackTable& attackTable(int type) {
  // A program counts or searches one piece, so only its table is made.
  static std::array<std::optional<AttackTable>, kPieces.size() + 1> made;
  const PieceFacts* piece = pieceFacts(type);
  std::optional<AttackTable>& table = made.at(piece != nullptr ? piece->code : 0);
  if (!table) {
    table.emplace(N, M);
    for (int cell = 0; cell < CELLS; ++cell) {
      ChessDesk desk;
      markAttacks(desk, piece != nullptr ? piece->code : 0, cell % M, cell / M);
      for (int other = 0; other < CELLS; ++other) {
        if (other != cell && desk.mas[other / M][other % M] == Attacked) {
          table->set(cell, other);
        }
      }
    }
  }
  return *table;
}

}  // namespace NONATTACK_CORE
