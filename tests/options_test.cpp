// Both programs asked on their command line: --help and --version are
// answered on standard output, anything else is refused on standard error,
// and either way the dialogue does not start and no file is touched.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dialogues.h"
#include "run_program.h"
#include "session.h"

namespace {

struct Program {
  const char* path;
  const Dialogue& dialogue;
  int side;
};

const Program kPrograms[] = {
    {NONATTACK_PROGRAM, kNonattack, NONATTACK_BOARD_SIDE},
    {NONATTACK_MINI_PROGRAM, kNonattackMini, 2},
};

std::string board(int side) {
  return std::to_string(side) + "\u00d7" + std::to_string(side);
}

// Runs with an output.txt left from before, which must stay as it was.
Outcome runWith(const Program& program, const std::vector<std::string>& arguments) {
  Outcome outcome = runProgram(program.path, "3 1 1", staleFile, arguments);
  EXPECT_EQ(outcome.files, std::set<std::string>{"output.txt"});
  EXPECT_EQ(outcome.file, "old\n") << "output.txt was touched";
  EXPECT_TRUE(outcome.exited);
  return outcome;
}

TEST(CommandLine, VersionNamesTheProgramAndItsBoard) {
  for (const Program& program : kPrograms) {
    const Outcome outcome = runWith(program, {"--version"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, program.dialogue.name + " " + NONATTACK_VERSION + " (" +
                               board(program.side) + " board)\n");
    EXPECT_EQ(outcome.err, "");
  }
}

TEST(CommandLine, HelpTellsTheBoardTheOptionsAndTheManualPage) {
  for (const Program& program : kPrograms) {
    const Outcome outcome = runWith(program, {"--help"});
    const std::string& name = program.dialogue.name;
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out.rfind("Usage: " + name + " [--help | --version]\n\n", 0), 0U)
        << outcome.out;
    EXPECT_NE(outcome.out.find("board of " + board(program.side) + " squares"), std::string::npos);
    EXPECT_NE(outcome.out.find("output.txt"), std::string::npos);
    EXPECT_NE(outcome.out.find("  --help "), std::string::npos);
    EXPECT_NE(outcome.out.find("  --version "), std::string::npos);
    EXPECT_EQ(outcome.out.substr(outcome.out.rfind('\n', outcome.out.size() - 2) + 1),
              "The manual page tells the rest: man " + name + "\n");
    EXPECT_EQ(outcome.err, "");
  }
}

struct Refused {
  std::vector<std::string> arguments;
  std::string named;
};

const Refused kRefused[] = {
    {{"-h"}, "-h"},
    {{"--HELP"}, "--HELP"},
    {{"--"}, "--"},
    {{"3"}, "3"},
    {{""}, ""},
    {{"--help", "x"}, "x"},
    {{"x", "--help"}, "x"},
    {{"--version", "--help"}, "--help"},
};

TEST(CommandLine, AnyOtherArgumentIsNamedAndStopsTheProgram) {
  for (const Program& program : kPrograms) {
    for (const Refused& refused : kRefused) {
      const Outcome outcome = runWith(program, refused.arguments);
      const std::string& name = program.dialogue.name;
      EXPECT_EQ(outcome.status, 2);
      EXPECT_EQ(outcome.out, "");
      std::string expected = name;
      expected.append(": unexpected argument '").append(refused.named).append("'; see '");
      expected.append(name).append(" --help'\n");
      EXPECT_EQ(outcome.err, expected);
    }
  }
}

TEST(CommandLine, NoOutputFileIsMadeEither) {
  for (const Program& program : kPrograms) {
    for (const char* argument : {"--help", "--version", "-x"}) {
      const Outcome outcome = runProgram(program.path, "", {}, {argument});
      EXPECT_EQ(outcome.files, std::set<std::string>{}) << argument;
    }
  }
}

}  // namespace
