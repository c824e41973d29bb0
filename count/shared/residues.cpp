#include "residues.h"

namespace engine {
namespace {

using Wide = Tally;  // a product of two remainders

std::uint64_t power(std::uint64_t base, std::uint64_t exponent, std::uint64_t prime) {
  Wide result = 1;
  Wide square = base % prime;
  for (; exponent != 0; exponent /= 2) {
    if (exponent % 2 == 1) {
      result = result * square % prime;
    }
    square = square * square % prime;
  }
  return static_cast<std::uint64_t>(result);
}

}  // namespace

Exact Residues::value() const {
  // The digits a[i] of the count in the mixed radix p0, p0 p1, ...: each
  // found from its remainder and the digits before it (Garner).
  std::array<std::uint64_t, kPrimes.size()> digit{};
  for (std::size_t i = 0; i < kPrimes.size(); ++i) {
    const std::uint64_t prime = kPrimes[i];
    std::uint64_t a = left_[i];
    for (std::size_t j = 0; j < i; ++j) {
      const std::uint64_t inverse = power(kPrimes[j] % prime, prime - 2, prime);
      const std::uint64_t less = (a + prime - digit[j] % prime) % prime;
      a = static_cast<std::uint64_t>(Wide{less} * inverse % prime);
    }
    digit[i] = a;
  }
  Exact count;
  for (std::size_t i = kPrimes.size(); i-- > 0;) {
    count = count * Exact(Tally{kPrimes[i]}) + Exact(Tally{digit[i]});
  }
  return count;
}

}  // namespace engine
