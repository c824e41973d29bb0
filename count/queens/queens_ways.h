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

}  // namespace queens
