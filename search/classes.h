#pragma once

#include "chess_desk.h"

inline namespace NONATTACK_CORE {

// Whether the arrangement on `desk` comes first, in the order of the
// listing, of all those that the turns and mirrors of the board make of it:
// the one arrangement of its class that a listing of classes writes. Two
// arrangements of as many pieces are in the listing's order as their sets
// of cells are at the first cell that one holds and the other does not.
bool firstOfItsClass(const ChessDesk& desk);

// A sink of the search that hands on to `next` only the first arrangement
// of each class, and counts them.
template <typename Next>
class FirstOfClasses {
 public:
  explicit FirstOfClasses(Next& next) : next_(next) {}

  bool take(const ChessDesk& desk) {
    if (!firstOfItsClass(desk)) {
      return true;
    }
    ++kept_;
    return next_.take(desk);
  }

  long long kept() const { return kept_; }

 private:
  Next& next_;
  long long kept_ = 0;
};

}  // namespace NONATTACK_CORE
