/*
 * Reads boards one at a time from text and keeps each as bits: one bit a cell, with planes for the
 * kinds once a lettered piece is placed. next() takes lines from readLine(), has row() check and
 * store each, and has gap() check the empty line that closes the block. The first board fixes the
 * width and height of those after it, and the first row with a piece fixes whether the file holds
 * 1s or letters. The first failure stays in error_ and ends the reading.
 */
#include "arrangement_file.h"

#include <algorithm>
#include <utility>

#include "pieces.h"

namespace {

// The letters that name pieces, in the order of kPieces.
std::string pieceLetters() {
  std::string letters;
  for (const PieceFacts& piece : kPieces) {
    letters += piece.letter;
  }
  return letters;
}

// A letter's place here is its piece's index in kPieces, which row() relies on. This must stay
// above kMarks, which is built from it: both are initialised in order.
const std::string kLetters = pieceLetters();
const std::string kMarks = "01" + kLetters;  // every character a row may hold

static_assert(kLastPiece < (1 << Arrangement::kKindBits), "a kind is held in kKindBits bits");
constexpr auto kPlanes = static_cast<std::size_t>(Arrangement::kKindBits);

}  // namespace

// The width is set first because resize() computes the words from it, and both vectors are emptied
// so that the words it adds are zero.
void Arrangement::clear(int rows, int columns) {
  columns_ = columns;
  cells_.clear();
  kinds_.clear();
  resize(rows);
}

void Arrangement::resize(int rows) {
  rows_ = rows;
  // Rounded up to whole words: 64 cells take one, 81 take two.
  const std::size_t words =
      (static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns_) + 63) / 64;
  cells_.resize(words);
  if (!kinds_.empty()) {
    kinds_.resize(words * kPlanes);
  }
}

void Arrangement::place(int row, int column, int code) {
  const std::size_t cell = cellOf(row, column);
  const std::uint64_t bit = std::uint64_t{1} << (cell % 64);
  cells_.at(cell / 64) |= bit;
  // The planes are made at the first nonzero code, so a board of 1s has none and kindAt() gives 0
  // for its cells.
  if (code != 0 && kinds_.empty()) {
    kinds_.resize(cells_.size() * kPlanes);
  }
  for (std::size_t b = 0; b < kPlanes; ++b) {
    if (((code >> b) & 1) != 0) {
      // The planes of one word lie side by side: cell 70 is bit 6 of word 1, its plane b at
      // kPlanes + b. Bits are only added, so a second code on a cell would mix with the first.
      kinds_.at(cell / 64 * kPlanes + b) |= bit;
    }
  }
}

int Arrangement::kindAt(std::size_t cell) const {
  int code = 0;
  if (!kinds_.empty()) {
    for (std::size_t b = 0; b < kPlanes; ++b) {
      code |= static_cast<int>((kinds_.at(cell / 64 * kPlanes + b) >> (cell % 64)) & 1U) << b;
    }
  }
  return code;
}

// Reads go straight to the stream's buffer, which must outlive the reader.
ArrangementReader::ArrangementReader(std::istream& in, std::string name)
    : in_(in.rdbuf()), name_(std::move(name)) {}

const ArrangementReader::Line& ArrangementReader::readLine() {
  Line& line = line_read_;  // its text's room kept from line to line
  line.start.clear();
  line.length = 0;
  line.ended = false;
  line.carriageReturn = false;
  // Only the first kKept characters are stored but all are counted, so an overlong line takes
  // little memory and still shows its true length.
  const auto keep = [&line](char c) {
    if (line.start.size() < kKept) {
      line.start.push_back(c);
    }
    ++line.length;
  };
  for (int c = in_->sbumpc(); c != std::char_traits<char>::eof(); c = in_->sbumpc()) {
    if (c == '\n') {
      line.ended = true;
      break;
    }
    // A CR is held back until the next character shows whether it belongs to the line end: "1",
    // CR, LF has length 1 with the flag set.
    if (line.carriageReturn) {  // a CR within a line is one of its characters
      keep('\r');
    }
    line.carriageReturn = c == '\r';
    if (!line.carriageReturn) {
      keep(static_cast<char>(c));
    }
  }
  if (line.carriageReturn && !line.ended) {
    keep('\r');
    line.carriageReturn = false;
  }
  ++line_;
  return line;
}

std::string ArrangementReader::shown(const Line& line) {
  std::string text;
  for (const char c : line.start) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      static const char hex[] = "0123456789abcdef";
      text += std::string("\\x") + hex[byte >> 4] + hex[byte & 15];
    } else {
      text += c;
    }
  }
  if (line.length > line.start.size()) {
    return "'" + text + "...' (" + std::to_string(line.length) + " characters)";
  }
  return "'" + text + "'";
}

// The file's marks where a piece has decided them, else the row's own: the
// first piece in it, a 1 where it has none.
Marks ArrangementReader::expectedIn(const std::string& text) const {
  if (marks_ != Marks::None) {
    return marks_;
  }
  // The first character other than 0 decides: "00K" expects letters, "001" and "000" expect 1s.
  const std::size_t piece = text.find_first_not_of('0');
  return piece != std::string::npos && kLetters.find(text[piece]) != std::string::npos
             ? Marks::Letters
             : Marks::Ones;
}

// "characters 0 or 1", or "characters 0, N, K, Q, B or R".
std::string ArrangementReader::characters(Marks marks) {
  if (marks != Marks::Letters) {
    return "characters 0 or 1";
  }
  std::string text = "characters 0";
  for (std::size_t k = 0; k < kLetters.size(); ++k) {
    text += (k + 1 < kLetters.size() ? ", " : " or ") + std::string(1, kLetters[k]);
  }
  return text;
}

bool ArrangementReader::fail(long long line, const std::string& what) {
  error_ = name_ + ":" + std::to_string(line) + ": " + what;
  return false;
}

// Row k of a block, its line end checked as well as its characters.
bool ArrangementReader::row(const Line& line, int k, Arrangement& arrangement) {
  const Marks wanted = expectedIn(line.start);
  const auto expected = [&] {
    return "expected a row of " + std::to_string(columns_) + " " + characters(wanted);
  };
  // Nothing read and no line end means the end of the file; an empty line has ended set.
  if (!line.ended && line.length == 0) {
    return fail(line_, "the file ends inside a board: " + expected() + " (row " +
                           std::to_string(k + 1) + " of " + std::to_string(rows_) + ")");
  }
  if (line.length != static_cast<std::size_t>(columns_) ||
      line.start.find_first_not_of(kMarks) != std::string::npos) {
    return fail(line_,
                expected() + ", found " + (line.length == 0 ? "an empty line" : shown(line)));
  }
  const bool ones = line.start.find('1') != std::string::npos;
  const bool letters = line.start.find_first_of(kLetters) != std::string::npos;
  if (ones && letters && marks_ == Marks::None) {
    return fail(line_,
                expected() + ", found " + shown(line) + ": a row holds 1s or letters, not both");
  }
  // Reached only with marks_ already decided, since an undecided row takes its marks from its own
  // first piece; marksLine_ is therefore set.
  if ((wanted == Marks::Ones && letters) || (wanted == Marks::Letters && ones)) {
    return fail(line_, expected() + ", found " + shown(line) +
                           ": a file holds 1s or letters, not both, and line " +
                           std::to_string(marksLine_) + " has " +
                           (wanted == Marks::Ones ? "a 1" : "a letter"));
  }
  if (line.carriageReturn) {
    return fail(line_, "the line ends in CR LF; lines end in LF alone");
  }
  if (!line.ended) {
    return fail(line_, "the file ends inside a board: expected a line end after " + shown(line));
  }
  // Rows of 0s alone decide nothing, so empty boards may come before either sort.
  if (marks_ == Marks::None && (ones || letters)) {
    marks_ = wanted;
    marksLine_ = line_;
  }
  for (int column = 0; column < columns_; ++column) {
    const char c = line.start[static_cast<std::size_t>(column)];
    if (c != '0') {
      arrangement.place(k, column, c == '1' ? 0 : kPieces.at(kLetters.find(c)).code);
    }
  }
  return true;
}

// The empty line after a block of `rows` rows, or what is there instead.
bool ArrangementReader::gap(const Line& line, int rows) {
  // The last board needs its empty line too: a file that stops right after its last row is
  // refused.
  if (line.length != 0 || !line.ended) {
    return fail(line_, "expected an empty line after the " + std::to_string(rows) +
                           " rows of a board, found " +
                           (line.length == 0 ? "the end of the file" : shown(line)));
  }
  if (line.carriageReturn) {
    return fail(line_, "the line ends in CR LF; lines end in LF alone");
  }
  return true;
}

bool ArrangementReader::next(Arrangement& arrangement) {
  if (!error_.empty()) {
    return false;
  }
  const Line& first = readLine();
  // Returns false with error_ empty, which tells a proper end from a failure.
  if (!first.ended && first.length == 0) {
    return false;  // the end of the file, between boards
  }
  if (columns_ == 0) {
    if (first.length == 0 || first.length > Arrangement::kLargestSide ||
        first.start.find_first_not_of(kMarks) != std::string::npos) {
      return fail(line_, "expected a row of 1 to " + std::to_string(Arrangement::kLargestSide) +
                             " " + characters(expectedIn(first.start)) + ", found " +
                             (first.length == 0 ? "an empty line" : shown(first)));
    }
    columns_ = static_cast<int>(first.length);
  }
  arrangement.clear(std::max(rows_, 1), columns_);
  // `first` refers to the one line buffer, so it must be used before the next readLine()
  // overwrites it.
  if (!row(first, 0, arrangement)) {
    return false;
  }
  if (rows_ == 0) {
    // The first block's rows, up to its empty line, are every block's.
    int k = 1;
    // Only an empty line with its end leaves the loop normally. The end of the file, or a row past
    // the largest side, goes to gap(), which fails and words the error.
    for (const Line* line = &readLine(); line->length != 0 || !line->ended; line = &readLine()) {
      if (k == Arrangement::kLargestSide || line->length == 0) {
        return gap(*line, k);
      }
      arrangement.addRow();
      if (!row(*line, k++, arrangement)) {
        return false;
      }
    }
    rows_ = k;
    // The line that ended the loop is checked here; reading another would skip the next board's
    // first row.
    if (!gap(line_read_, k)) {
      return false;
    }
  } else {
    for (int k = 1; k < rows_; ++k) {
      if (!row(readLine(), k, arrangement)) {
        return false;
      }
    }
    if (!gap(readLine(), rows_)) {
      return false;
    }
  }
  // Only a board read whole, with its empty line, is numbered; after a failure the arrangement may
  // be partly filled.
  arrangement.number = ++count_;
  return true;
}
