// Unchanged arrangements group by group. The cells fall into groups whose
// cells all attack each other, found greedily in the order of the cells (a
// queen's rows). Each group holds one piece or none, so taking the first group
// with a cell still open, either an orbit through one of its open cells is
// placed or the group is closed: every arrangement is reached once, and the
// groups still open bound how many pieces more can come.
#include <algorithm>

#include "fixed.h"

namespace {

template <int kWords>
class GroupSearch {
 public:
  using Mask = masks::MaskOf<kWords>;

  GroupSearch(const OrbitBoardOf<kWords>& board, int fewest, int most)
      : board_(board), fewest_(fewest), most_(most) {
    Mask left{};
    for (int cell = 0; cell < board.cells(); ++cell) {
      if (board.orbitOf(cell) >= 0) {
        masks::add(left, cell);
      }
    }
    open_ = left;
    while (!masks::empty(left)) {
      // The first cell left, and each next one that attacks all before it.
      Mask members{};
      for (Mask next = left; !masks::empty(next);) {
        const int cell = masks::first(next);
        masks::add(members, cell);
        next = masks::intersection(next, board.touchedBy(cell));
      }
      groups_.push_back(members);
      left = masks::without(left, members);
    }
  }

  // What is still to decide: the cells open to pieces, and the pieces placed.
  struct Node {
    Mask open;
    int placed;
  };

  Node start() const { return {open_, 0}; }

  // Visits the nodes one decision on from `node`; false where `node` is
  // decided whole, an arrangement of its own.
  template <typename Visit>
  bool decide(const Node& node, Visit visit) const {
    int g = 0;
    while (g < static_cast<int>(groups_.size()) && !masks::meet(node.open, group(g))) {
      ++g;
    }
    if (g == static_cast<int>(groups_.size()) || node.placed == most_) {
      return false;
    }
    if (node.placed + openGroups(node.open, g) < fewest_) {
      return true;  // not even a piece in every open group would do
    }
    const Mask here = masks::intersection(node.open, group(g));
    for (Mask rest = here; !masks::empty(rest);) {
      const int cell = masks::first(rest);
      masks::remove(rest, cell);
      const int orbit = board_.orbitOf(cell);
      const int now = node.placed + board_.sizeOf(orbit);
      if (now <= most_ && masks::within(board_.maskOf(orbit), node.open)) {
        visit(Node{masks::without(node.open, board_.closedBy(orbit)), now});
      }
    }
    visit(Node{masks::without(node.open, here), node.placed});
    return true;
  }

  // Adds every arrangement that completes `node` to the counts.
  void count(const Node& node, std::vector<std::uint64_t>& counts) const {
    if (!decide(node, [&](const Node& next) { count(next, counts); })) {
      if (node.placed >= fewest_) {
        ++counts[static_cast<std::size_t>(node.placed)];
      }
    }
  }

 private:
  const Mask& group(int g) const { return groups_[static_cast<std::size_t>(g)]; }

  int openGroups(const Mask& open, int from) const {
    int n = 0;
    for (auto g = static_cast<std::size_t>(from); g < groups_.size(); ++g) {
      n += masks::meet(open, groups_[g]) ? 1 : 0;
    }
    return n;
  }

  const OrbitBoardOf<kWords>& board_;
  int fewest_;
  int most_;
  Mask open_{};
  std::vector<Mask> groups_;
};

}  // namespace

template <int kWords>
std::vector<std::uint64_t> fixedByGroups(const OrbitBoardOf<kWords>& board, int fewest, int most,
                                         const Counting& how) {
  most = std::max(0, most);
  using Node = typename GroupSearch<kWords>::Node;
  const GroupSearch<kWords> search(board, fewest, most);
  // The first few decisions make the branches, many more than the threads.
  std::vector<Node> branches = {search.start()};
  for (int round = 0; round < 4 && branches.size() < 256; ++round) {
    std::vector<Node> next;
    for (const Node& node : branches) {
      if (!search.decide(node, [&](const Node& child) { next.push_back(child); })) {
        // cppcheck-suppress useStlAlgorithm ; the loop reads plainer
        next.push_back(node);
      }
    }
    branches.swap(next);
  }
  return shareBranches(branches, static_cast<std::size_t>(most) + 1, how,
                       [&](const Node& node, std::vector<std::uint64_t>& total) {
                         std::vector<std::uint64_t> mine(total.size());
                         search.count(node, mine);
                         std::uint64_t found = 0;
                         for (std::size_t k = 0; k < mine.size(); ++k) {
                           total[k] += mine[k];
                           found += mine[k];
                         }
                         return found;
                       });
}

template std::vector<std::uint64_t> fixedByGroups(const OrbitBoardOf<4>&, int, int,
                                                  const Counting&);
template std::vector<std::uint64_t> fixedByGroups(const OrbitBoardOf<8>&, int, int,
                                                  const Counting&);
template std::vector<std::uint64_t> fixedByGroups(const OrbitBoardOf<16>&, int, int,
                                                  const Counting&);
