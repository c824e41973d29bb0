/*
 * Turns 128-bit counts into decimal text, and adds or multiplies them, giving nothing on overflow.
 */
#include "tally.h"

#include <algorithm>

std::string tallyText(Tally count) {
  std::string digits;
  // Digits come lowest first, 120 as "021", hence the reversal; zero still gets one.
  do {
    digits += static_cast<char>('0' + static_cast<int>(count % 10));
    count /= 10;
  } while (count != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::optional<Tally> sum(Tally a, Tally b) {
  Tally result = 0;
  if (__builtin_add_overflow(a, b, &result)) {
    return std::nullopt;
  }
  return result;
}

std::optional<Tally> product(Tally a, Tally b) {
  Tally result = 0;
  if (__builtin_mul_overflow(a, b, &result)) {
    return std::nullopt;
  }
  return result;
}
