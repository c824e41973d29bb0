#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tally.h"

// A count of any size, exact. The formulas' counts pass a Tally on large
// boards (castles on 32x32 reach 2^128 at 27 of them, bishops sooner); they
// are made in this, and everything walked stays in a Tally.
class Exact {
 public:
  Exact() = default;
  explicit Exact(Tally value);

  friend Exact operator+(const Exact& a, const Exact& b);
  friend Exact operator*(const Exact& a, const Exact& b);
  // Rounded down, as an integer division, and what is left; `divisor` is
  // not 0.
  friend Exact operator/(const Exact& a, std::uint32_t divisor);
  friend std::uint32_t operator%(const Exact& a, std::uint32_t divisor);
  friend bool operator==(const Exact& a, const Exact& b) { return a.digits_ == b.digits_; }
  friend bool operator!=(const Exact& a, const Exact& b) { return !(a == b); }

  // In decimal digits.
  std::string text() const;

 private:
  // Base 2^32, the lowest first, with no 0 at the top: zero has none.
  std::vector<std::uint32_t> digits_;
};

// As for a Tally, for the counts written once for both: always a value.
std::optional<Exact> sum(const Exact& a, const Exact& b);
std::optional<Exact> product(const Exact& a, const Exact& b);
