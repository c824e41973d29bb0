// nonattack end to end: the real program, real standard input, a fresh
// working folder per run; standard output, standard error, output.txt and the
// exit status compared byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogues.h"
#include "model.h"
#include "session.h"

namespace {

// The prompts accumulate, so input that fails at the mode is expected to leave kAskMode as the
// whole output, with kBadNumber on standard error.
const std::string kAskPiece = kNonattack.askPiece;
const std::string kAskMode = kAskPiece + kNonattack.askMode;
const std::string kAskNumber = kAskMode + kNonattack.askNumber;
const std::string kBadNumber = kNonattack.badNumber();

// Unlike a maximal answer, a count comes after the third prompt, so it extends kAskNumber. A count
// of 0 is printed too, as for 17 pieces on the 16 cells.
std::string arrangementsFound(int count) {
  return kAskNumber + kNonattack.countLabel + std::to_string(count);
}

std::string maximalFound(int pieces) {
  return kAskMode + kNonattack.maximalLabel + std::to_string(pieces);
}

// The two solutions are mirror images. Their order matters because the file is compared byte for
// byte: the board whose first queen stands in the earlier cell comes first.
const std::string kFourQueens = "0100\n0001\n1000\n0010\n\n0010\n1000\n0001\n0100\n\n";

// The file cases fix an order of steps: output.txt is opened before any input is read. So a stale
// file ends up empty even when the input ends at once, and with a folder in its place the file
// error precedes kBadNumber. A full disk is reported only when there are boards to write, hence no
// error in maximal mode. The count of 120 is the 16 * 15 / 2 ways to place two pieces that attack
// nothing.
std::vector<Session> sessions() {
  std::vector<Session> all = {
      {"FourQueensOnOneLine", "3 1 4", arrangementsFound(2), kFourQueens, "", {}},
      {"FourQueensOnSeparateLines", "3\n1\n4\n", arrangementsFound(2), kFourQueens, "", {}},
      {"SignsAndLeadingZeros", " +03\t+1\r\n0004", arrangementsFound(2), kFourQueens, "", {}},
      {"EightKnights",
       "1\n1\n8\n",
       arrangementsFound(6),
       model::arrangements(1, 4, 8).file,
       "",
       {}},
      {"FullBoardOfAPieceThatAttacksNothing",
       "6 1 16",
       arrangementsFound(1),
       "1111\n1111\n1111\n1111\n\n",
       "",
       {}},
      {"NoPieces", "3 1 0", arrangementsFound(0), "", "", {}},
      {"NegativeNumberOfPieces", "6 1 -2147483648", arrangementsFound(0), "", "", {}},
      {"MorePiecesThanCells", "6 1 17", arrangementsFound(0), "", "", {}},
      {"LargestPieceCodeAttacksNothing", "2147483647 2", maximalFound(16), "", "", {}},
      {"StaleFileIsEmptied", "4 2", maximalFound(6), "", "", staleFile},
      {"UnknownModeEndsQuietly", "3 7 4", kAskMode, "", "", {}},
      {"InputEndsBeforeThePiece", "", kAskPiece, "", kBadNumber, staleFile},
      {"WordForThePiece", "queen 1 4", kAskPiece, "", kBadNumber, {}},
      {"PieceOutOfRange", "99999999999 2", kAskPiece, "", kBadNumber, {}},
      {"InputEndsBeforeTheMode", "3\n", kAskMode, "", kBadNumber, {}},
      {"WordForTheMode", "3 all 4", kAskMode, "", kBadNumber, {}},
      {"InputEndsBeforeTheNumber", "3 1", kAskNumber, "", kBadNumber, {}},
      {"NumberOutOfRange", "3 1 2147483648", kAskNumber, "", kBadNumber, {}},
      {"SignWithoutDigits", "3 1 -", kAskNumber, "", kBadNumber, {}},
      {"FileIsAFolder", "6 1 2", arrangementsFound(120), "",
       "nonattack: cannot write output.txt: Is a directory\n", fileIsAFolder},
      {"FileIsAFolderInMaximalMode", "6 2", maximalFound(16), "",
       "nonattack: cannot write output.txt: Is a directory\n", fileIsAFolder},
      {"FileIsAFolderAndInputEnds", "", kAskPiece, "",
       "nonattack: cannot write output.txt: Is a directory\n" + kBadNumber, fileIsAFolder},
      {"DiskIsFull", "6 1 2", arrangementsFound(120), "",
       "nonattack: cannot write output.txt: No space left on device\n", diskIsFull},
      {"DiskIsFullInMaximalMode", "6 2", maximalFound(16), "", "", diskIsFull},
  };
  addMaximalForEveryCode(kNonattack, all);
  return all;
}

// Holds no state of its own; it only carries the Session that GetParam() returns.
class Nonattack : public testing::TestWithParam<Session> {};

TEST_P(Nonattack, AnswersExactly) {
  expectSession(NONATTACK_PROGRAM, GetParam());
}

// The names from sessionName may contain only letters, digits and underscores, so a new session
// needs a name in that form.
INSTANTIATE_TEST_SUITE_P(Dialogue, Nonattack, testing::ValuesIn(sessions()), sessionName);

}  // namespace
