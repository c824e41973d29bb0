#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "attack_table.h"
#include "counted.h"
#include "share_out.h"
#include "tally.h"

// Counts of queens that do not attack one another, on boards of up to 32 by
// 32 cells. Any two queens in a row attack each other, so an arrangement
// holds at most one a row, and the counts go by rows, or join parts of the
// board that are counted apart.
namespace queens {

// The board as these counts see it, read off the piece's attack table: its
// rows and columns, a queen's lines.
class Board {
 public:
  using Row = std::uint32_t;  // a bit per column
  // The most rows and columns the counts take: a row's bits.
  static constexpr int kMostSide = std::numeric_limits<Row>::digits;

  // Nothing unless the table's piece attacks as a queen does: from each
  // cell, the rest of its row, its column and its two diagonals, and no
  // other cell.
  static std::optional<Board> read(const AttackTable& table);

  // The board of `rows` by `columns` cells, which the counts know by its
  // shape alone; nothing outside 1 to kMostSide.
  static std::optional<Board> ofSize(int rows, int columns);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int cells() const { return rows_ * columns_; }
  Row full() const { return static_cast<Row>((std::uint64_t{1} << columns_) - 1); }

 private:
  Board(int rows, int columns) : rows_(rows), columns_(columns) {}

  int rows_;
  int columns_;
};

// The number of arrangements of `pieces` pieces (one way for none), counted
// the fastest way there is for the board and the number; nothing where the
// table is not one that Board reads, or where the count would need more
// memory than `how` allows (the result then says how much). Of a count in
// parts, n queens are shared out by the join's units, and a count by
// colours by its blocks; the walk row by row has no units, and the first
// part makes all of its count.
Counted<Tally> count(const AttackTable& table, int pieces, const Counting& how);
Counted<Tally> count(const Board& board, int pieces, const Counting& how);

// The numbers of arrangements of every number of pieces, from none to the
// most that fit, the same way, shared out among the parts of a count in
// parts as count() shares them.
Counted<std::vector<Tally>> every(const AttackTable& table, const Counting& how);
Counted<std::vector<Tally>> every(const Board& board, const Counting& how);

// The ways to count, each exact on any board, for the tests and benchmarks
// that hold them against one another.

// Row by row, each piece in a row below the one before: the reference.
std::uint64_t byRows(const Board& board, int pieces, const Counting& how);
std::vector<std::uint64_t> everyByRows(const Board& board, const Counting& how);

// A piece on every row and every column of a square board, by joining
// parts of it listed apart; on another board, a piece on every row or every
// column, row by row. Nothing where the parts, once counted, would need
// more memory than `how` allows.
//
// Two ways to cut the board: between its two halves, or around a band of
// one middle row (n odd) or two (n even) with the rows on either side of
// it; by default the faster for the board.
enum class Cutting { kFaster, kHalves, kBand };
//
// The count is a sum over units of work that are counted apart, numbered
// from 0 in an order that depends on the board and the cutting alone. Part
// `index` of `of` of a count in parts (how.part) counts the run of units
// from units * index / of up to units * (index + 1) / of, so the parts of
// any number `of` sum to the whole, and each part lists only what its own
// units join.
std::uint64_t joinedUnits(const Board& board, Cutting cutting = Cutting::kFaster);
Counted<Tally> joined(const Board& board, const Counting& how, Cutting cutting = Cutting::kFaster);

// Every number of pieces from `fewest` to `most` (the others left at 0), by
// joining the arrangements on the board's light cells with those on its
// dark cells. On boards of up to kMostListedSide rows and columns a count
// made whole lists each colour's arrangements once and keeps them; any
// other goes by blocks. Nothing where the count would need more memory
// than `how` allows, or where its sums would pass 64 bits.
constexpr int kMostListedSide = 16;
Counted<std::vector<Tally>> byColours(const Board& board, int fewest, int most,
                                      const Counting& how);

// By blocks: the columns cut into `high` ones, whose set among a term's
// columns picks the block, and low ones; each block's arrangements listed
// as it is counted, those of one colour (light, or dark where `swapped`)
// by the block's high columns exactly, those of the other by the columns
// they keep off. A thread holds two arrays of 2^(rows + low) sums of a
// block, said before they are taken. The blocks are the count's units,
// numbered by the high columns they take, and part `index` of `of` counts
// the blocks whose numbers leave `index` over when divided by `of`. By
// default the cut is the board's own, the longer side taken as the rows.
struct ColourBlocks {
  int high = -1;  // by the board
  bool swapped = false;
};
std::uint64_t colourBlocks(const Board& board, const ColourBlocks& cut = {});
Counted<std::vector<Tally>> byColourBlocks(const Board& board, int fewest, int most,
                                           const Counting& how, const ColourBlocks& cut = {});

}  // namespace queens
