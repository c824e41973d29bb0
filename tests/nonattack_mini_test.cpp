// nonattack-mini end to end: the real program, real standard input, a fresh
// working folder per run; standard output, standard error, output.txt and the
// exit status compared byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogues.h"
#include "model.h"
#include "session.h"

namespace {

// Each prompt string holds all that is printed up to that prompt, so a session that stops early
// expects the shorter string. Keep the order: kAskMode and kAskNumber are built from the string
// before them, and these objects are initialized from top to bottom.
const std::string kAskPiece = kNonattackMini.askPiece;
const std::string kAskMode = kAskPiece + kNonattackMini.askMode;
const std::string kAskNumber = kAskMode + kNonattackMini.askNumber;
const std::string kBadNumber = kNonattackMini.badNumber();
const std::string kFolderError = "nonattack-mini: cannot write output.txt: Is a directory\n";

// Continues from kAskMode because mode 2 never asks for a number. No line break follows the
// digits.
std::string maximalFound(int pieces) {
  return kAskMode + kNonattackMini.maximalLabel + std::to_string(pieces);
}

// A session lists its name, input, expected output, output.txt, error output and how the folder is
// prepared. No count is printed here, so in mode 1 the output is kAskNumber whether or not the
// pieces fit, and only the file tells: two boards for two castles, none for two queens. The mode
// -2147483649 is one below the smallest 32-bit int.
std::vector<Session> sessions() {
  std::vector<Session> all = {
      {"FourKnights", "1 1 4", kAskNumber, "11\n11\n\n", "", {}},
      {"TwoCastlesOnSeparateLines", "5\n1\n2\n", kAskNumber, "10\n01\n\n01\n10\n\n", "", {}},
      {"TwoBishops", "4 1 2", kAskNumber, model::arrangements(4, 2, 2).file, "", {}},
      {"TwoKingsDoNotFit", "2 1 2", kAskNumber, "", "", {}},
      {"TwoQueensDoNotFit", "3 1 2", kAskNumber, "", "", {}},
      {"OnePieceInEveryCell",
       "3 1 1",
       kAskNumber,
       "10\n00\n\n01\n00\n\n00\n10\n\n00\n01\n\n",
       "",
       {}},
      {"MorePiecesThanCells", "6 1 5", kAskNumber, "", "", {}},
      {"StaleFileIsEmptied", "5 2", maximalFound(2), "", "", staleFile},
      {"UnknownModeEndsQuietly", "3 0 4", kAskMode, "", "", {}},
      {"InputEndsBeforeThePiece", "", kAskPiece, "", kBadNumber, {}},
      {"WordForThePiece", "kon 1 4", kAskPiece, "", kBadNumber, {}},
      {"InputEndsBeforeTheMode", "1", kAskMode, "", kBadNumber, {}},
      {"ModeOutOfRange", "1 -2147483649", kAskMode, "", kBadNumber, {}},
      {"InputEndsBeforeTheNumber", "1 1\n", kAskNumber, "", kBadNumber, {}},
      {"WordForTheNumber", "1 1 four", kAskNumber, "", kBadNumber, {}},
      {"FileIsAFolder", "6 1 2", kAskNumber, "", kFolderError, fileIsAFolder},
      {"FileIsAFolderInMaximalMode", "6 2", maximalFound(4), "", kFolderError, fileIsAFolder},
      {"DiskIsFull", "6 1 2", kAskNumber, "",
       "nonattack-mini: cannot write output.txt: No space left on device\n", diskIsFull},
  };
  addMaximalForEveryCode(kNonattackMini, all);
  return all;
}

class NonattackMini : public testing::TestWithParam<Session> {};

TEST_P(NonattackMini, AnswersExactly) {
  expectSession(NONATTACK_MINI_PROGRAM, GetParam());
}

// Every session becomes a test of its own; gtest needs the names sessionName gives to be unique.
INSTANTIATE_TEST_SUITE_P(Dialogue, NonattackMini, testing::ValuesIn(sessions()), sessionName);

}  // namespace
