#pragma once

#include <optional>
#include <string>

// A count of arrangements. Those that are enumerated one by one stay far
// below 64 bits in any run a person waits for; those found by a formula do
// not: bishops on a 16x16 board reach 68 bits.
// NOLINTNEXTLINE(modernize-use-using): __extension__ takes a typedef only
__extension__ typedef unsigned __int128 Tally;

// In decimal digits.
std::string tallyText(Tally count);

// The sum and the product, where they fit in a Tally.
std::optional<Tally> sum(Tally a, Tally b);
std::optional<Tally> product(Tally a, Tally b);
