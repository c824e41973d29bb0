#pragma once

#include <vector>

#include "attack_table.h"

// The cells of a board split into groups in which every cell attacks every
// other (cliques of the graph whose links are attacks): at most one piece of
// an arrangement stands in each group, which is what bounds the pieces that
// fit. Each cell holds the number of its group, numbered from 0 in no
// particular order; fewer groups make a tighter bound.
//
// Each cell that no group holds yet, taken row by row from row `dy` and
// column `dx` on, round the board, starts a group and takes in every later
// cell that attacks all cells taken so far; then cells left alone join a
// cell they attack in a group of two wherever re-pairing a chain of such
// groups makes room (an augmenting path), as a knight's cells only ever can.
std::vector<int> attackGroups(const AttackTable& table, int dy = 0, int dx = 0);
