#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "attack_table.h"
#include "share_out.h"
#include "tally.h"

// The counting engines: the numbers of arrangements of a board's pieces,
// counted without listing them. They know the board by its shape and by the
// cells its piece attacks from each cell, as the board's marking operations
// mark them.
// What a count gives: its numbers, or nothing, where they do not fit in a
// Tally or would need more memory than a count may take (memoryNeeded then
// says how much).
template <typename T>
struct Counted : std::optional<T> {
  Counted() = default;
  // A count, or none, is a counted result as it stands.
  // cppcheck-suppress noExplicitConstructor
  Counted(T value) : std::optional<T>(std::move(value)) {}  // NOLINT(*-explicit-*)
  // cppcheck-suppress noExplicitConstructor
  Counted(std::optional<T> value) : std::optional<T>(std::move(value)) {}  // NOLINT(*-explicit-*)
  std::uint64_t memoryNeeded = 0;
};

namespace engine {

// The most memory a count may hold at its peak, in bytes: a count that
// would need more is refused before it starts, rather than swapping.
inline constexpr std::uint64_t kMemoryBound = 8'000'000'000;
// What Counted::memoryNeeded says of a count past the bound by how much no
// one can tell.
inline constexpr std::uint64_t kMemoryUntold = ~std::uint64_t{0};

// The number of arrangements of `pieces` pieces of code `type`: what a
// listing of them would write, counted the fastest way there is for the
// piece.
Counted<Tally> countArrangements(const AttackTable& attacks, int type, int pieces,
                                 const Counting& how);

// The number of arrangements of every number of pieces, from none (the
// empty board, one way) to the most that fit, which mostThatFit() tells
// where a way needs to know it beforehand.
Counted<std::vector<Tally>> countEvery(const AttackTable& attacks, int type,
                                       const std::function<int()>& mostThatFit,
                                       const Counting& how);

// The classes of the arrangements of each number of pieces from `fewest`
// on, where the turns and mirrors of the board make one class: by
// Burnside's lemma, the mean over the symmetries of the arrangements each
// leaves unchanged. `all` holds the counts of all arrangements by number of
// pieces, from none on, as the counts above give them.
Counted<std::vector<Tally>> countClasses(const AttackTable& attacks, int type,
                                         const std::vector<Tally>& all, int fewest,
                                         const Counting& how);

// Cell by cell, for any piece: the free cells ahead as a set, each piece on
// a later cell than the one before, as a listing places them, and the last
// piece counted as the cells left for it. Every other way is held against
// this one. Nothing where a count does not fit in a Tally.
std::optional<Tally> countByCells(const AttackTable& attacks, int pieces, const Counting& how);
std::optional<std::vector<Tally>> everyByCells(const AttackTable& attacks, const Counting& how);

// Bishops by colour and castles by formula, for every number of pieces from
// none to the most that fit; nothing where a count does not fit in a Tally.
std::optional<std::vector<Tally>> bishopsByColour(int rows, int columns);
std::optional<std::vector<Tally>> castlesByFormula(int rows, int columns);

}  // namespace engine
