#include "chess_desk.h"
#include "output_file.h"

inline namespace NONATTACK_CORE {

void ChessDesk::Out() const {
  char text[N * (M + 1) + 1];
  int k = 0;
  // cppcheck-suppress constVariable ; a row of a const board is already const
  for (const auto& row : mas) {
    for (const int cell : row) {
      text[k++] = cell == Piece ? '1' : '0';
    }
    text[k++] = '\n';
  }
  text[k++] = '\n';
  appendOutput(text, sizeof text);
}

}  // namespace NONATTACK_CORE
