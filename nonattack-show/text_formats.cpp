/*
 * Writes one arrangement as a line of text, either its squares or its FEN placement, by scanning
 * the cells from row 0, the top rank, and left to right within each row.
 */
#include "text_formats.h"

#include "diagrams.h"

std::string squaresOf(const Arrangement& arrangement) {
  std::string line;
  for (int row = 0; row < arrangement.rows(); ++row) {
    for (int column = 0; column < arrangement.columns(); ++column) {
      if (arrangement.has(row, column)) {
        line += line.empty() ? "" : " ";
        if (const int kind = arrangement.kind(row, column); kind != 0) {
          line += pieceLetter(kind);
        }
        line += squareName(row, column, arrangement.rows());
      }
    }
  }
  return line;
}

std::string fenOf(const Arrangement& arrangement, int piece) {
  std::string fen;
  for (int row = 0; row < arrangement.rows(); ++row) {
    int empty = 0;
    for (int column = 0; column < arrangement.columns(); ++column) {
      if (arrangement.has(row, column)) {
        fen += (empty > 0 ? std::to_string(empty) : "") +
               pieceLetter(pieceOn(arrangement, row, column, piece));
        empty = 0;
      } else {
        ++empty;
      }
    }
    // The run still open at the row's end goes before the slash: cells 0100 give "1", the letter,
    // then "2".
    fen += (empty > 0 ? std::to_string(empty) : "") + (row + 1 < arrangement.rows() ? "/" : "");
  }
  return fen;
}
