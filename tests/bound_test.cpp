// The groups that the search's bound rests on, against the chess rules as the
// model states them: the bound is safe only if no two pieces can share a group.
#include "bound.h"

#include <gtest/gtest.h>

#include "chess_desk.h"
#include "model.h"

namespace {

TEST(Groups, HoldOnlyCellsThatAttackEachOther) {
  for (int type = 0; type <= 6; ++type) {
    const Groups& groups = groupsOf(type);
    for (int a = 0; a < CELLS; ++a) {
      ASSERT_GE(groups[a], 0) << "code " << type << ", cell " << a;
      ASSERT_LT(groups[a], CELLS) << "code " << type << ", cell " << a;
      for (int b = a + 1; b < CELLS; ++b) {
        if (groups[a] == groups[b]) {
          EXPECT_TRUE(model::attacks(type, N, a, b))
              << "code " << type << ": cells " << a << " and " << b << " share a group";
        }
      }
    }
  }
}

}  // namespace
