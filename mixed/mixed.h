#pragma once

// Pieces of several kinds on one board, no piece attacking any other of its
// kind or not: their arrangements counted, their classes under the turns
// and mirrors of the board counted, and the arrangements listed. The counts
// are exact: a depth-first search places every piece of a kind at a time,
// alike pieces in increasing cell order so that each arrangement is met
// once, and counts the last piece's cells where it could go; the classes
// are counted by Burnside's lemma with the same search over the orbits of
// cells.
//
// Every piece attacks symmetrically (a piece of kind k on a attacks b if
// and only if one on b attacks a), so the cells a kind may still take are
// those no placed piece attacks and from which it attacks no placed piece:
// the masks of the placed pieces' own kinds and of the kind itself, read
// off one attack table per kind.

#include <array>
#include <type_traits>

#include "attack_table.h"
#include "engine.h"
#include "piece_set.h"
#include "share_out.h"
#include "tally.h"

// The attack tables of the kinds, in the order of PieceSet's kinds (K, Q, B,
// R, N), all of one board. A kind the set leaves out may have none
// (nullptr), but one kind at least must have one.
using KindTables = std::array<const AttackTable*, PieceSet::kKinds>;

// The number of arrangements of the pieces of `set` (1, the empty board,
// for no pieces; 0 where they outnumber the cells), on the threads of
// `how`, showing its progress through how.watch. The count holds a few
// megabytes at most, so it never asks for how.memory. Nothing only where
// the count passes a Tally, which no count that ends does.
Counted<Tally> countMixed(const KindTables& tables, const PieceSet& set, const Counting& how);

// The arrangements that the board's turns and mirrors but the identity
// (symmetriesOf()) leave unchanged, summed over them: what a count in parts
// adds to its arrangements for their classes.
Counted<Tally> countMixedUnchanged(const KindTables& tables, const PieceSet& set,
                                   const Counting& how);

// The number of classes of those arrangements, where the turns and mirrors
// of the board make one class (symmetriesOf()).
Counted<Tally> countMixedClasses(const KindTables& tables, const PieceSet& set,
                                 const Counting& how);

// A cheap reference to what takes a listed board, a callable as
// bool(const char* cells), which returns false to end the listing. The
// callable must outlive the listing.
class TakeBoard {
 public:
  template <typename Take,
            typename = std::enable_if_t<!std::is_same_v<std::decay_t<Take>, TakeBoard>>>
  // cppcheck-suppress noExplicitConstructor
  TakeBoard(Take&& take)  // NOLINT(*-explicit-*,*-forwarding-*): a reference, not a copy
      : context_(const_cast<void*>(static_cast<const void*>(&take))),
        call_([](void* context, const char* cells) {
          return static_cast<bool>((*static_cast<std::remove_reference_t<Take>*>(context))(cells));
        }) {}

  bool operator()(const char* cells) const { return call_(context_, cells); }

 private:
  void* context_;
  bool (*call_)(void*, const char*);
};

// What a listing came to: the arrangements it met, and those of them it
// handed over.
struct Listed {
  long long found = 0;
  long long written = 0;
};

// Every arrangement of `set`, in the order of the board read cell by cell
// row by row: at the first cell where two differ, a piece comes before an
// empty cell, and the kinds come in the order K, Q, B, R, N. Each is handed
// to `take` as rows * columns characters (and a terminating 0): the letter of
// the kind where a piece stands, '0' elsewhere. With `firstOfClasses`, only
// the first of each class in that order is handed over: the arrangement that
// comes before all its images under the board's symmetries, or equals them.
// Ends where `take` returns false, the arrangement it was handed found and
// written.
Listed listMixed(const KindTables& tables, const PieceSet& set, bool firstOfClasses,
                 TakeBoard take);
