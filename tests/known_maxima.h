#pragma once

// The largest number of pieces of each code that fit on a board of `side`
// without attacking each other, as chess problem collections give them: an
// independent check on boards too large for the model to search.
inline int knownMaximum(int type, int side) {
  switch (type) {
    case 1: return side == 2 ? 4 : (side * side + 1) / 2;     // knights on one colour
    case 2: return (side + 1) / 2 * ((side + 1) / 2);         // a king per 2x2 block
    case 3: return side == 2 || side == 3 ? side - 1 : side;  // a queen per row
    case 4: return side == 1 ? 1 : 2 * side - 2;              // bishops: two diagonals stay empty
    case 5: return side;                                      // a castle per row
    default: return side * side;                              // a piece that attacks nothing
  }
}
