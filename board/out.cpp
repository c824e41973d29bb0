#include "chess_desk.h"
#include "output_file.h"

inline namespace NONATTACK_CORE {

void ChessDesk::Out() const {
  char text[kMostCells + kMostRows + 1];  // the first N * (M + 1) + 1 are written
  int k = 0;
  // A board past the cores' sides is not an array of rows: by index.
  for (int y = 0; y < N; ++y) {  // NOLINT(modernize-loop-convert)
    for (int x = 0; x < M; ++x) {
      text[k++] = mas[y][x] == Piece ? '1' : '0';
    }
    text[k++] = '\n';
  }
  text[k] = '\n';
  appendOutput(text, static_cast<std::size_t>(N) * static_cast<std::size_t>(M + 1) + 1);
}

}  // namespace NONATTACK_CORE
