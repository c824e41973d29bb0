// Counts of 128 bits: written in decimal, and never wrapped.
#include "tally.h"

#include <gtest/gtest.h>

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

}  // namespace
