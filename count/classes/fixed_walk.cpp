// The unchanged arrangements one at a time: sets of orbits, each orbit after
// the one before and clear of every orbit taken, as the count of all
// arrangements walks cells.
#include <algorithm>

#include "fixed.h"

namespace {

// Its masks are sets of orbits, at most one per cell.
template <int kWords>
class OrbitWalk {
 public:
  using Mask = masks::MaskOf<kWords>;

  OrbitWalk(const OrbitBoardOf<kWords>& board, int most) : board_(board), most_(most) {
    for (int a = 0; a < board.orbits(); ++a) {
      Mask later{};
      for (int b = a + 1; b < board.orbits(); ++b) {
        if (!board.clash(a, b)) {
          masks::add(later, b);
        }
      }
      after_.push_back(later);
    }
  }

  // Adds every set of orbits from `free` to those placed, holding `placed`
  // pieces, to the counts by number of pieces.
  void every(Mask free, int placed, std::vector<std::uint64_t>& counts) const {
    while (!masks::empty(free)) {
      const int orbit = masks::first(free);
      masks::remove(free, orbit);
      const int now = placed + board_.sizeOf(orbit);
      if (now > most_) {
        continue;
      }
      ++counts[static_cast<std::size_t>(now)];
      const Mask rest = masks::intersection(free, after_[static_cast<std::size_t>(orbit)]);
      if (!masks::empty(rest)) {
        every(rest, now, counts);
      }
    }
  }

  const Mask& after(int orbit) const { return after_[static_cast<std::size_t>(orbit)]; }

 private:
  const OrbitBoardOf<kWords>& board_;
  int most_;
  std::vector<Mask> after_;
};

}  // namespace

template <int kWords>
std::vector<std::uint64_t> fixedByWalk(const OrbitBoardOf<kWords>& board, int most,
                                       const Counting& how) {
  most = std::max(0, most);
  const OrbitWalk<kWords> walk(board, most);
  std::vector<int> first(static_cast<std::size_t>(board.orbits()));
  for (int orbit = 0; orbit < board.orbits(); ++orbit) {
    first[static_cast<std::size_t>(orbit)] = orbit;
  }
  // A branch per first orbit of the sets.
  std::vector<std::uint64_t> counts =
      shareBranches(first, static_cast<std::size_t>(most) + 1, how,
                    [&](int orbit, std::vector<std::uint64_t>& total) {
                      const int placed = board.sizeOf(orbit);
                      if (placed > most) {
                        return std::uint64_t{0};
                      }
                      std::vector<std::uint64_t> mine(total.size());
                      mine[static_cast<std::size_t>(placed)] = 1;
                      walk.every(walk.after(orbit), placed, mine);
                      std::uint64_t found = 0;
                      for (std::size_t k = 0; k < mine.size(); ++k) {
                        total[k] += mine[k];
                        found += mine[k];
                      }
                      return found;
                    });
  counts[0] = 1;
  return counts;
}

template std::vector<std::uint64_t> fixedByWalk(const OrbitBoardOf<4>&, int, const Counting&);
template std::vector<std::uint64_t> fixedByWalk(const OrbitBoardOf<8>&, int, const Counting&);
template std::vector<std::uint64_t> fixedByWalk(const OrbitBoardOf<16>&, int, const Counting&);
