// nonattack end to end on whatever board side it was built for: the same
// dialogue, with the results that board must give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogues.h"
#include "known_maxima.h"
#include "model.h"
#include "session.h"

namespace {

constexpr int kSide = NONATTACK_BOARD_SIDE;

const std::string kAskMode = kNonattack.askPiece + kNonattack.askMode;
const std::string kAskNumber = kAskMode + kNonattack.askNumber;

std::string arrangementsFound(long long count) {
  return kAskNumber + kNonattack.countLabel + std::to_string(count);
}

std::vector<Session> sessions() {
  const model::Arrangements oneQueen = model::arrangements(3, kSide, 1);
  std::vector<Session> all = {
      {"OneQueenInEveryCell", "3 1 1", arrangementsFound(oneQueen.count), oneQueen.file, "", {}},
  };
  // Beyond the chessboard the model takes too long over a queen per row.
  if (kSide <= 8) {
    const model::Arrangements queens = model::arrangements(3, kSide, kSide);
    all.push_back({"AQueenPerRow",
                   "3 1 " + std::to_string(kSide),
                   arrangementsFound(queens.count),
                   queens.file,
                   "",
                   {}});
  }
  for (int type = 0; type <= 6; ++type) {
    const int most = knownMaximum(type, kSide);
    all.push_back({"MaximalNumberOfCode" + std::to_string(type),
                   std::to_string(type) + " 2",
                   kAskMode + kNonattack.maximalLabel + std::to_string(most),
                   "",
                   "",
                   {}});
    all.push_back({"NothingAboveTheMaximumOfCode" + std::to_string(type),
                   std::to_string(type) + " 1 " + std::to_string(most + 1),
                   arrangementsFound(0),
                   "",
                   "",
                   {}});
  }
  return all;
}

class NonattackOnItsBoard : public testing::TestWithParam<Session> {};

TEST_P(NonattackOnItsBoard, AnswersExactly) {
  expectSession(NONATTACK_PROGRAM, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Dialogue, NonattackOnItsBoard, testing::ValuesIn(sessions()), sessionName);

}  // namespace
