#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "exact.h"

// A count held as its remainders by a few primes below 2^62, so that a sweep
// that only adds counts carries each in a few words however large it grows:
// by the Chinese remainder theorem the remainders tell every count below the
// primes' product (about 2^247) exactly. Two remainders below 2^62 add
// without passing 64 bits.
namespace engine {

namespace residues {

// Whether `n` is prime, by Miller and Rabin's test with the first twelve
// primes as bases, which tells every number below 3 * 10^24 exactly.
constexpr bool isPrime(std::uint64_t n) {
  if (n < 2) {
    return false;
  }
  constexpr std::uint64_t bases[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
  for (const std::uint64_t base : bases) {
    // cppcheck-suppress useStlAlgorithm ; constexpr, as the algorithms are not before C++20
    if (n % base == 0) {
      return n == base;
    }
  }
  std::uint64_t odd = n - 1;
  int twos = 0;
  while (odd % 2 == 0) {
    odd /= 2;
    ++twos;
  }
  for (const std::uint64_t base : bases) {
    // base^odd mod n, by squaring.
    Tally power = 1;
    Tally square = base % n;
    for (std::uint64_t e = odd; e != 0; e /= 2) {
      if (e % 2 == 1) {
        power = power * square % n;
      }
      square = square * square % n;
    }
    bool witness = power != 1 && power != n - 1;
    for (int k = 1; k < twos && witness; ++k) {
      power = power * power % n;
      witness = power != n - 1;
    }
    if (witness) {
      return false;
    }
  }
  return true;
}

}  // namespace residues

class Residues {
 public:
  static constexpr std::array<std::uint64_t, 4> kPrimes = {
      (std::uint64_t{1} << 62) - 57, (std::uint64_t{1} << 62) - 87, (std::uint64_t{1} << 62) - 117,
      (std::uint64_t{1} << 62) - 143};
  // Every count below this many bits is told exactly.
  static constexpr int kBits = 4 * 61;

  // A count of `value`, which is below 2^62, the 0s and 1s a sweep starts from.
  // cppcheck-suppress noExplicitConstructor
  constexpr Residues(std::uint64_t value = 0) {  // NOLINT(*-explicit-*): a count, as a Tally is
    for (std::size_t k = 0; k < kPrimes.size(); ++k) {
      left_[k] = value % kPrimes[k];
    }
  }

  Residues& operator+=(const Residues& other) {
    for (std::size_t k = 0; k < kPrimes.size(); ++k) {
      const std::uint64_t both = left_[k] + other.left_[k];
      left_[k] = both >= kPrimes[k] ? both - kPrimes[k] : both;
    }
    return *this;
  }
  friend Residues operator+(Residues a, const Residues& b) { return a += b; }

  // The count, where it is below 2^kBits (Garner's way: a digit for each
  // prime, in the mixed radix of the primes before it).
  Exact value() const;

 private:
  std::array<std::uint64_t, 4> left_{};
};

static_assert(residues::isPrime(Residues::kPrimes[0]) && residues::isPrime(Residues::kPrimes[1]) &&
                  residues::isPrime(Residues::kPrimes[2]) &&
                  residues::isPrime(Residues::kPrimes[3]),
              "the remainders are by primes");

}  // namespace engine
