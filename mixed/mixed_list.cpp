// The listing of arrangements of several kinds of piece: see mixed.h.
#include <algorithm>
#include <array>
#include <cassert>
#include <numeric>
#include <string>
#include <vector>

#include "cell_set.h"
#include "mixed.h"
#include "mixed_board.h"
#include "symmetries.h"

namespace {

constexpr int kKinds = PieceSet::kKinds;

// A depth-first search over the cells in increasing order: at each cell
// that still takes a piece, a piece of each kind in the order K, Q, B, R, N
// that has pieces left, and then none. That is the listing's order, so the
// arrangements come out in it with nothing to sort.
template <int kWords>
class Lister {
 public:
  using Set = CellSet<kWords>;
  using Open = std::array<Set, kKinds>;

  Lister(const KindTables& tables, const PieceSet& set, bool firstOfClasses, TakeBoard take)
      : cells_(mixed_board::anyTable(tables).cells()),
        left_(set.counts),
        take_(take),
        board_(static_cast<std::size_t>(cells_), '0') {
    for (int kind = 0; kind < kKinds; ++kind) {
      letter_[static_cast<std::size_t>(kind)] = PieceSet::letter(kind);
      rank_[static_cast<unsigned char>(PieceSet::letter(kind))] = static_cast<char>(kind);
      const AttackTable* table = tables[static_cast<std::size_t>(kind)];
      if (left_[static_cast<std::size_t>(kind)] == 0) {
        continue;
      }
      assert(table != nullptr && "a table for every kind the set holds");
      auto& attacks = attacks_[static_cast<std::size_t>(kind)];
      for (int cell = 0; cell < cells_; ++cell) {
        attacks.push_back(Set::of(table->from(cell)));
      }
    }
    rank_['0'] = kKinds;
    for (int cell = 0; cell < cells_; ++cell) {
      after_.push_back(Set::range(cell + 1, cells_));
    }
    if (firstOfClasses) {
      const AttackTable& board = mixed_board::anyTable(tables);
      for (const Symmetry symmetry : symmetriesOf(board.rows(), board.columns())) {
        if (symmetry == Symmetry::Identity) {
          continue;
        }
        const std::vector<int> images = cellImages(symmetry, board.rows(), board.columns());
        std::vector<int> from(images.size());
        for (std::size_t cell = 0; cell < images.size(); ++cell) {
          from[static_cast<std::size_t>(images[cell])] = static_cast<int>(cell);
        }
        preimages_.push_back(std::move(from));
      }
    }
  }

  Listed run() {
    Open open;
    open.fill(Set::range(0, cells_));
    const int pieces = std::accumulate(left_.begin(), left_.end(), 0);
    if (pieces == 0) {
      hand();
    } else if (pieces <= cells_) {
      walk(pieces, open);
    }
    return listed_;
  }

 private:
  // Places the `pieces` pieces left on the cells that are `open` to each
  // kind, all of them after the last piece placed. False once the listing
  // is to end.
  bool walk(int pieces, Open open) {
    if (pieces == 1) {
      return last(open);
    }
    Open next;
    for (;;) {
      // The next cell that takes a piece of some kind; none where a kind
      // has fewer cells left than pieces.
      int cell = Set::kCapacity;
      for (std::size_t k = 0; k < open.size(); ++k) {
        if (left_[k] > 0) {
          if (open[k].size() < left_[k]) {
            return true;
          }
          cell = std::min(cell, open[k].next(0));
        }
      }
      const Set& later = after_[static_cast<std::size_t>(cell)];
      for (std::size_t k = 0; k < open.size(); ++k) {
        if (left_[k] == 0 || !open[k].has(cell)) {
          continue;
        }
        board_[static_cast<std::size_t>(cell)] = letter_[k];
        --left_[k];
        // A piece of kind k on `cell` closes what it attacks, and to each
        // other kind the cells from which that kind attacks it.
        const Set& mine = attacks_[k][static_cast<std::size_t>(cell)];
        for (std::size_t o = 0; o < open.size(); ++o) {
          if (left_[o] > 0) {
            next[o] = open[o].within(later).without(mine);
            if (o != k) {
              next[o] = next[o].without(attacks_[o][static_cast<std::size_t>(cell)]);
            }
          }
        }
        const bool going = walk(pieces - 1, next);
        ++left_[k];
        board_[static_cast<std::size_t>(cell)] = '0';
        if (!going) {
          return false;
        }
      }
      // Then the arrangements that leave the cell empty.
      for (Set& cells : open) {
        cells.remove(cell);
      }
    }
  }

  // The last piece, of the one kind with a piece left, on each cell open
  // to it: most boards are handed over from here, so it
  // takes the cells straight from the set.
  bool last(const Open& open) {
    std::size_t k = 0;
    while (left_[k] == 0) {
      ++k;
    }
    for (int cell = open[k].next(0); cell < Set::kCapacity; cell = open[k].next(cell + 1)) {
      board_[static_cast<std::size_t>(cell)] = letter_[k];
      const bool going = hand();
      board_[static_cast<std::size_t>(cell)] = '0';
      if (!going) {
        return false;
      }
    }
    return true;
  }

  // Hands over the board as it stands, or with `firstOfClasses` only where
  // it comes before every image of it. False once the listing is to end.
  bool hand() {
    ++listed_.found;
    if (!std::all_of(preimages_.begin(), preimages_.end(),
                     [&](const std::vector<int>& from) { return notAfter(from); })) {
      return true;
    }
    ++listed_.written;
    return take_(board_.c_str());
  }

  // Whether the board comes before its image, which holds on each cell
  // what the board holds on from[cell], or equals it.
  bool notAfter(const std::vector<int>& from) const {
    for (int cell = 0; cell < cells_; ++cell) {
      const char mine = rank_[static_cast<unsigned char>(board_[static_cast<std::size_t>(cell)])];
      const char image = rank_[static_cast<unsigned char>(
          board_[static_cast<std::size_t>(from[static_cast<std::size_t>(cell)])])];
      if (mine != image) {
        return mine < image;
      }
    }
    return true;
  }

  int cells_;
  std::array<int, kKinds> left_;
  TakeBoard take_;
  std::string board_;
  std::array<char, kKinds> letter_{};
  std::array<char, 256> rank_{};  // a letter's place in the order: the kinds, then '0'
  std::array<std::vector<Set>, kKinds> attacks_;
  std::vector<Set> after_;                   // the cells after each cell
  std::vector<std::vector<int>> preimages_;  // of each symmetry but the identity
  Listed listed_;
};

}  // namespace

Listed listMixed(const KindTables& tables, const PieceSet& set, bool firstOfClasses,
                 TakeBoard take) {
  return onWordsFor(mixed_board::anyTable(tables).cells(), [&](auto words) {
    return Lister<words()>(tables, set, firstOfClasses, take).run();
  });
}
