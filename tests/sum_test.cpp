// A count in parts end to end: every part of a question run on its own
// (--part I/P), their lines added up by --sum in any order, against the
// question asked whole; what --sum refuses, a line each; and the parts
// run by GNU parallel, as the manual shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "model.h"
#include "run_program.h"
#include "sample.h"
#include "scripts.h"
#include "session.h"

namespace {

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> all;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    all.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return all;
}

Outcome run(const std::vector<std::string>& arguments, const std::string& input = "") {
  return runProgram(NONATTACK_PROGRAM, input, {}, arguments);
}

// The lines of parts 1 to `of` of `question`, each run on its own.
std::vector<std::string> partsOf(const std::string& question, int of) {
  std::vector<std::string> lines;
  for (int part = 1; part <= of; ++part) {
    std::vector<std::string> arguments = words(question);
    arguments.insert(arguments.end(), {"--part", std::to_string(part) + "/" + std::to_string(of)});
    const Outcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, 0) << question << ": " << outcome.err;
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 1) << outcome.out;
    lines.push_back(outcome.out);
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
  }
  return text;
}

class Summed : public testing::TestWithParam<std::string> {};

// Of every kind of question: one number and every number of pieces, with
// and without classes, of pieces of several kinds, all arrangements of
// any number, and counts past 2^128 past the cores.
TEST_P(Summed, PartsInAnyOrderAreTheWholeAnswer) {
  const std::string& question = GetParam();
  const Outcome whole = run(words(question));
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::mt19937 shuffle(7);  // NOLINT(cert-msc51-cpp): the same order every run
  for (const int of : sampled() ? std::vector<int>{7} : std::vector<int>{1, 2, 7, 64}) {
    std::vector<std::string> lines = partsOf(question, of);
    std::shuffle(lines.begin(), lines.end(), shuffle);
    expectAnswer(run({"--sum", "-"}, joined(lines)), whole.out.substr(0, whole.out.size() - 1));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Questions, Summed,
    testing::Values("--side 8 --piece queen --count 8 --unique",
                    "--side 11 --piece queen --count 11", "--side 6 --piece knight --table",
                    "--board 7x5 --piece king --table --unique",
                    "--side 9 --piece knight --count 9", "--side 7 --pieces 2KQN --count --unique",
                    "--side 8 --piece king --total", "--side 20 --piece bishop --table",
                    "--side 32 --piece rook --total", "--side 11 --piece queen --table"));

// --total on its own ways (the formulas, one count a state along the
// profile) is what the table adds up to with the empty board, on every
// piece and side up to 12, a few of them under a sample.
TEST(Total, IsTheTableAddedUp) {
  for (int side = 1; side <= (sampled() ? 4 : 12); ++side) {
    for (int piece = 1; piece <= 5; ++piece) {
      const auto asked = [&](const char* action) {
        return run({"--side", std::to_string(side), "--piece", std::to_string(piece), action});
      };
      std::string sum = "1";  // the empty board
      std::istringstream lines(asked("--table").out);
      for (std::string k, count; lines >> k >> count;) {
        sum = model::decimalSum(sum, count);
      }
      expectAnswer(asked("--total"), sum);
    }
  }
}

// The published numbers of arrangements of any number of castles (OEIS
// A002720), of kings (A063443) and of queens (A287227), these by colours
// from 11x11 up.
TEST(Total, IsWhatIsPublished) {
  const char* const queens[] = {"2",        "5",         "18",        "87",     "462",
                                "2635",     "16870",     "118969",    "915442", "7535369",
                                "66807234", "633443407", "6354135838"};
  for (int side = 1; side <= 13; ++side) {
    expectAnswer(run({"--side", std::to_string(side), "--piece", "queen", "--total"}),
                 queens[side - 1]);
  }
  const char* const castles[] = {"2",        "7",         "34",         "209",
                                 "1546",     "13327",     "130922",     "1441729",
                                 "17572114", "234662231", "3405357682", "53334454417"};
  const char* const kings[] = {"2", "5", "35", "314", "6427", "202841", "12727570", "1355115601"};
  for (int side = 1; side <= 12; ++side) {
    expectAnswer(run({"--side", std::to_string(side), "--piece", "castle", "--total"}),
                 castles[side - 1]);
  }
  for (int side = 1; side <= 8; ++side) {
    expectAnswer(run({"--side", std::to_string(side), "--piece", "king", "--total"}),
                 kings[side - 1]);
  }
}

// The parts of a question in several files, as the machines that made them
// left them: the question is printed whole, as any way of asking it says.
TEST(Sum, ReadsEveryFileAndTheQuestionAsAskedAnyWay) {
  const std::vector<std::string> lines = partsOf("--board 8x8 --piece castle --count 8", 3);
  EXPECT_EQ(lines[0].rfind("part 1/3 of --board 8x8 --piece castle --count 8: ", 0), 0U);
  EXPECT_EQ(partsOf("--side 8 --piece rook --count=8", 3), lines);
  const std::string script = R"(printf '%s' "$1" > a && printf '%s%s' "$2" "$3" > b &&
                                exec "$0" --sum b a)";
  expectAnswer(runProgram("/bin/sh", "", {},
                          {"-c", script, NONATTACK_PROGRAM, lines[0], lines[1], lines[2]}),
               "40320");
}

// What --sum refuses, with status 1 and a line that says why.
// Its members are read through GetParam().
struct Refused {
  std::string name;
  // cppcheck-suppress unusedStructMember ; of those below, in this order, the lines given
  std::vector<int> parts;
  // cppcheck-suppress unusedStructMember ; a line given after them
  std::string more;
  // cppcheck-suppress unusedStructMember ; what the line says, as a pattern
  std::string wrong;
};

void PrintTo(const Refused& refused, std::ostream* os) {
  *os << refused.name;
}

class SumRefuses : public testing::TestWithParam<Refused> {};

TEST_P(SumRefuses, InOneLine) {
  const std::vector<std::string> lines = partsOf("--side 6 --piece queen --count 6", 5);
  std::string input;
  for (const int part : GetParam().parts) {
    input += lines[static_cast<std::size_t>(part - 1)];
  }
  input += GetParam().more;
  const Outcome outcome = run({"--sum", "-"}, input);
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(
      std::regex_match(outcome.err, std::regex("nonattack: --sum: " + GetParam().wrong + "\n")))
      << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SumRefuses,
    testing::Values(
        Refused{"AMissingPart", {1, 2, 4, 5}, "", "part 3 of 5 is missing: --board 6x6 .*"},
        Refused{"MissingParts", {5}, "", "parts 1, 2, 3 and 1 more of 5 are missing: .*"},
        Refused{"ADoubledPart",
                {1, 2, 3, 2},
                "",
                "part 2 of 5 is given twice: standard input:2 and standard input:4"},
        Refused{"AnotherQuestion",
                {1, 2},
                "part 3/5 of --board 6x6 --piece queen --count 5: 4\n",
                "standard input:3 is a part of another question than standard input:1: "
                "--board 6x6 --piece queen --count 5"},
        Refused{"AnotherNumberOfParts",
                {1, 2},
                "part 3/6 of --board 6x6 --piece queen --count 6: 4\n",
                "standard input:3 is a part of 6, but standard input:1 of 5"},
        Refused{"ADamagedLine",
                {1, 2},
                "part 3/5 of --board 6x6 --piece queen --count 6: 4x\n",
                "standard input:3: expected a part's line, .*, not 'part 3/5 of .*: 4x'"},
        Refused{"APartPastTheParts",
                {1},
                "part 6/5 of --board 6x6 --piece queen --count 6: 4\n",
                "standard input:2: expected a part's line, .*"},
        Refused{"AQuestionOfNoParts",
                {},
                "part 1/1 of --board 6x6 --piece queen --list 6: 4\n",
                "standard input:1: '--board 6x6 --piece queen --list 6' is not a question of "
                "parts"},
        Refused{"NoLines", {}, "", "no part's line to add up"}),
    [](const testing::TestParamInfo<Refused>& info) { return info.param.name; });

TEST(Sum, SaysWhichFileItCannotRead) {
  const Outcome outcome = run({"--sum", "no-such-file"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "nonattack: --sum: cannot read no-such-file\n");
}

// The parts on every core of one machine through GNU parallel, as the
// manual shows it, their lines added up on the way out.
TEST(Sum, OfPartsRunByGnuParallel) {
  const Outcome found = runProgram("/bin/sh", "", {}, {"-c", "command -v parallel"});
  if (found.status != 0) {
    GTEST_SKIP() << "GNU parallel is not installed (Debian's package parallel)";
  }
  const std::string script =
      R"(parallel --will-cite "$0" --side 10 --piece queen --count 10 --part {}/16 ::: $(seq 16) |
         "$0" --sum -)";
  expectAnswer(runProgram("/bin/sh", "", {}, {"-c", script, NONATTACK_PROGRAM}), "724");
}

// The job array's script, each task run here as the batch system would
// run it, a part a file, and the files added up.
TEST(Sum, OfPartsRunAsAJobArrayDoes) {
  const std::string script =
      R"(PATH="${0%/*}:$PATH" && export PATH QUESTION="--side 9 --piece queen --count 9" PARTS=5 &&
         for task in 1 2 3 4 5; do SLURM_ARRAY_TASK_ID=$task sh "$1" || exit; done &&
         ls parts && exec "$0" --sum parts/*.txt)";
  expectAnswer(
      runProgram("/bin/sh", "", {}, {"-c", script, NONATTACK_PROGRAM, NONATTACK_JOB_ARRAY}),
      "1.txt\n2.txt\n3.txt\n4.txt\n5.txt\n352");
}

}  // namespace
