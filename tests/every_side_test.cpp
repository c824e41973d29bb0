// nonattack on every board side that --side chooses: the same dialogue, with
// the results that board must give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogues.h"
#include "known_maxima.h"
#include "model.h"
#include "sample.h"
#include "session.h"

namespace {

// What is printed up to the second read; the answers in both modes follow it.
const std::string kAskMode = kNonattack.askPiece + kNonattack.askMode;
const std::string kAskNumber = kAskMode + kNonattack.askNumber;

std::string arrangementsFound(long long count) {
  // No newline ends the expected text: for 92 arrangements it closes with "Number of arrangements:
  // 92".
  return kAskNumber + kNonattack.countLabel + std::to_string(count);
}

struct SideSession {
  int side;
  Session session;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing parameter with it, in
// place of raw bytes.
void PrintTo(const SideSession& run, std::ostream* os) {
  *os << "side " << run.side << ": " << run.session.name;
}

std::vector<SideSession> sessions() {
  std::vector<SideSession> all;
  for (int side = 1; side <= 16; ++side) {
    const auto add = [&](Session session) { all.push_back({side, std::move(session)}); };
    // A lone queen is attacked by nothing, so each cell gives one arrangement: 64 on side 8.
    const model::Arrangements oneQueen = model::arrangements(3, side, 1);
    add({"OneQueenInEveryCell", "3 1 1", arrangementsFound(oneQueen.count), oneQueen.file, "", {}});
    // Beyond the chessboard the model takes too long over a queen per row.
    if (side <= 8) {
      const model::Arrangements queens = model::arrangements(3, side, side);
      add({"AQueenPerRow",
           "3 1 " + std::to_string(side),
           arrangementsFound(queens.count),
           queens.file,
           "",
           {}});
    }
    // Codes 0 and 6 lie just outside the menu's 1 to 5, so choices it does not offer are tried
    // too.
    for (int type = 0; type <= 6; ++type) {
      const int most = knownMaximum(type, side);
      add({"MaximalNumberOfCode" + std::to_string(type),
           std::to_string(type) + " 2",
           kAskMode + kNonattack.maximalLabel + std::to_string(most),
           "",
           "",
           {}});
      // One piece more than fits must give a count of 0 and no boards: for queens on side 8 the
      // input is "3 1 9".
      add({"NothingAboveTheMaximumOfCode" + std::to_string(type),
           std::to_string(type) + " 1 " + std::to_string(most + 1),
           arrangementsFound(0),
           "",
           "",
           {}});
    }
  }
  return all;
}

class EverySide : public testing::TestWithParam<SideSession> {};

TEST_P(EverySide, AnswersExactly) {
  const SideSession& run = GetParam();
  expectSession(NONATTACK_PROGRAM, run.session, {"--side", std::to_string(run.side)});
}

// GoogleTest needs unique names without spaces or dashes; sessions repeat their names from side to
// side, so the side goes in front, as in Side8AQueenPerRow.
INSTANTIATE_TEST_SUITE_P(Dialogue, EverySide, testing::ValuesIn(sampleOf(sessions(), 4)),
                         [](const testing::TestParamInfo<SideSession>& info) {
                           return "Side" + std::to_string(info.param.side) +
                                  info.param.session.name;
                         });

// Without --side the program is the 4x4 one, and --side 4 changes nothing.
TEST(EverySide, FourIsTheBoardWithoutSide) {
  for (const char* input : {"3 1 4", "1 2", "5 1 3"}) {
    const Outcome plain = runProgram(NONATTACK_PROGRAM, input);
    const Outcome four = runProgram(NONATTACK_PROGRAM, input, {}, {"--side=4"});
    EXPECT_EQ(plain.out, four.out) << input;
    EXPECT_EQ(plain.file, four.file) << input;
    // Two runs that failed alike would also agree, so both must end with status 0.
    EXPECT_EQ(plain.status, 0) << input;
    EXPECT_EQ(four.status, 0) << input;
  }
}

}  // namespace
