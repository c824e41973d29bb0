#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "cells.h"
#include "chess_desk.h"

inline namespace NONATTACK_CORE {

// The cells of the board split into groups in which every cell attacks every
// other, for a piece code. Each cell holds the number of its group.
using Groups = std::array<int, kMostCells>;

// The groups for pieces of code `type`, gathered from the top left corner
// (attackGroups()), found once per code. A code that names no piece attacks
// nothing, so each cell is a group.
const Groups& groupsOf(int type);

// What the search knows about the free cells ahead of its scan: the cells,
// and the counts that bound the pieces on them. The search keeps one for its
// scan and makes one for each piece it places, from its own, without looking
// at the rest of the board.
// Its members are set by PieceBound::ahead() and copied from one another
// after that: a copy need not be cleared first, and copies only what the
// bound of its code reads.
struct Ahead {                             // NOLINT(*-member-init): see above
  static constexpr int kMaxGroupings = 8;  // groups gathered four ways, whole lines four ways
  static constexpr int kMaxParts = 4;      // more parts are counted as the last one
  static constexpr int kMaxLines = kMostRows + kMostColumns - 1;  // in one direction
  // Groupings past it are left out.
  static constexpr int kMaxSlots = 2 * kMostCells + 4 * kMaxLines;

  // A set of groups of a crossing grouping, one bit a group.
  using Lines = std::conditional_t<kMaxLines <= 32, std::uint32_t, std::uint64_t>;
  static_assert(kMaxLines <= 64, "a crossing grouping's groups fit in Lines");

  Cells free;
  int total;                          // the bound: the loose cells and the fewest of each part
  int loose;                          // free cells from which a piece attacks nothing
  std::array<int, kMaxParts> fewest;  // the fewest groups or covering groups of each part

  // Where two groupings A and B cross, they are the only ones kept, and each
  // free cell is the link between its group of A and its group of B; a group
  // holds a free cell while it has a link. Kept here: the links, both ways;
  // the groups that have any; a pairing of groups through links, from the
  // last tightening, less the links gone since; a set of groups that touches
  // every link, and how many of them still have links, per part.
  std::array<Lines, kMaxLines> linksA;  // for each group of A, its groups of B
  std::array<Lines, kMaxLines> linksB;  // for each group of B, its groups of A
  Lines aliveA;
  Lines aliveB;
  Lines pairedA;
  Lines pairedB;
  Lines coverA;
  Lines coverB;
  std::array<std::uint8_t, kMaxLines> partnerA;  // for each paired group of A
  std::array<std::uint8_t, kMaxLines> partnerB;  // for each paired group of B
  std::array<int, kMaxParts> liveA;              // groups that have links, per part
  std::array<int, kMaxParts> liveB;
  std::array<int, kMaxParts> covering;

  // Where no groupings cross: for each grouping, the groups that hold any
  // free cell, per part, and the free cells in each group.
  std::array<std::array<int, kMaxParts>, kMaxGroupings> live;
  std::array<std::uint8_t, kMaxSlots> left;  // kept last: only the groupings' own are copied
};

// The set of groups of a crossing grouping that holds `group` alone.
inline Ahead::Lines groupBit(int group) {
  return Ahead::Lines{1} << group;
}

// The first group of a set of groups that is not empty.
inline int firstGroup(Ahead::Lines groups) {
  if constexpr (sizeof(Ahead::Lines) <= sizeof(unsigned)) {
    return __builtin_ctz(groups);
  } else {
    return __builtin_ctzll(groups);
  }
}

// How many more pieces of one code fit on the free cells ahead, as far as
// cheap reasoning tells: an upper bound that never counts fewer pieces than
// fit, so that the search may pass over a cell whose board could not be
// completed without ever losing an arrangement. Everything here is derived
// once, from the marking operations, when a code is first searched. Its
// work is spread over piece_bound.cpp (the groupings), piece_bound_state.cpp
// (the state handed down the search) and piece_bound_matching.cpp (the
// matching), which all rest on the argument here.
//
// Why the bound never undercounts:
// - A grouping splits the cells into cliques of the attack graph: groups in
//   which every cell attacks every other. Two pieces in one group would
//   attack each other, so no more pieces fit than there are groups that
//   still hold a free cell.
// - The parts of the board are the connected components of the attack graph
//   (the two colours, for bishops). The pieces in one part never bear on
//   those in another, so each part is counted with the grouping that counts
//   fewest there, and the parts' counts are added. A cell from which a piece
//   attacks nothing counts one.
// - Where two groupings cross, as rows and columns do (no group of the one
//   shares two cells with a group of the other), each free cell is an edge
//   between its group of the one and its group of the other, in a bipartite
//   graph. The pieces of an arrangement stand on edges that share no
//   endpoint: a matching. So no more pieces fit in a part than the size of
//   a maximum matching there, which by Konig's theorem is the size of a
//   minimum vertex cover (a set of groups that touches every edge): the
//   bound counts the groups of a vertex cover that still hold a free cell.
// - Every count is kept as free cells are passed or attacked, and a cell
//   that goes is never free again below that point of the search; so each
//   count only falls, stays what the reasons above prove for the cells left,
//   and the bound, the least of them, stays an upper bound. A vertex cover
//   stays one as edges go, so it need only be made minimum again (from the
//   matching kept, by augmenting paths) when a board is about to be built.
class PieceBound {
 public:
  explicit PieceBound(int type);

  // The cells that a piece on `cell` attacks, its own cell left out.
  const Cells& attacks(int cell) const { return attacks_[cell]; }

  // What is known of the cells `free`, made from them alone.
  Ahead ahead(const Cells& free) const;

  // The scan moves past `cell`, a free cell ahead.
  void pass(Ahead& ahead, int at) const;

  // What a piece on cell `at`, just passed, leaves ahead of it.
  void place(const Ahead& ahead, int at, Ahead& left) const;

  // No more pieces than this fit ahead of a piece on cell `at`, just passed:
  // less than atMost(ahead) where the piece takes away both its crossing
  // lines and they count. It is told without placing the piece.
  int atMostAfter(const Ahead& ahead, int at) const;

  // Makes the bound as tight as it gets for what is ahead.
  void tighten(Ahead& ahead) const;

  // Whether a piece on cell `at`, just passed, leaves room ahead for
  // `needed` more pieces, as far as the bound tells, from the cheapest
  // question to the dearest; where it does, `left` is what it leaves ahead.
  // For the last piece, `needed` 1, the answer is exact and `left` holds
  // only the free cells: the last piece's scan asks for nothing else.
  bool leavesRoom(const Ahead& ahead, int at, int needed, Ahead& left) const;

  // No more pieces than this can stand on the free cells ahead without
  // attacking each other.
  static int atMost(const Ahead& ahead) { return ahead.total; }

 private:
  using GroupSet = Cells;  // group numbers are below the number of cells

  void addGrouping(const Groups& groups, int most);
  void findParts();
  void chooseCrossing();
  void keepCrossingOnly();
  // Copies what is known ahead, as far as the groupings kept use it.
  void copy(const Ahead& from, Ahead& to) const;
  // The free cell `at` goes, as passed or attacked; its set is left as it is.
  void drop(Ahead& ahead, int at) const;
  // The link between group a of A and group b of B goes, in a part.
  static void cut(Ahead& ahead, int a, int b, int part);
  // The bound follows a part's counts of crossing groups down.
  static void settle(Ahead& ahead, int part);
  static void lower(Ahead& ahead, int part, int count);

  std::array<Cells, kMostCells> attacks_{};
  int groupings_ = 0;
  std::array<Groups, Ahead::kMaxGroupings> group_{};  // each cell's group, numbered from 0
  std::array<int, Ahead::kMaxGroupings> groupCount_{};
  // Each cell's group in `left`.
  std::array<std::array<int, kMostCells>, Ahead::kMaxGroupings> slot_{};
  int parts_ = 0;
  std::array<int, kMostCells> part_{};  // each cell's part, or -1 where a piece attacks nothing

  // What pass() needs of a cell, together.
  struct Cell {
    int part;  // -1 for a loose cell
    int a;     // its groups in the crossing groupings
    int b;
    bool takesLines;  // a piece here attacks every other cell of both
    std::array<int, Ahead::kMaxGroupings> slot;
  };
  std::array<Cell, kMostCells> cell_{};
  // What a piece that takes its lines attacks besides.
  std::array<Cells, kMostCells> beyondLines_{};
  std::array<std::array<GroupSet, Ahead::kMaxParts>, Ahead::kMaxGroupings> groupsIn_{};
  int slots_ = 0;
  bool crossing_ = false;
  int crossA_ = -1;  // the crossing groupings
  int crossB_ = -1;
  std::array<Ahead::Lines, Ahead::kMaxParts> partA_{};  // their groups in each part
  std::array<Ahead::Lines, Ahead::kMaxParts> partB_{};
};

// The bound for pieces of code `type`, made on first use. Every code
// that names no piece attacks nothing and shares one bound.
const PieceBound& boundFor(int type);

// No more pieces of code `type` than this can stand on the cells `free`
// without attacking each other.
int atMost(int type, const Cells& free);

}  // namespace NONATTACK_CORE
