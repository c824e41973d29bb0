/*
 * Does exact arithmetic on counts of any size, held as base 2^32 digits with the lowest first.
 * Sums, products and quotients each come out with no 0 digit on top, which equality relies on,
 * since it compares the digits one by one. Decimal text is made by dividing by 10^9 again and
 * again.
 */
#include "exact.h"

#include <algorithm>

namespace {

constexpr int kDigitBits = 32;

}  // namespace

Exact::Exact(Tally value) {
  // Zero gets no digits; 2^32 + 5 becomes {5, 1}.
  for (; value != 0; value >>= kDigitBits) {
    digits_.push_back(static_cast<std::uint32_t>(value));
  }
}

Exact operator+(const Exact& a, const Exact& b) {
  const Exact& longer = a.digits_.size() >= b.digits_.size() ? a : b;
  const Exact& shorter = &longer == &a ? b : a;
  Exact total = longer;
  std::uint64_t carry = 0;
  // Once the shorter number is used up and no carry is left, the remaining digits already stand as
  // copied.
  for (std::size_t k = 0; k < total.digits_.size() && (carry != 0 || k < shorter.digits_.size());
       ++k) {
    carry +=
        std::uint64_t{total.digits_[k]} + (k < shorter.digits_.size() ? shorter.digits_[k] : 0);
    total.digits_[k] = static_cast<std::uint32_t>(carry);
    carry >>= kDigitBits;
  }
  if (carry != 0) {
    total.digits_.push_back(static_cast<std::uint32_t>(carry));
  }
  return total;
}

Exact operator*(const Exact& a, const Exact& b) {
  Exact result;
  if (a.digits_.empty() || b.digits_.empty()) {
    return result;
  }
  result.digits_.assign(a.digits_.size() + b.digits_.size(), 0);
  for (std::size_t i = 0; i < a.digits_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.digits_.size(); ++j) {
      // At most (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1: no overflow.
      carry += std::uint64_t{a.digits_[i]} * b.digits_[j] + result.digits_[i + j];
      result.digits_[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= kDigitBits;
    }
    // No earlier row has reached this digit, so it is set, not added to.
    result.digits_[i + b.digits_.size()] = static_cast<std::uint32_t>(carry);
  }
  // The top digit may be left 0: 2 * 3 gives {6, 0}.
  while (!result.digits_.empty() && result.digits_.back() == 0) {
    result.digits_.pop_back();
  }
  return result;
}

Exact operator/(const Exact& a, std::uint32_t divisor) {
  Exact quotient = a;
  std::uint64_t rest = 0;
  for (std::size_t k = quotient.digits_.size(); k-- > 0;) {
    // The rest is below the divisor, so each quotient digit fits in 32 bits.
    rest = rest << kDigitBits | quotient.digits_[k];
    quotient.digits_[k] = static_cast<std::uint32_t>(rest / divisor);
    rest %= divisor;
  }
  while (!quotient.digits_.empty() && quotient.digits_.back() == 0) {
    quotient.digits_.pop_back();
  }
  return quotient;
}

std::uint32_t operator%(const Exact& a, std::uint32_t divisor) {
  std::uint64_t rest = 0;
  for (std::size_t k = a.digits_.size(); k-- > 0;) {
    rest = (rest << kDigitBits | a.digits_[k]) % divisor;
  }
  return static_cast<std::uint32_t>(rest);
}

std::string Exact::text() const {
  // Nine decimal digits at a time, the lowest first.
  constexpr std::uint32_t kNine = 1000000000;
  std::string digits;
  Exact rest = *this;
  do {
    const Exact quotient = rest / kNine;
    std::uint32_t low = rest.digits_.empty() ? 0 : rest.digits_[0];
    if (!quotient.digits_.empty()) {
      // rest - quotient * 10^9 fits in one digit: only the lowest matters.
      low -= quotient.digits_[0] * kNine;
    }
    // Groups below the top one keep their zeros: 1000000005 gives 500000000, then 1, before the
    // reversal.
    for (int k = 0; k < 9 && (low != 0 || !quotient.digits_.empty()); ++k, low /= 10) {
      digits += static_cast<char>('0' + low % 10);
    }
    rest = quotient;
  } while (!rest.digits_.empty());
  if (digits.empty()) {
    digits = "0";
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::optional<Exact> sum(const Exact& a, const Exact& b) {
  return a + b;
}

std::optional<Exact> product(const Exact& a, const Exact& b) {
  return a * b;
}
