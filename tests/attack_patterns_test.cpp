// Hand-drawn attack patterns on the empty board of the programs' sides: "x"
// marks a cell the operation marks.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "chess_desk.h"
#include "desk_picture.h"

namespace {

static_assert(std::is_same_v<Count, int>, "the programs' own boards count in int");

// One case: `mark` is called with column `x` and row `y`, both from 0, and `rows` is the whole
// board expected afterwards, row 0 first.
struct Pattern {
  const char* name;  // cppcheck-suppress unusedStructMember ; read by the test-name generator
  Marker mark;
  int x;
  int y;
  std::vector<std::string> rows;
};

#if NONATTACK_ROWS == 4 && NONATTACK_COLUMNS == 4
// The knight leaves its own cell unmarked, while the other pieces mark theirs: from column 1, row
// 1 it marks only columns 3 and 3 in rows 0 and 2, and columns 0 and 2 in row 3.
const Pattern kPatterns[] = {
    {"CastleInTheCorner", &ChessDesk::castle, 0, 0, {"xxxx", "x...", "x...", "x..."}},
    {"BishopNearTheCorner", &ChessDesk::bishop, 1, 1, {"x.x.", ".x..", "x.x.", "...x"}},
    {"QueenOnTheSecondColumn", &ChessDesk::queen, 1, 2, {".x.x", "xxx.", "xxxx", "xxx."}},
    {"KingInTheCorner", &ChessDesk::king, 0, 0, {"xx..", "xx..", "....", "...."}},
    {"KingInTheMiddle", &ChessDesk::king, 2, 1, {".xxx", ".xxx", ".xxx", "...."}},
    {"KnightInTheCorner", &ChessDesk::knight, 0, 0, {"....", "..x.", ".x..", "...."}},
    {"KnightNearTheCorner", &ChessDesk::knight, 1, 1, {"...x", "....", "...x", "x.x."}},
};
#elif NONATTACK_ROWS == 2 && NONATTACK_COLUMNS == 2
// A knight's move needs two cells in one direction, so here it marks nothing.
const Pattern kPatterns[] = {
    {"KnightHasNowhereToGo", &ChessDesk::knight, 1, 0, {"..", ".."}},
    {"KingReachesEveryCell", &ChessDesk::king, 1, 1, {"xx", "xx"}},
    {"QueenReachesEveryCell", &ChessDesk::queen, 0, 1, {"xx", "xx"}},
    {"BishopReachesTheOppositeCorner", &ChessDesk::bishop, 1, 0, {".x", "x."}},
    {"CastleReachesItsRowAndColumn", &ChessDesk::castle, 0, 0, {"xx", "x."}},
};
#else
#error "no hand-drawn patterns for this side"
#endif

class AttackPattern : public testing::TestWithParam<Pattern> {};

// The whole board is compared, so a mark too many fails as a missing one does.
TEST_P(AttackPattern, MarksExactlyTheseCells) {
  const Pattern& pattern = GetParam();
  ChessDesk desk;
  (desk.*pattern.mark)(pattern.x, pattern.y);
  EXPECT_EQ(picture(desk), pattern.rows);
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(EmptyBoard, AttackPattern, testing::ValuesIn(kPatterns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
