#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "board_range.h"

// One arrangement of an arrangement file: the board's rows and columns, and
// its pieces as a set of cells, one bit a cell, numbered row by row from the
// file's top row (cell row * columns + column, bit cell % 64 of word cell / 64).
// The words are as many as the board's cells take, so a small board stays
// small where --unique holds an arrangement of each class.
class Arrangement {
 public:
  static constexpr int kLargestSide = ::kLargestSide;
  // A piece's kind is its PieceType code, which takes three bits.
  static constexpr int kKindBits = 3;

  long long number = 0;  // its place in the file, from 1

  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Makes it an empty board of this shape, keeping its room for the next.
  void clear(int rows, int columns);

  // Adds an empty row at the bottom: the first board's height is known only
  // once it is read.
  void addRow() { resize(rows_ + 1); }

  // Puts a piece on a cell: of PieceType code `code` where the file names it
  // by its letter, or 0 for a plain 1.
  void place(int row, int column, int code);

  bool has(int row, int column) const {
    const std::size_t cell = cellOf(row, column);
    return ((cells_.at(cell / 64) >> (cell % 64)) & 1U) != 0;
  }

  // The PieceType code of the piece on a cell, or 0 for a plain 1 or an
  // empty cell.
  int kind(int row, int column) const { return kindAt(cellOf(row, column)); }
  int kindAt(std::size_t cell) const;

  // The set of cells that hold pieces, in words of 64 cells as above.
  const std::vector<std::uint64_t>& cells() const { return cells_; }

  // Whether its pieces' kinds are named: never in a file of one kind, nor
  // on a board without pieces.
  bool hasKinds() const { return !kinds_.empty(); }

 private:
  std::size_t cellOf(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }
  void resize(int rows);

  int rows_ = 0;
  int columns_ = 0;
  std::vector<std::uint64_t> cells_;
  // Bit b of the code of each piece on the cells of word w in kinds_[w *
  // kKindBits + b]; empty until a piece with a kind is placed. Bit planes
  // rather than a code a cell keep an arrangement small.
  std::vector<std::uint64_t> kinds_;
};

// How a file marks its pieces: by 1s, all of one kind that the file does
// not name, or by their letters (the letters of kPieces); None until a
// piece is read.
enum class Marks { None, Ones, Letters };

// Reads an arrangement file as the programs write it: blocks of R rows of C
// characters, each row ended by a line feed, each block followed by an
// empty line. A row holds 0 for an empty square and either 1 for a piece,
// in a file of one kind, or a piece's letter (K, Q, ...), in a file of
// several; a file holds 1s or letters, never both. The first block's shape,
// C the length of its rows and R their number, is every block's. It
// streams: what it holds is one arrangement and the start of one line,
// however long the lines are.
class ArrangementReader {
 public:
  // `name` names the file in messages.
  ArrangementReader(std::istream& in, std::string name);

  // Reads the next arrangement into `arrangement`. False at the end of the
  // file, or where the file is not as above; then error() says why.
  bool next(Arrangement& arrangement);

  // What was wrong, as "output.txt:17: expected a row of 8 characters 0 or
  // 1, found '01x00000'", or empty.
  const std::string& error() const { return error_; }

  // The rows and columns of the file's boards, or 0 before the first.
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // How the file marks its pieces, as far as it has been read.
  Marks marks() const { return marks_; }

 private:
  // A line as read: its first characters, and what else is known of it.
  struct Line {
    std::string start;            // at most kKept characters
    std::size_t length = 0;       // all of them, the line end left out
    bool ended = false;           // by a line feed, rather than by the end of the file
    bool carriageReturn = false;  // a CR came before the line feed
  };
  static constexpr std::size_t kKept = 40;
  static_assert(kKept >= static_cast<std::size_t>(Arrangement::kLargestSide),
                "a row is read from the characters kept of its line");

  // The next line, valid until the one after it is read.
  const Line& readLine();
  bool row(const Line& line, int k, Arrangement& arrangement);
  Marks expectedIn(const std::string& text) const;
  static std::string characters(Marks marks);
  bool gap(const Line& line, int rows);
  bool fail(long long line, const std::string& what);
  static std::string shown(const Line& line);

  std::streambuf* in_;
  std::string name_;
  long long line_ = 0;  // the number of the last line read
  long long count_ = 0;
  int rows_ = 0;
  int columns_ = 0;
  Marks marks_ = Marks::None;
  long long marksLine_ = 0;  // the line whose piece decided marks_
  std::string error_;
  Line line_read_;
};
