#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "attack_table.h"
#include "counted.h"
#include "exact.h"
#include "memory.h"
#include "share_out.h"
#include "tally.h"

// The counting engines: the numbers of arrangements of a board's pieces,
// counted without listing them. They know the board by its shape and by the
// cells its piece attacks from each cell, as the board's marking operations
// mark them. Each way of counting lives in a folder of its own (cells/,
// queens/, profile/, classes/), and choose.cpp takes the cheapest exact one
// for the piece and the board.

namespace engine {

// The number of arrangements of `pieces` pieces of code `type`: what a
// listing of them would write, counted the fastest way there is for the
// piece.
Counted<Tally> countArrangements(const AttackTable& attacks, int type, int pieces,
                                 const Counting& how);

// The number of arrangements of every number of pieces, from none (the
// empty board, one way) to the most that fit, which mostThatFit() tells
// where a way needs to know it beforehand.
Counted<std::vector<Tally>> countEvery(const AttackTable& attacks, int type,
                                       const std::function<int()>& mostThatFit,
                                       const Counting& how);

// The number of arrangements of any number of pieces, the empty board
// among them, exactly however large: on a way of its own where there is
// one, one count a state along the broken profile for kings and knights and
// the formulas for bishops and castles; otherwise the counts of every
// number summed.
Counted<Exact> countTotal(const AttackTable& attacks, int type,
                          const std::function<int()>& mostThatFit, const Counting& how);

// The arrangements of every number of pieces from `fewest` to `most` (from
// none; those below `fewest` left at 0) that each turn and mirror of the
// board but the identity leaves unchanged, a list of counts for each.
Counted<std::vector<std::vector<Tally>>> countUnchanged(const AttackTable& attacks, int type,
                                                        int fewest, int most, const Counting& how);

// The classes of the arrangements of each number of pieces, where the turns
// and mirrors of the board make one class: by Burnside's lemma, the mean
// over the symmetries of the arrangements each leaves unchanged. `all`
// holds the counts of all arrangements by number of pieces, from none on,
// as the counts above give them, and `unchanged` what countUnchanged()
// gives for the same numbers.
Counted<std::vector<Tally>> classesOf(const std::vector<Tally>& all,
                                      std::vector<std::vector<Tally>> unchanged);

}  // namespace engine
