#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "arrangement_file.h"

// How diagrams look.
struct Look {
  int piece = 0;        // the code of a file of one kind's piece, or 0 for a neutral mark
  bool colour = false;  // light and dark squares and glyphs, for a terminal
  int width = 80;       // the columns a row of diagrams may fill
  int columns = 0;      // the diagrams a row holds at most, or 0 for as many as fit
};

// The chess glyph of a piece of code `piece`, or "" for none.
const char* pieceGlyph(int piece);

// The letter of a piece of code `piece` in plain text and in FEN, or "*"
// for none.
char pieceLetter(int piece);

// The code of the piece on a cell that holds one: the kind the file names,
// or `piece` where the file holds plain 1s.
inline int pieceOn(const Arrangement& arrangement, int row, int column, int piece) {
  const int kind = arrangement.kind(row, column);
  return kind != 0 ? kind : piece;
}

// The name of a file, counted from 0 at the left: a to z, then aa, ab, ...
// as a spreadsheet names its columns.
std::string fileName(int column);

// The name of a square of a board of `rows` rows, as on a chess diagram:
// its file, then its rank from 1 at the bottom ("a8", "p16", "af32").
std::string squareName(int row, int column, int rows);

// Whether a square of a board of `rows` rows is light: a1, in the bottom
// left corner, is dark on every board, as on the chessboard.
inline bool lightSquare(int row, int column, int rows) {
  return (rows - 1 - row + column) % 2 != 0;
}

// Prints diagrams of arrangements side by side, as many as the width
// holds, a row of them at a time: each with its title above it, the ranks
// along its left side and the files below it.
class DiagramRows {
 public:
  DiagramRows(std::ostream& out, const Look& look) : out_(out), look_(look) {}
  DiagramRows(const DiagramRows&) = delete;
  DiagramRows& operator=(const DiagramRows&) = delete;
  DiagramRows(DiagramRows&&) = delete;
  DiagramRows& operator=(DiagramRows&&) = delete;
  ~DiagramRows() { finish(); }

  void add(const Arrangement& arrangement, const std::string& title);

  // Prints the diagrams held.
  void finish();

 private:
  // A diagram's lines, and the columns each takes on the screen.
  struct Drawn {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int width = 0;  // the widest
  };

  // Draws into `drawn`, whose room is kept from diagram to diagram.
  void draw(const Arrangement& arrangement, const std::string& title, Drawn& drawn) const;

  std::ostream& out_;
  Look look_;
  std::vector<Drawn> held_;  // a row's diagrams, the first `holding_` of them drawn
  std::size_t holding_ = 0;
  std::string line_;
  int perRow_ = 0;
};
