/*
 * Takes one number per call from a position kept between calls, so each read goes on where the
 * last one stopped.
 */
#include "int_reader.h"

#include <climits>

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool IntReader::read(int& value) {
  if (failed_) {
    return false;
  }
  while (at_ < text_.size() && isSpace(text_[at_])) {
    ++at_;
  }
  const bool negative = at_ < text_.size() && text_[at_] == '-';
  if (at_ < text_.size() && (text_[at_] == '-' || text_[at_] == '+')) {
    ++at_;
  }
  // Where digits must start: if at_ is still here after the loop, as for "-" or "x", the read
  // fails.
  const std::size_t digits = at_;
  long long magnitude = 0;
  for (; at_ < text_.size() && isDigit(text_[at_]); ++at_) {
    // Past this the value is out of range whatever follows.
    if (magnitude <= 10LL * INT_MAX) {
      magnitude = magnitude * 10 + (text_[at_] - '0');
    }
  }
  // The sign is applied in the wider type, so 2147483648 can still become INT_MIN.
  const long long result = negative ? -magnitude : magnitude;
  failed_ = at_ == digits || result < INT_MIN || result > INT_MAX;
  if (!failed_) {
    value = static_cast<int>(result);
  }
  return !failed_;
}
