#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>

#include "board_range.h"

// One arrangement of an arrangement file: the board's rows and columns, and
// its rows as they stand in the file, top row first, a bit per column (bit
// 0 the first character of a row).
struct Arrangement {
  // Only a board with a core is listed.
  static constexpr int kLargestSide = ::kLargestCoreSide;
  static_assert(kLargestSide <= 16, "a row is held in 16 bits");
  // A piece's kind is its PieceType code, which takes three bits.
  static constexpr int kKindBits = 3;

  int rows = 0;
  int columns = 0;
  std::array<std::uint16_t, kLargestSide> cells{};  // a row each
  // The kind of each piece where the file names pieces by their letters:
  // bit b of its code in kinds[b], rows and columns as in `cells`. All 0 in
  // a file of one kind, whose pieces are plain 1s. Bit planes rather than a
  // code a cell keep an arrangement small where --unique holds many.
  std::array<std::array<std::uint16_t, kLargestSide>, kKindBits> kinds{};
  long long number = 0;  // its place in the file, from 1

  bool has(int row, int column) const { return ((cells.at(row) >> column) & 1U) != 0; }

  // The PieceType code of the piece on a cell, or 0 for a plain 1 or an
  // empty cell.
  int kind(int row, int column) const {
    int code = 0;
    for (int bit = 0; bit < kKindBits; ++bit) {
      code |= static_cast<int>((kinds.at(bit).at(row) >> column) & 1U) << bit;
    }
    return code;
  }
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
