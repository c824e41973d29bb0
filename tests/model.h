#pragma once

#include <string>
#include <vector>

// An independent statement of the problem, for checking the programs against:
// the chess rules written out directly, and every set of cells tried in
// row-major lexicographic order. Cells are numbered row by row on a board of
// `rows` by `columns` cells (`side` by `side` for a square); piece codes are
// those the user types.
namespace model {

// Whether a piece of code `type` on cell a attacks cell b (a != b), on a
// board of `rows` by `columns` cells, or of `side` by `side`.
bool attacks(int type, int rows, int columns, int a, int b);
bool attacks(int type, int side, int a, int b);

struct Arrangements {
  long long count = 0;  // every set of `count` pieces of which none attacks another
  std::string file;     // what the arrangement file holds after listing them
};

// Lists the arrangements of `pieces` pieces in lexicographic order of their
// cells. Stops counting, and leaves `file` short, once `limit` is passed.
Arrangements arrangementsOn(int type, int rows, int columns, int pieces, long long limit = -1);
Arrangements arrangements(int type, int side, int pieces, long long limit = -1);

// The numbers of arrangements of every number of pieces, from none to the
// most that fit: every set of cells of which no piece attacks another,
// tried once each and counted by its size.
std::vector<long long> countsOn(int type, int rows, int columns);

// The largest number of pieces that fit without attacking each other.
int maximal(int type, int rows, int columns);
int maximal(int type, int side);

// The arrangement file's block for one board with pieces on `cells`.
std::string block(int rows, int columns, const std::vector<int>& cells);
std::string block(int side, const std::vector<int>& cells);

// The cells of the pieces of each block of an arrangement file, in order:
// the inverse of block().
std::vector<std::vector<int>> blocks(const std::string& file, int rows, int columns);
std::vector<std::vector<int>> blocks(const std::string& file, int side);

// Whole numbers of any size as decimal digits, worked as by hand: the
// model's own arithmetic for counts past any machine word.
std::string decimalSum(const std::string& a, const std::string& b);
std::string decimalProduct(const std::string& a, unsigned factor);

// The number of pairs of cells on which two pieces of code `type` stand
// without attacking each other, every pair tried.
std::string pairsApart(int type, int rows, int columns);

// The numbers of arrangements of castles by number, from none to the most,
// counted row by row: a row holds none, or one in a column that those above
// leave free.
std::vector<std::string> castleCounts(int rows, int columns);

// The castles that each turn and mirror of the board leaves as they are, by
// number from none to rows x columns, reckoned from first principles: the
// identity; on a square the quarter turn (clockwise), the half turn and the
// three-quarter turn, elsewhere the half turn; the mirrors of the rows and
// of the columns; on a square the mirrors of the diagonal and of the
// anti-diagonal. A castle and its image share a line unless the castle
// stays or the two are swapped as a pair of rows and a pair of columns.
std::vector<std::vector<std::string>> castlesKept(int rows, int columns);

// A kind of piece among several on one board: its letter, its code and how
// many of it stand there.
struct MixedKind {
  char letter;
  int type;
  int count;
};

struct MixedArrangements {
  long long count = 0;              // every labelling of which no piece attacks another
  std::vector<std::string> boards;  // each a letter a cell, '0' where none stands
  std::vector<std::string> firsts;  // those that come first among their turns and mirrors
};

// Every labelling of the cells with a kind or none, holding `count` pieces
// of each of `kinds`, of which no piece attacks another in either
// direction, in this order: at the first cell where two labellings differ,
// the kinds come in the order of `kinds`, and then no piece.
MixedArrangements mixedArrangements(int rows, int columns, const std::vector<MixedKind>& kinds);

}  // namespace model
