// Both programs asked on their command line: --help and --version are
// answered on standard output, anything else is refused on standard error,
// and either way the dialogue does not start and no file is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <random>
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
  std::string usage;   // the lines before the first empty one
  std::string boards;  // what --version says of them
};

const Program kPrograms[] = {
    {NONATTACK_PROGRAM, kNonattack,
     "Usage: nonattack [--help | --version]\n"
     "       nonattack [BOARD]\n"
     "       nonattack [BOARD] --piece P (--list K [--output FILE] [--unique] | --max)\n"
     "       nonattack [BOARD] --piece P (--count K | --table | --total) [--unique]\n"
     "                 [--jobs N] [--part I/P]\n"
     "       nonattack [BOARD] --pieces SET (--list [--output FILE] | --count [--jobs N]\n"
     "                 [--part I/P]) [--unique]\n"
     "       nonattack --sum FILE...\n"
     "       (BOARD: --side N or --board RxC)\n",
     "4\u00d74 board; --side or --board chooses from 1\u00d71 to 32\u00d732"},
    {NONATTACK_MINI_PROGRAM, kNonattackMini, "Usage: nonattack-mini [--help | --version]\n",
     "2\u00d72 board"},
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
    EXPECT_EQ(outcome.out,
              program.dialogue.name + " " + NONATTACK_VERSION + " (" + program.boards + ")\n");
    EXPECT_EQ(outcome.err, "");
  }
}

TEST(CommandLine, HelpTellsTheBoardTheOptionsAndTheManualPage) {
  for (const Program& program : kPrograms) {
    const Outcome outcome = runWith(program, {"--help"});
    const std::string& name = program.dialogue.name;
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out.rfind(program.usage + "\n", 0), 0U) << outcome.out;
    EXPECT_NE(outcome.out.find("board of " + board(program.dialogue.side) + " squares"),
              std::string::npos);
    EXPECT_EQ(runWith(program, {"-h"}).out, outcome.out);
    EXPECT_NE(outcome.out.find("output.txt"), std::string::npos);
    EXPECT_NE(outcome.out.find("  -h, --help "), std::string::npos);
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
    {{"3"}, "unexpected argument '3'"},
    {{""}, "unexpected argument ''"},
    {{"--HELP"}, "unknown option '--HELP'"},
    {{"-x"}, "unknown option '-x'"},
    {{"-xy"}, "unknown option '-x'"},
    {{"--version=1"}, "--version takes no value"},
    {{"--bogus", "--help"}, "unknown option '--bogus'"},
};

// The one line a refused command line gives.
std::string refusalLine(const std::string& name, const std::string& named) {
  return name + ": " + named + "; see '" + name + " --help'\n";
}

TEST(CommandLine, AnyOtherArgumentIsNamedAndStopsTheProgram) {
  for (const Program& program : kPrograms) {
    for (const Refused& refused : kRefused) {
      const Outcome outcome = runWith(program, refused.arguments);
      const std::string& name = program.dialogue.name;
      EXPECT_EQ(outcome.status, 2);
      EXPECT_EQ(outcome.out, "");
      EXPECT_EQ(outcome.err, refusalLine(name, refused.named));
    }
  }
}

// --help and --version are answered wherever they stand, the first of them
// if both are given, unless a mistake comes before them.
TEST(CommandLine, HelpAndVersionAreAnsweredWhereverTheyStand) {
  struct Line {
    std::vector<std::string> arguments;
    const char* answer;  // "--help", "--version", or "" for a refusal
  };
  const Line lines[] = {
      {{"--help", "x"}, "--help"},
      {{"x", "--help"}, "--help"},
      {{"--version", "--help"}, "--version"},
      {{"-h", "--version"}, "--help"},
      {{"-xh"}, ""},
      {{"--", "--help"}, ""},
  };
  for (const Program& program : kPrograms) {
    for (const Line& line : lines) {
      const Outcome outcome = runWith(program, line.arguments);
      if (*line.answer != '\0') {
        EXPECT_EQ(outcome.status, 0) << line.arguments.front();
        EXPECT_EQ(outcome.out, runWith(program, {line.answer}).out);
        EXPECT_EQ(outcome.err, "");
      } else {
        EXPECT_EQ(outcome.status, 2) << line.arguments.front();
        EXPECT_EQ(outcome.out, "");
      }
    }
  }
  const Program& nonattack = kPrograms[0];
  for (const char* answer : {"--help", "--version"}) {
    const Outcome withSide = runWith(nonattack, {"--side", "8", answer});
    EXPECT_EQ(withSide.status, 0);
    EXPECT_EQ(withSide.out, runWith(nonattack, {answer}).out);
    EXPECT_EQ(runWith(nonattack, {"--side", "99", answer}).status, 2);
  }
}

// The small program has one board, and no options for scripts.
TEST(CommandLine, MiniTakesNoSide) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--side", "2"}, {"--piece", "queen", "--max"}}) {
    const Outcome outcome = runWith(kPrograms[1], arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "nonattack-mini: unknown option '" + arguments[0] +
                               "'; see 'nonattack-mini --help'\n");
  }
}

// "--" ends the options: with none before it, the dialogue runs.
TEST(CommandLine, DoubleDashAloneRunsTheDialogue) {
  for (const Program& program : kPrograms) {
    const Outcome outcome = runProgram(program.path, "6 2", {}, {"--"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out.rfind(program.dialogue.askPiece, 0), 0U);
  }
}

// Command lines put together at random from the options and values a
// person or a script may give, numbers of pieces past any board and below
// zero among them. Whatever the line, a run ends by itself with a status it
// documents, says at most one line on standard error when it refuses, and
// writes no file but the one it was asked to.
class CommandLineMaker {
 public:
  explicit CommandLineMaker(std::uint32_t seed) : random_(seed) {}

  std::vector<std::string> make() {
    std::vector<std::string> line;
    const int words = below(6);
    for (int k = 0; k < words; ++k) {
      const char* option = pick(kOptions);
      const std::string value = valueFor(option);
      if (chance(50) || value.empty()) {
        line.emplace_back(option);
        if (!value.empty() || chance(10)) {
          line.push_back(value);
        }
      } else {
        line.push_back(std::string(option) + "=" + value);
      }
    }
    return line;
  }

 private:
  static constexpr const char* kOptions[] = {"--side", "--board", "--piece",  "--list",  "--count",
                                             "--max",  "--table", "--unique", "--jobs",  "--output",
                                             "--",     "-x",      "--piece",  "--count", "--list"};

  std::string valueFor(const std::string& option) {
    if (option == "--side") {
      return pick({"1", "2", "3", "5", "0", "17", "-3", "x"});
    }
    if (option == "--board") {
      return pick({"2x3", "5x1", "4x4", "0x3", "17x2", "3x", "x", "3x3x3", "1x5"});
    }
    if (option == "--piece") {
      return pick({"knight", "KING", "queen", "bishop", "rook", "castle", "5", "0", "6", "pawn"});
    }
    if (option == "--list" || option == "--count") {
      return pick({"1", "2", "3", "7", "0", "-1", "26", "2147483647", "2147483648",
                   "99999999999999999999999", "-99999999999999999999", "1e3", ""});
    }
    if (option == "--jobs") {
      return pick({"1", "2", "7", "1024", "0", "1025", "-1", "many"});
    }
    if (option == "--output") {
      return pick({"out.txt", "-", ""});
    }
    return "";
  }

  template <typename List>
  const char* pick(const List& list) {
    return *std::next(std::begin(list), below(static_cast<int>(std::size(list))));
  }
  const char* pick(std::initializer_list<const char*> list) {
    return *std::next(list.begin(), below(static_cast<int>(list.size())));
  }
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(int percent) { return below(100) < percent; }

  std::mt19937 random_;
};

TEST(CommandLine, RandomLinesEndWithAStatusTheyDocument) {
  // As many as NONATTACK_RANDOM_LINES asks for, for a slower build.
  const char* chosen = std::getenv("NONATTACK_RANDOM_LINES");
  const unsigned long runs = chosen != nullptr ? std::strtoul(chosen, nullptr, 10) : 400;
  CommandLineMaker maker(20261216);
  for (unsigned long run = 0; run < runs; ++run) {
    const std::vector<std::string> line = maker.make();
    std::string shown;
    for (const std::string& word : line) {
      shown += "'" + word + "' ";
    }
    SCOPED_TRACE("nonattack " + shown);
    const Outcome outcome = runProgram(NONATTACK_PROGRAM, "3 1 1", {}, line);
    ASSERT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
    EXPECT_TRUE(outcome.status == 0 || outcome.status == 2) << "status " << outcome.status;
    if (outcome.status == 2) {
      EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
      EXPECT_EQ(outcome.out, "");
    }
    for (const std::string& file : outcome.files) {
      EXPECT_TRUE(file == "output.txt" || file == "out.txt") << file;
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
