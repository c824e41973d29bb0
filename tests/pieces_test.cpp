// nonattack --pieces end to end: pieces of several kinds listed, counted and
// classed against the independent model, the published counts, a set of
// one kind against --piece, and nonattack-show reading back what was
// written.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "model.h"
#include "run_program.h"
#include "sample.h"
#include "session.h"

namespace {

// The model's kinds for a set written as the command line writes it:
// counts and letters, a count of 1 left out.
std::vector<model::MixedKind> kindsOf(const std::string& set) {
  const std::string letters = "KQBRN";
  const int types[] = {2, 3, 4, 5, 1};  // king, queen, bishop, castle, knight
  std::vector<model::MixedKind> kinds;
  for (const char letter : letters) {
    for (std::size_t at = 0; at < set.size(); ++at) {
      if (set[at] != letter) {
        continue;
      }
      std::size_t digits = at;
      while (digits > 0 && std::isdigit(static_cast<unsigned char>(set[digits - 1])) != 0) {
        --digits;
      }
      const int count = digits == at ? 1 : std::stoi(set.substr(digits, at - digits));
      kinds.push_back({letter, types[letters.find(letter)], count});
    }
  }
  return kinds;
}

// The arrangement file of `boards`, each a letter a cell, in rows.
std::string fileOf(const std::vector<std::string>& boards, int columns) {
  std::string file;
  for (const std::string& board : boards) {
    for (std::size_t row = 0; row < board.size(); row += static_cast<std::size_t>(columns)) {
      file += board.substr(row, static_cast<std::size_t>(columns)) + "\n";
    }
    file += "\n";
  }
  return file;
}

Outcome run(const std::vector<std::string>& arguments) {
  return runProgram(NONATTACK_PROGRAM, "", staleFile, arguments);
}

struct Question {
  int rows;
  int columns;
  std::string set;
};

void PrintTo(const Question& question, std::ostream* os) {
  *os << question.rows << "x" << question.columns << " " << question.set;
}

std::vector<Question> smallQuestions() {
  const std::vector<std::string> sets = {"KQ",  "2KR",  "QN",   "B2N",  "2RN",
                                         "KBR", "QBRN", "2K2N", "KQBRN"};
  const std::vector<std::pair<int, int>> boards = {{1, 3}, {2, 2}, {3, 3}, {2, 5},
                                                   {4, 3}, {4, 4}, {5, 4}};
  std::vector<Question> all;
  for (const auto& [rows, columns] : boards) {
    for (const std::string& set : sets) {
      all.push_back({rows, columns, set});  // cppcheck-suppress useStlAlgorithm
    }
  }
  return sampleOf(all, 5);
}

class AgainstTheModel : public testing::TestWithParam<Question> {};

// The file holds every arrangement in the model's order, or the first of
// each class; the counts agree with it, with and without the classes.
TEST_P(AgainstTheModel, ListsCountsAndClasses) {
  const auto& [rows, columns, set] = GetParam();
  const model::MixedArrangements expected = model::mixedArrangements(rows, columns, kindsOf(set));
  const std::string count = std::to_string(expected.count);
  const std::string classes = std::to_string(expected.firsts.size());
  const std::vector<std::string> board = {
      "--board", std::to_string(rows) + "x" + std::to_string(columns), "--pieces", set};
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), board.begin(), board.end());
    return run(more);
  };

  const Outcome listed = with({"--list"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, count + "\n");
  EXPECT_EQ(listed.file, fileOf(expected.boards, columns));

  const Outcome firsts = with({"--list", "--unique"});
  EXPECT_EQ(firsts.out, count + " " + classes + "\n");
  EXPECT_EQ(firsts.file, fileOf(expected.firsts, columns));

  const Outcome counted = with({"--count", "--unique", "--jobs", "2"});
  EXPECT_EQ(counted.status, 0) << counted.err;
  EXPECT_EQ(counted.out, count + " " + classes + "\n");
  EXPECT_EQ(counted.file, "old\n") << "a count touches no file";
}

INSTANTIATE_TEST_SUITE_P(SmallBoards, AgainstTheModel, testing::ValuesIn(smallQuestions()));

// Past the cores' sides, where the sets take more words.
INSTANTIATE_TEST_SUITE_P(WideBoards, AgainstTheModel,
                         testing::Values(Question{17, 2, "KQ"}, Question{1, 20, "2KR"},
                                         Question{17, 3, "QN"}, Question{2, 17, "B2N"},
                                         Question{17, 17, "KN"}));

TEST(Pieces, CountsWhatIsPublished) {
  // Each a board, a set and its count.
  const std::array<std::string, 3> published[] = {
      {"3x3", "2KR", "4"},
      {"4x4", "2R4N", "8"},
      {"7x7", "2K2Q2B1N", "3063828"},
      {"6x9", "2KQBRN", "20136752"},
  };
  for (const auto& [board, set, count] : published) {
    SCOPED_TRACE(testing::Message() << board << " " << set);
    const Outcome outcome = run({"--board", board, "--pieces", set, "--count"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, count + "\n");
    EXPECT_EQ(outcome.err, "");
  }
}

// A set of one kind is the question --piece asks: its file of 0s and 1s,
// its count and its classes.
TEST(Pieces, OfOneKindAsksWhatPieceAsks) {
  // Each a set, its piece and their number.
  const std::array<std::string, 3> sets[] = {{"6N", "knight", "6"}, {"5K", "king", "5"},
                                             {"6Q", "queen", "6"},  {"4B", "bishop", "4"},
                                             {"R", "rook", "1"},    {"6R", "castle", "6"}};
  for (const auto& [set, piece, count] : sets) {
    SCOPED_TRACE(set);
    for (const char* action : {"--list", "--count"}) {
      std::vector<std::string> one = {"--side", "6", "--piece", piece, action, count, "--unique"};
      std::vector<std::string> several = {"--side", "6", "--pieces", set, action, "--unique"};
      const Outcome asOne = run(one);
      const Outcome asSet = run(several);
      EXPECT_EQ(asSet.status, 0);
      EXPECT_EQ(asSet.out, asOne.out);
      EXPECT_EQ(asSet.file, asOne.file);
    }
  }
}

TEST(Pieces, MoreThanTheSquaresStandInNoWay) {
  for (const std::string set : {"3K2Q", "99999999999999999999N", "KQ100B"}) {
    SCOPED_TRACE(set);
    const Outcome counted = run({"--side", "2", "--pieces", set, "--count", "--unique"});
    EXPECT_EQ(counted.status, 0);
    EXPECT_EQ(counted.out, "0 0\n");
    const Outcome listed = run({"--side", "2", "--pieces", set, "--list"});
    EXPECT_EQ(listed.out, "0\n");
    EXPECT_EQ(listed.file, "");
  }
}

// nonattack-show reads what nonattack writes: as many arrangements, and as
// many classes, as nonattack counted.
TEST(Pieces, ShowReadsTheFileBack) {
  const std::string file =
      runProgram(NONATTACK_PROGRAM, "", {}, {"--side", "5", "--pieces", "2KQN", "--list"}).file;
  const Outcome counted = run({"--side", "5", "--pieces", "2KQN", "--count", "--unique"});
  const Outcome shown =
      runProgram(NONATTACK_SHOW_PROGRAM, file, {}, {"--format", "count", "--unique", "-"});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, counted.out);
}

}  // namespace
