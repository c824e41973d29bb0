#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "pieces.h"

// How many pieces of each kind stand on the board together, as
// `--pieces 2K2Q2B1N` gives them: the kinds always in the order K, Q, B,
// R, N, which is also the order in which a listing ranks them.
struct PieceSet {
  static constexpr int kKinds = 5;
  // The kinds in their order, as the piece codes of the table of pieces.
  static constexpr std::array<PieceType, kKinds> kOrder = {King, Queen, Bishop, Castle, Knight};
  // A count past any board: what a count too large to hold is read as, so
  // that the caller finds no way to place it.
  static constexpr int kPastAnyBoard = 1000000;

  std::array<int, kKinds> counts{};  // by kind, in the order above

  // The letter of kind `kind` (an index into kOrder), read off the table of
  // pieces.
  static char letter(int kind) {
    return pieceFacts(kOrder[static_cast<std::size_t>(kind)])->letter;
  }

  int total() const;
  // How many kinds have a piece on the board.
  int kinds() const;
  // The canonical form, every count written out: "2K1Q".
  std::string text() const;

  bool operator==(const PieceSet& other) const { return counts == other.counts; }
};

// The set that `text` gives as counts and letters: "2K2Q2B1N", a count of 1
// left out or not ("2KQBRN"), letters in either case, kinds in any order.
// Nothing where it gives none, with `wrong` set to a short phrase saying
// why.
std::optional<PieceSet> readPieceSet(std::string_view text, std::string& wrong);
