// Prints the names by which the command lines take a piece, from the one
// table of pieces, for the completion script that the build makes.
#include <iostream>

#include "pieces.h"

int main() {
  const char* separator = "";
  for (const PieceFacts& piece : kPieces) {
    std::cout << separator << piece.name;
    if (piece.chessName != nullptr) {
      std::cout << ' ' << piece.chessName;
    }
    separator = " ";
  }
  std::cout << '\n';
  return std::cout ? 0 : 1;
}
