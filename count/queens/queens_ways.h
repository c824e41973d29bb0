#pragma once

#include <cstdint>

#include "queens.h"

// The two ways to join the parts of a square board, each counting the run
// of its units from the first given up to the end given.
namespace queens {

// The parts' memory up to which a count that would need more than it may
// take is still counted, to tell how much more.
inline constexpr std::uint64_t kCountedPastRoom = std::uint64_t{1} << 30;

std::uint64_t groupsOfHalves(const Board& board);
Counted<Tally> joinedByHalves(const Board& board, const Counting& how, std::uint64_t from,
                              std::uint64_t to);

std::uint64_t unitsOfBand(const Board& board);
Counted<Tally> joinedByBand(const Board& board, const Counting& how, std::uint64_t first,
                            std::uint64_t end);

// Counts by colours in blocks: their sums take 32 bits on boards of up to
// kMostNarrowSums rows and columns, and 64 past that wherever no count of
// the board can pass 64 bits (colourSumsFit); elsewhere they are refused.
inline constexpr int kMostNarrowSums = 17;
bool colourSumsFit(const Board& board);

}  // namespace queens
