#pragma once

#include <string>
#include <vector>

#include "chess_desk.h"

// A board as rows of text, for messages that show what went wrong:
// "." free, "x" attacked, "P" a piece.
inline std::vector<std::string> picture(const ChessDesk& desk) {
  std::vector<std::string> rows;
  // A board past the cores' sides is not an array of rows: by index.
  for (int y = 0; y < N; ++y) {  // NOLINT(modernize-loop-convert)
    std::string line;
    for (int x = 0; x < M; ++x) {
      const int cell = desk.mas[y][x];
      line += cell == Free ? '.' : cell == Attacked ? 'x' : cell == Piece ? 'P' : '?';
    }
    rows.push_back(line);
  }
  return rows;
}

using Marker = void (ChessDesk::*)(int x, int y);

struct Marking {
  int type;
  Marker mark;
  const char* name;
};

inline constexpr Marking kMarkings[] = {
    {Knight, &ChessDesk::knight, "knight"}, {King, &ChessDesk::king, "king"},
    {Queen, &ChessDesk::queen, "queen"},    {Bishop, &ChessDesk::bishop, "bishop"},
    {Castle, &ChessDesk::castle, "castle"},
};
