#include "arrangement_file.h"

#include <utility>

ArrangementReader::ArrangementReader(std::istream& in, std::string name)
    : in_(in.rdbuf()), name_(std::move(name)) {}

const ArrangementReader::Line& ArrangementReader::readLine() {
  Line& line = line_read_;  // its text's room kept from line to line
  line.start.clear();
  line.length = 0;
  line.ended = false;
  line.carriageReturn = false;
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

bool ArrangementReader::fail(long long line, const std::string& what) {
  error_ = name_ + ":" + std::to_string(line) + ": " + what;
  return false;
}

// Row k of a block, its line end checked as well as its characters.
bool ArrangementReader::row(const Line& line, int k, Arrangement& arrangement) {
  const auto expected = [this] {
    return "expected a row of " + std::to_string(columns_) + " characters 0 or 1";
  };
  if (!line.ended && line.length == 0) {
    return fail(line_, "the file ends inside a board: " + expected() + " (row " +
                           std::to_string(k + 1) + " of " + std::to_string(rows_) + ")");
  }
  if (line.length != static_cast<std::size_t>(columns_) ||
      line.start.find_first_not_of("01") != std::string::npos) {
    return fail(line_,
                expected() + ", found " + (line.length == 0 ? "an empty line" : shown(line)));
  }
  if (line.carriageReturn) {
    return fail(line_, "the line ends in CR LF; lines end in LF alone");
  }
  if (!line.ended) {
    return fail(line_, "the file ends inside a board: expected a line end after " + shown(line));
  }
  std::uint16_t bits = 0;
  for (int column = 0; column < columns_; ++column) {
    if (line.start[static_cast<std::size_t>(column)] == '1') {
      bits = static_cast<std::uint16_t>(bits | (1U << column));
    }
  }
  arrangement.cells.at(static_cast<std::size_t>(k)) = bits;
  return true;
}

// The empty line after a block of `rows` rows, or what is there instead.
bool ArrangementReader::gap(const Line& line, int rows) {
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
  if (!first.ended && first.length == 0) {
    return false;  // the end of the file, between boards
  }
  if (columns_ == 0) {
    if (first.length == 0 || first.length > Arrangement::kLargestSide ||
        first.start.find_first_not_of("01") != std::string::npos) {
      return fail(line_, "expected a row of 1 to " + std::to_string(Arrangement::kLargestSide) +
                             " characters 0 or 1, found " +
                             (first.length == 0 ? "an empty line" : shown(first)));
    }
    columns_ = static_cast<int>(first.length);
  }
  arrangement = Arrangement();
  arrangement.columns = columns_;
  if (!row(first, 0, arrangement)) {
    return false;
  }
  if (rows_ == 0) {
    // The first block's rows, up to its empty line, are every block's.
    int k = 1;
    for (const Line* line = &readLine(); line->length != 0 || !line->ended; line = &readLine()) {
      if (k == Arrangement::kLargestSide || line->length == 0) {
        return gap(*line, k);
      }
      if (!row(*line, k++, arrangement)) {
        return false;
      }
    }
    rows_ = k;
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
  arrangement.rows = rows_;
  arrangement.number = ++count_;
  return true;
}
