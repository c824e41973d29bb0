// The unchanged arrangements one at a time: sets of orbits, each orbit after
// the one before and clear of every orbit taken, as the count of all
// arrangements walks cells.
#include <algorithm>

#include "fixed.h"

namespace {

using Mask = masks::Mask;  // here a set of orbits, at most one per cell

class OrbitWalk {
 public:
  OrbitWalk(const OrbitBoard& board, int most) : board_(board), most_(most) {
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
      free[static_cast<std::size_t>(orbit / 64)] &= ~(std::uint64_t{1} << (orbit % 64));
      const int now = placed + board_.sizeOf(orbit);
      if (now > most_) {
        continue;
      }
      ++counts[static_cast<std::size_t>(now)];
      const Mask rest = intersection(free, after_[static_cast<std::size_t>(orbit)]);
      if (!masks::empty(rest)) {
        every(rest, now, counts);
      }
    }
  }

  const Mask& after(int orbit) const { return after_[static_cast<std::size_t>(orbit)]; }

 private:
  static Mask intersection(const Mask& a, const Mask& b) {
    return {a[0] & b[0], a[1] & b[1], a[2] & b[2], a[3] & b[3]};
  }

  const OrbitBoard& board_;
  int most_;
  std::vector<Mask> after_;
};

}  // namespace

std::vector<std::uint64_t> fixedByWalk(const OrbitBoard& board, int most, const Counting& how) {
  most = std::max(0, most);
  const OrbitWalk walk(board, most);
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
