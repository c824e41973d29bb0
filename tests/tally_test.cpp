// Counts of 128 bits, written in decimal and never wrapped, and counts of
// any size, against the model's own decimal arithmetic, and as remainders
// by primes.
#include "tally.h"

#include <gtest/gtest.h>

#include "exact.h"
#include "model.h"
#include "residues.h"

namespace {

constexpr Tally kTwoTo64 = static_cast<Tally>(1) << 64;
constexpr Tally kLargest = ~static_cast<Tally>(0);

TEST(Tally, IsWrittenInDecimal) {
  EXPECT_EQ(tallyText(0), "0");
  EXPECT_EQ(tallyText(92), "92");
  EXPECT_EQ(tallyText(kTwoTo64), "18446744073709551616");
  EXPECT_EQ(tallyText(kLargest), "340282366920938463463374607431768211455");
}

TEST(Tally, SumsAndProductsThatDoNotFitAreRefused) {
  EXPECT_TRUE(sum(kLargest - 1, 1) == kLargest);
  EXPECT_FALSE(sum(kLargest, 1).has_value());
  EXPECT_TRUE(product(kTwoTo64 - 1, kTwoTo64 + 1) == kLargest);
  EXPECT_FALSE(product(kTwoTo64, kTwoTo64).has_value());
  EXPECT_TRUE(product(0, kLargest) == 0);
}

// What a Tally holds, an Exact holds as it: sums, products and quotients.
TEST(Exact, IsATallyWhereATallyHoldsIt) {
  const Tally values[] = {
      0,       1, 92, 0xffffffff, 0x100000000, kTwoTo64 - 1, kTwoTo64, kTwoTo64 + 5, kLargest / 3,
      kLargest};
  for (const Tally a : values) {
    EXPECT_EQ(Exact(a).text(), tallyText(a));
    for (const Tally b : values) {
      if (const std::optional<Tally> both = sum(a, b)) {
        EXPECT_EQ((Exact(a) + Exact(b)).text(), tallyText(*both));
      }
      if (const std::optional<Tally> both = product(a, b)) {
        EXPECT_EQ((Exact(a) * Exact(b)).text(), tallyText(*both));
      }
    }
    for (const std::uint32_t divisor : {1U, 3U, 10U, 1000000000U, 0xffffffffU}) {
      EXPECT_EQ((Exact(a) / divisor).text(), tallyText(a / divisor));
    }
  }
  EXPECT_TRUE(Exact(kTwoTo64) * Exact(0) == Exact());
  EXPECT_TRUE(Exact(5) + Exact() == Exact(5));
}

// Past 128 bits: 2^128, the factorials up to 60!, and their squares, each
// against the model's hand-worked digits.
TEST(Exact, PastATallyIsExact) {
  EXPECT_EQ((Exact(kLargest) + Exact(1)).text(), model::decimalSum(tallyText(kLargest), "1"));
  Exact factorial(1);
  std::string digits = "1";
  for (unsigned k = 1; k <= 60; ++k) {
    const std::string before = digits;
    factorial = factorial * Exact(k);
    digits = model::decimalProduct(digits, k);
    EXPECT_EQ(factorial.text(), digits) << k << "!";
    EXPECT_EQ((factorial / k).text(), before) << k << "! / " << k;
  }
  // 60! 60! / 60 is 60! 59!.
  Exact squared = factorial * factorial / 60;
  std::string expected = "1";
  for (unsigned k = 1; k <= 60; ++k) {
    expected = model::decimalProduct(expected, k);
  }
  for (unsigned k = 1; k <= 59; ++k) {
    expected = model::decimalProduct(expected, k);
  }
  EXPECT_EQ(squared.text(), expected);
}

// Counts kept as remainders by primes, as a sweep adds them, come back
// whole where they are below 2^kBits: powers of two and numbers of
// Fibonacci's, made by additions alone, against an Exact made the same way.
TEST(Residues, AddUpToTheCountWhole) {
  engine::Residues doubled(1);
  Exact power(1);
  for (int k = 1; k < engine::Residues::kBits; ++k) {
    doubled += doubled;
    power = power + power;
    if (k % 20 == 0 || k == engine::Residues::kBits - 1) {
      EXPECT_EQ(doubled.value().text(), power.text()) << "2^" << k;
    }
  }
  engine::Residues before(0);
  engine::Residues now(1);
  Exact exactBefore;
  Exact exactNow(1);
  for (int k = 1; k < 340; ++k) {  // F(340) is below 2^236
    const engine::Residues next = before + now;
    before = now;
    now = next;
    const Exact exactNext = exactBefore + exactNow;
    exactBefore = exactNow;
    exactNow = exactNext;
  }
  EXPECT_EQ(now.value().text(), exactNow.text());
  EXPECT_EQ(engine::Residues(0).value().text(), "0");
  EXPECT_EQ(engine::Residues(12345).value().text(), "12345");
}

}  // namespace
