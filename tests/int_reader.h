#pragma once

#include <cstddef>
#include <string>
#include <utility>

// Reads whole numbers from text the way formatted extraction of an int from a
// stream does in the classic locale: white space is skipped, then an optional
// sign and at least one decimal digit are read, stopping at the first byte
// that is not a digit. No digits, or a value outside int, is a failure, and
// after a failure every later read fails too.
class IntReader {
 public:
  explicit IntReader(std::string text) : text_(std::move(text)) {}

  bool read(int& value);

 private:
  std::string text_;
  std::size_t at_ = 0;
  bool failed_ = false;
};
