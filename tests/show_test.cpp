// nonattack-show end to end: files it refuses and why, the classes it finds
// against a brute force of the eight symmetries, its formats, picks and
// pictures, and its command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model.h"
#include "refusal.h"
#include "run_program.h"

namespace {

using Files = std::map<std::string, std::string>;

// Runs nonattack-show in a folder holding `files`.
Outcome show(const std::vector<std::string>& arguments, const Files& files = {},
             const std::string& input = "") {
  return runProgram(
      NONATTACK_SHOW_PROGRAM, input,
      [&](const std::filesystem::path& folder) {
        for (const auto& [name, text] : files) {
          std::ofstream(folder / name, std::ios::binary) << text;
        }
      },
      arguments);
}

// Every arrangement of `pieces` pieces, listed by nonattack itself.
std::string listing(int side, int piece, int pieces) {
  const Outcome listed = runProgram(NONATTACK_PROGRAM, "", {},
                                    {"--side", std::to_string(side), "--piece",
                                     std::to_string(piece), "--list", std::to_string(pieces)});
  EXPECT_EQ(listed.status, 0) << listed.err;
  return listed.file;
}

// Four kings on the corners of 4x4, then two boards of one king each.
const std::string kFourByFour =
    "1001\n0000\n0000\n1001\n\n"
    "0100\n0000\n0000\n0000\n\n"
    "0000\n0000\n0000\n0001\n\n";

struct BadFile {
  const char* name;     // cppcheck-suppress unusedStructMember ; read by the test-name generator
  std::string text;     // cppcheck-suppress unusedStructMember ; read through GetParam()
  std::string message;  // cppcheck-suppress unusedStructMember ; read through GetParam()
};

void PrintTo(const BadFile& bad, std::ostream* os) {
  *os << bad.name;
}

const std::string kBoard = "0100\n0001\n1000\n0010\n";

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int k = 0; k < times; ++k) {
    all += text;
  }
  return all;
}

const BadFile kBadFiles[] = {
    {"OtherCharacter", kBoard + "\n0100\n01x1\n",
     "output.txt:7: expected a row of 4 characters 0 or 1, found '01x1'"},
    {"ControlCharacterShownAsCode", kBoard + "\n01\t1\n",
     "output.txt:6: expected a row of 4 characters 0 or 1, found '01\\x091'"},
    {"ShorterRow", kBoard + "\n0100\n001\n",
     "output.txt:7: expected a row of 4 characters 0 or 1, found '001'"},
    {"LongerRow", kBoard + "\n0100\n00100\n",
     "output.txt:7: expected a row of 4 characters 0 or 1, found '00100'"},
    {"BoardOfAnotherSide", kBoard + "\n010\n001\n100\n\n",
     "output.txt:6: expected a row of 4 characters 0 or 1, found '010'"},
    {"SideOver32", std::string(33, '0') + "\n",
     "output.txt:1: expected a row of 1 to 32 characters 0 or 1, found '" + std::string(33, '0') +
         "'"},
    {"WideRowOver32", std::string(32, '1') + "\n\n" + std::string(33, '0') + "\n",
     "output.txt:3: expected a row of 32 characters 0 or 1, found '" + std::string(33, '0') + "'"},
    {"EmptyLineFirst", "\n" + kBoard,
     "output.txt:1: expected a row of 1 to 32 characters 0 or 1, found an empty line"},
    {"EmptyLineInsideBoard", kBoard + "\n0100\n0001\n\n",
     "output.txt:8: expected a row of 4 characters 0 or 1, found an empty line"},
    {"MissingEmptyLine", kBoard + "\n" + kBoard + kBoard,
     "output.txt:10: expected an empty line after the 4 rows of a board, found '0100'"},
    {"BoardTallerThanTheFirst", "010\n001\n\n010\n001\n100\n\n",
     "output.txt:6: expected an empty line after the 2 rows of a board, found '100'"},
    {"BoardShorterThanTheFirst", "010\n001\n100\n\n010\n001\n\n",
     "output.txt:7: expected a row of 3 characters 0 or 1, found an empty line"},
    {"FirstBoardOver32Rows", repeated("0000\n", 33),
     "output.txt:33: expected an empty line after the 32 rows of a board, found '0000'"},
    {"EndsAfterRows", kBoard,
     "output.txt:5: expected an empty line after the 4 rows of a board, found the end of the "
     "file"},
    {"CutInsideBoard", kBoard + "\n0100\n0001\n",
     "output.txt:8: the file ends inside a board: expected a row of 4 characters 0 or 1 (row 3 "
     "of 4)"},
    {"CutInsideRow", kBoard + "\n0100\n00",
     "output.txt:7: expected a row of 4 characters 0 or 1, found '00'"},
    {"LastRowWithoutLineEnd", "0100\n0001\n1000\n0010",
     "output.txt:4: the file ends inside a board: expected a line end after '0010'"},
    {"CrLf", "0100\r\n0001\r\n1000\r\n0010\r\n\r\n",
     "output.txt:1: the line ends in CR LF; lines end in LF alone"},
    {"CrLfOnTheEmptyLine", kBoard + "\r\n",
     "output.txt:5: the line ends in CR LF; lines end in LF alone"},
    {"LongLine", std::string(1'000'000, '0') + "\n",
     "output.txt:1: expected a row of 1 to 32 characters 0 or 1, found "
     "'0000000000000000000000000000000000000000...' (1000000 characters)"},
    // Files that name their pieces by letters.
    {"UnknownLetter", "K0\n0P\n\n",
     "output.txt:2: expected a row of 2 characters 0, N, K, Q, B or R, found '0P'"},
    {"LowerCaseLetterFirst", "k0\n00\n\n",
     "output.txt:1: expected a row of 1 to 32 characters 0 or 1, found 'k0'"},
    {"OnesAndLettersInARow", "0K1\n000\n\n",
     "output.txt:1: expected a row of 3 characters 0, N, K, Q, B or R, found '0K1': a row holds "
     "1s or letters, not both"},
    {"LetterInABoardOfOnes", "010\n000\nR00\n\n",
     "output.txt:3: expected a row of 3 characters 0 or 1, found 'R00': a file holds 1s or "
     "letters, not both, and line 1 has a 1"},
    // An empty board between them leaves the file's marks as its first piece set them.
    {"OnesAfterBoardsOfLetters", "0N\n00\n\n00\n00\n\n00\n10\n\n",
     "output.txt:8: expected a row of 2 characters 0, N, K, Q, B or R, found '10': a file holds "
     "1s or letters, not both, and line 1 has a letter"},
    {"LetteredBoardOfAnotherShape", "K0\n0R\n\nK00\n000\n\n",
     "output.txt:4: expected a row of 2 characters 0, N, K, Q, B or R, found 'K00'"},
    {"CutInsideALetteredBoard", "K0\n0R\n\nQ0\n",
     "output.txt:5: the file ends inside a board: expected a row of 2 characters 0, N, K, Q, B or "
     "R (row 2 of 2)"},
};

// A picture that an earlier run left.
const std::string kOldPicture = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg/>\n";

class Refuses : public testing::TestWithParam<BadFile> {};

// One line naming the file, the line and what was expected; status 1; no
// picture, nor anything else, left behind, and a picture already there kept.
TEST_P(Refuses, BadFileNamingLineAndWhatWasExpected) {
  const Outcome outcome = show({"--svg", "picture.svg"},
                               {{"output.txt", GetParam().text}, {"picture.svg", kOldPicture}});
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "nonattack-show: " + GetParam().message + "\n");
  EXPECT_EQ(outcome.files, (std::set<std::string>{"output.txt", "picture.svg"}));

  const Outcome shown = show({}, {{"output.txt", GetParam().text}});
  EXPECT_EQ(shown.status, 1);
  EXPECT_EQ(shown.err, outcome.err);
}

INSTANTIATE_TEST_SUITE_P(Files, Refuses, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& info) {
                           return info.param.name;
                         });

TEST(Reading, NamesStandardInputAndMissingFiles) {
  const Outcome piped = show({"--format", "squares", "-"}, {}, kBoard + "\n0100\n");
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(piped.out, "b4 d3 a2 c1\n");
  EXPECT_EQ(piped.err,
            "nonattack-show: standard input:7: the file ends inside a board: expected a row of 4 "
            "characters 0 or 1 (row 2 of 4)\n");

  const Outcome missing = show({"missing.txt"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "nonattack-show: cannot read missing.txt: No such file or directory\n");

  const Outcome folder = show({"."});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "nonattack-show: cannot read .: Is a directory\n");
}

TEST(Reading, EmptyFileHoldsNoArrangements) {
  const Outcome empty = show({}, {{"output.txt", ""}});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "output.txt holds no arrangements\n");
  EXPECT_EQ(empty.err, "");

  const Outcome counted = show({"--format", "count", "--unique"}, {{"output.txt", ""}});
  EXPECT_EQ(counted.status, 0);
  EXPECT_EQ(counted.out, "0 0\n");
}

// Reading stops after the last arrangement picked: what follows it is never
// read, so a fault there goes unnoticed.
TEST(Picking, ShowsTheNumbersPickedAndStopsReadingAfterTheLast) {
  const std::string file = kFourByFour + "0000\n0000\n00x0\n";
  const Outcome picked = show({"--format", "squares", "--pick", "3,1"}, {{"output.txt", file}});
  EXPECT_EQ(picked.status, 0) << picked.err;
  EXPECT_EQ(picked.out, "a4 d4 a1 d1\nd1\n");

  const Outcome open = show({"--format", "squares", "--pick", "2-"}, {{"output.txt", file}});
  EXPECT_EQ(open.status, 1);
  EXPECT_EQ(open.out, "b4\nd1\n");

  const Outcome none = show({"--pick", "9"}, {{"output.txt", kFourByFour}});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "no arrangement of output.txt is picked\n");
}

// Off a terminal: plain text, ranks down the left from the top, files
// along the bottom, the number above, as many side by side as asked.
TEST(Diagrams, InPlainTextSideBySide) {
  const Outcome outcome =
      show({"--piece", "king", "--columns", "2"}, {{"output.txt", kFourByFour}});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out,
            "#1          #2\n"
            "4 K . . K   4 . K . .\n"
            "3 . . . .   3 . . . .\n"
            "2 . . . .   2 . . . .\n"
            "1 K . . K   1 . . . .\n"
            "  a b c d     a b c d\n"
            "\n"
            "#3\n"
            "4 . . . .\n"
            "3 . . . .\n"
            "2 . . . .\n"
            "1 . . . K\n"
            "  a b c d\n"
            "\n");

  const Outcome unnamed = show({"--pick", "2"}, {{"output.txt", kFourByFour}});
  EXPECT_EQ(unnamed.out.substr(0, 23), "#2\n4 . * . .\n3 . . . .\n");
}

// A board of three rows and five columns: files a to e across, ranks 3 to 1
// down; the squares name the same cells; FEN is the chessboard's alone; and
// a mirror image is in the class of what it mirrors.
TEST(Diagrams, OnARectangle) {
  const std::string knights = "10000\n00000\n00100\n\n00001\n00000\n00100\n\n";
  const Outcome diagrams = show({"--piece", "knight"}, {{"output.txt", knights}});
  EXPECT_EQ(diagrams.status, 0) << diagrams.err;
  EXPECT_EQ(diagrams.out,
            "#1            #2\n"
            "3 N . . . .   3 . . . . N\n"
            "2 . . . . .   2 . . . . .\n"
            "1 . . N . .   1 . . N . .\n"
            "  a b c d e     a b c d e\n"
            "\n");
  EXPECT_EQ(show({"--format", "squares"}, {{"output.txt", knights}}).out, "a3 c1\ne3 c1\n");
  const Outcome fen = show({"--format", "fen", "--piece", "knight"}, {{"output.txt", knights}});
  EXPECT_EQ(fen.status, 1);
  EXPECT_EQ(fen.err,
            "nonattack-show: FEN describes the 8x8 board only, and output.txt holds boards of "
            "3x5\n");
  EXPECT_EQ(show({"--format", "count", "--unique"}, {{"output.txt", knights}}).out, "2 1\n");
}

TEST(Diagrams, InColourOnlyWhenAsked) {
  // Light and dark squares in the terminal's 256 colours, a1 dark.
  const std::string light = "\033[48;5;223m\033[38;5;16m";
  const std::string dark = "\033[48;5;137m\033[38;5;16m";
  const std::string reset = "\033[0m";
  const Outcome colour =
      show({"--piece", "queen", "--color=always"}, {{"output.txt", "10\n01\n\n"}});
  EXPECT_EQ(colour.status, 0);
  EXPECT_EQ(colour.out,
            "#1\n"
            "2 " +
                light + "\u265b " + dark + "  " + reset + "\n" + "1 " + dark + "  " + light +
                "\u265b " + reset + "\n" +
                "  a b\n"
                "\n");

  for (const char* never : {"--color=never", "--color=auto"}) {
    const Outcome plain = show({"--piece", "queen", never}, {{"output.txt", kFourByFour}});
    EXPECT_EQ(plain.out.find('\033'), std::string::npos) << never;
    EXPECT_NE(plain.out.find("4 Q . . Q"), std::string::npos) << never;
  }
}

TEST(Formats, SquaresAndFenOfTheFirstEightQueens) {
  const std::string queens = listing(8, 3, 8);
  const Outcome squares = show({"--format", "squares", "--pick", "1"}, {{"output.txt", queens}});
  EXPECT_EQ(squares.out, "a8 e7 h6 f5 c4 g3 b2 d1\n");

  const Outcome fen =
      show({"--format", "fen", "--piece", "queen", "--pick", "1"}, {{"output.txt", queens}});
  EXPECT_EQ(fen.status, 0);
  EXPECT_EQ(fen.out, "Q7/4Q3/7Q/5Q2/2Q5/6Q1/1Q6/3Q4\n");

  const std::string emptyBoard = [] {
    std::string rows;
    for (int row = 0; row < 8; ++row) {
      rows += "00000000\n";
    }
    return rows + "\n";
  }();
  EXPECT_EQ(show({"--format", "fen", "--piece", "king"}, {{"output.txt", emptyBoard}}).out,
            "8/8/8/8/8/8/8/8\n");

  const Outcome small = show({"--format", "fen", "--piece", "king"}, {{"output.txt", kFourByFour}});
  EXPECT_EQ(small.status, 1);
  EXPECT_EQ(small.out, "");
  EXPECT_EQ(small.err,
            "nonattack-show: FEN describes the 8x8 board only, and output.txt holds boards of "
            "4x4\n");
  // Read from standard input, the file is named as every other message names it.
  const Outcome piped = show({"--format", "fen", "--piece", "king", "-"}, {}, kFourByFour);
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(piped.err,
            "nonattack-show: FEN describes the 8x8 board only, and standard input holds boards of "
            "4x4\n");
}

// The classes by brute force: each arrangement's eight images under the
// turns and mirrors of the square, the smallest set of cells as its key.
struct Classes {
  std::vector<long long> firsts;  // the number of the first of each class, in file order
  std::vector<long long> sizes;
  long long arrangements = 0;
};

Classes bruteForce(const std::string& file, int side) {
  const int last = side - 1;
  const auto images = [&](int row, int column) {
    return std::vector<std::pair<int, int>>{{row, column},
                                            {column, row},
                                            {last - row, column},
                                            {row, last - column},
                                            {last - row, last - column},
                                            {column, last - row},
                                            {last - column, row},
                                            {last - column, last - row}};
  };
  std::map<std::vector<int>, std::size_t> index;
  Classes classes;
  for (const std::vector<int>& cells : model::blocks(file, side)) {
    ++classes.arrangements;
    std::vector<std::vector<int>> seen(8);
    for (const int cell : cells) {
      const auto moved = images(cell / side, cell % side);
      for (std::size_t k = 0; k < 8; ++k) {
        seen[k].push_back(moved[k].first * side + moved[k].second);
      }
    }
    for (std::vector<int>& image : seen) {
      std::sort(image.begin(), image.end());
    }
    const std::vector<int> key = *std::min_element(seen.begin(), seen.end());
    const auto [at, added] = index.emplace(key, classes.firsts.size());
    if (added) {
      classes.firsts.push_back(classes.arrangements);
      classes.sizes.push_back(0);
    }
    ++classes.sizes[at->second];
  }
  return classes;
}

struct Listed {
  int side;
  int piece;
  int pieces;
};

void PrintTo(const Listed& listed, std::ostream* os) {
  *os << listed.pieces << " of piece " << listed.piece << " on side " << listed.side;
}

class Unique : public testing::TestWithParam<Listed> {};

// The first of each class in file order, with the size of its class, and
// the two numbers for scripts.
TEST_P(Unique, FindsTheClassesTheBruteForceFinds) {
  const auto [side, piece, pieces] = GetParam();
  const std::string file = model::arrangements(piece, side, pieces).file;
  const Classes expected = bruteForce(file, side);
  ASSERT_GT(expected.firsts.size(), 1U);

  const Outcome counted = show({"--format", "count", "--unique"}, {{"output.txt", file}});
  EXPECT_EQ(counted.status, 0);
  EXPECT_EQ(counted.out, std::to_string(expected.arrangements) + " " +
                             std::to_string(expected.firsts.size()) + "\n");

  const Outcome shown = show({"--unique", "--columns", "1"}, {{"output.txt", file}});
  EXPECT_EQ(shown.status, 0);
  std::string titles;
  for (std::size_t at = 0; (at = shown.out.find('#', at)) != std::string::npos; ++at) {
    titles += shown.out.substr(at, shown.out.find('\n', at) - at) + "\n";
  }
  std::string expectedTitles;
  for (std::size_t k = 0; k < expected.firsts.size(); ++k) {
    expectedTitles += "#" + std::to_string(expected.firsts[k]) + ", class of " +
                      std::to_string(expected.sizes[k]) + "\n";
  }
  EXPECT_EQ(titles, expectedTitles);
  const std::string summary = std::to_string(expected.arrangements) + " arrangements in " +
                              std::to_string(expected.firsts.size()) + " classes\n";
  EXPECT_EQ(shown.out.substr(shown.out.size() - summary.size()), summary);
}

INSTANTIATE_TEST_SUITE_P(Listings, Unique,
                         testing::Values(Listed{4, 1, 4}, Listed{5, 2, 3}, Listed{5, 4, 4},
                                         Listed{4, 5, 3}, Listed{5, 3, 4}, Listed{3, 1, 2}));

// Keys of five and of sixteen words, as boards past 16x16 take.
INSTANTIATE_TEST_SUITE_P(PastSixteen, Unique, testing::Values(Listed{17, 5, 2}, Listed{32, 3, 1}));

TEST(Unique, ClassesOfQueensOnEverySideUpToTen) {
  const long long classes[] = {1, 0, 0, 1, 2, 1, 6, 12, 46, 92};
  for (int side = 1; side <= 10; ++side) {
    const Outcome counted =
        show({"--format", "count", "--unique"}, {{"output.txt", listing(side, 3, side)}});
    EXPECT_EQ(counted.out.substr(counted.out.find(' ') + 1),
              std::to_string(classes[side - 1]) + "\n")
        << "side " << side;
  }
}

// The lines of a run's standard output.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// Ranks of two digits stand right-aligned, as on 10x10 and up.
TEST(PastSixteen, TwentyRanksOfThreeFiles) {
  const std::string file = model::block(20, 3, {0, 31, 59});
  const Outcome outcome = show({"--piece", "knight"}, {{"output.txt", file}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out,
            "#1\n"
            "20 N . .\n19 . . .\n18 . . .\n17 . . .\n16 . . .\n15 . . .\n14 . . .\n"
            "13 . . .\n12 . . .\n11 . . .\n10 . N .\n 9 . . .\n 8 . . .\n 7 . . .\n"
            " 6 . . .\n 5 . . .\n 4 . . .\n 3 . . .\n 2 . . .\n 1 . . N\n"
            "   a b c\n"
            "\n");
  EXPECT_EQ(show({"--format", "squares"}, {{"output.txt", file}}).out, "a20 b10 c1\n");
}

// Files a to z take a square of two characters each, as on every smaller
// board; past z they are named aa, ab, ..., and every square of the board
// takes three, so that each name stands under its own square.
TEST(PastSixteen, FilesPastZAreNamedByTwoLetters) {
  const std::string seventeen = model::block(17, {0, 16 * 17 + 16});
  const std::vector<std::string> small =
      linesOf(show({"--piece", "queen"}, {{"output.txt", seventeen}}).out);
  ASSERT_EQ(small.size(), 20U);
  EXPECT_EQ(small[1], "17 Q" + repeated(" .", 16));
  EXPECT_EQ(small[17], " 1" + repeated(" .", 16) + " Q");
  EXPECT_EQ(small[18], "   a b c d e f g h i j k l m n o p q");

  const std::string wide = model::block(32, {0, 16 * 32 + 26, 32 * 32 - 1});
  const Outcome outcome = show({"--piece", "queen"}, {{"output.txt", wide}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  const std::vector<std::string> lines = linesOf(outcome.out);
  ASSERT_EQ(lines.size(), 35U);
  EXPECT_EQ(lines[1], "32 Q" + repeated("  .", 31));
  EXPECT_EQ(lines[17], "16 " + repeated(".  ", 26) + "Q" + repeated("  .", 5));
  EXPECT_EQ(lines[32], " 1 " + repeated(".  ", 31) + "Q");
  EXPECT_EQ(lines[33],
            "   a  b  c  d  e  f  g  h  i  j  k  l  m  n  o  p  q  r  s  t  u  v  w  x  y  z  aa "
            "ab ac ad ae af");
  EXPECT_EQ(show({"--format", "squares"}, {{"output.txt", wide}}).out, "a32 aa16 af1\n");

  const std::string svg = show({"--svg", "-"}, {{"output.txt", wide}}).out;
  for (const char* label : {">32</text>", ">z</text>", ">aa</text>", ">af</text>"}) {
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  }
}

// Diagrams of three-character squares side by side, where the width
// allows: the last file's name reaches a character past its row of squares.
TEST(PastSixteen, WideDiagramsStandSideBySide) {
  const std::string file = model::block(2, 27, {0}) + model::block(2, 27, {53});
  const Outcome outcome =
      runProgram("/bin/sh", "",
                 [&](const std::filesystem::path& folder) {
                   std::ofstream(folder / "output.txt", std::ios::binary) << file;
                 },
                 {"-c", R"(COLUMNS=200 "$0" --piece rook --columns 2)", NONATTACK_SHOW_PROGRAM});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  const std::string files =
      "  a  b  c  d  e  f  g  h  i  j  k  l  m  n  o  p  q  r  s  t  u  v  w  "
      "x  y  z  aa";
  const std::string empty = repeated(".  ", 26) + ".";
  const std::string lines[] = {
      "#1" + std::string(83, ' ') + "#2", "2 R" + repeated("  .", 26) + "    2 " + empty,
      "1 " + empty + "    1 " + repeated(".  ", 26) + "R", files + "   " + files, ""};
  std::string expected;
  for (const std::string& line : lines) {
    expected += line + "\n";
  }
  EXPECT_EQ(outcome.out, expected);
}

// The classes of files nonattack lists past 16x16, of one kind and of
// several, on squares and on long boards either way round, as nonattack
// counts them.
TEST(PastSixteen, ClassesAsNonattackCountsThem) {
  const std::vector<std::vector<std::string>> listings = {
      {"--side", "32", "--piece", "queen", "--list", "1"},
      {"--board", "20x3", "--piece", "rook", "--list", "3"},
      {"--board", "3x32", "--piece", "queen", "--list", "2"},
      {"--board", "17x5", "--pieces", "1K1N", "--list"},
  };
  for (std::vector<std::string> arguments : listings) {
    const std::string named = arguments[1] + " " + arguments[3];
    arguments.insert(arguments.end(), {"--output", "-"});
    const Outcome listed = runProgram(NONATTACK_PROGRAM, "", {}, arguments);
    ASSERT_EQ(listed.status, 0) << named << ": " << listed.err;

    arguments.resize(arguments.size() - 2);
    arguments[4] = "--count";
    arguments.emplace_back("--unique");
    const Outcome counted = runProgram(NONATTACK_PROGRAM, "", {}, arguments);
    ASSERT_EQ(counted.status, 0) << named << ": " << counted.err;
    const Outcome shown = show({"--unique", "--format", "count", "-"}, {}, listed.out);
    EXPECT_EQ(shown.status, 0) << named << ": " << shown.err;
    EXPECT_EQ(shown.out, counted.out) << named;
  }
}

// The listing comes on standard input and the picture goes to output.txt,
// the one file whose bytes a run hands back.
TEST(Picture, HoldsEachDiagramPickedInOneWellFormedSvg) {
  const Outcome outcome =
      show({"--piece", "queen", "--unique", "--svg", "output.txt", "-"}, {}, listing(8, 3, 8));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "92 arrangements in 12 classes\n");
  EXPECT_EQ(outcome.files, std::set<std::string>{"output.txt"});
  const std::string& svg = outcome.file;
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0U);
  std::size_t diagrams = 0;
  for (std::size_t at = 0; (at = svg.find("<g transform=", at)) != std::string::npos; ++at) {
    ++diagrams;
  }
  EXPECT_EQ(diagrams, 12U);
  EXPECT_NE(svg.find(">#1, class of 8</text>"), std::string::npos);
  EXPECT_NE(svg.find("\u265b"), std::string::npos);
}

// Named "-", the picture goes to standard output, which holds it alone; the
// last line goes to standard error, and no file is made.
TEST(Picture, DashIsStandardOutput) {
  const Outcome toFile =
      show({"--piece", "queen", "--unique", "--svg", "output.txt", "-"}, {}, listing(8, 3, 8));
  const Outcome outcome =
      show({"--piece", "queen", "--unique", "--svg", "-", "-"}, {}, listing(8, 3, 8));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, toFile.file);
  EXPECT_EQ(outcome.err, "92 arrangements in 12 classes\n");
  EXPECT_EQ(outcome.files, std::set<std::string>{});
}

TEST(Picture, IsWrittenWholeOrNotAtAll) {
  const Outcome nowhere =
      show({"--svg", "no/such/folder/picture.svg"}, {{"output.txt", kFourByFour}});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.err,
            "nonattack-show: cannot write no/such/folder/picture.svg: No such file or directory\n");
  EXPECT_EQ(nowhere.files, std::set<std::string>{"output.txt"});

  // A picture of side 1 a diagram: as many as a picture holds, then one more.
  std::string ones;
  for (int k = 0; k < 10'001; ++k) {
    ones += "1\n\n";
  }
  const Outcome most = show({"--pick", "1-10000", "--svg", "picture.svg"}, {{"output.txt", ones}});
  EXPECT_EQ(most.status, 0) << most.err;
  EXPECT_EQ(most.files, (std::set<std::string>{"output.txt", "picture.svg"}));

  const Outcome tooMany =
      show({"--svg", "picture.svg"}, {{"output.txt", ones}, {"picture.svg", kOldPicture}});
  EXPECT_EQ(tooMany.status, 1);
  EXPECT_EQ(tooMany.err,
            "nonattack-show: a picture holds 10000 diagrams at most; choose fewer with --pick or "
            "--unique\n");
  EXPECT_EQ(tooMany.files, (std::set<std::string>{"output.txt", "picture.svg"}));
}

// A file named for the picture that holds something else, such as the
// arrangement file named by mistake, is kept as it is; an earlier picture is
// replaced whole.
TEST(Picture, ReplacesOnlyAPicture) {
  for (const std::string name : {"output.txt", "picture.svg"}) {
    const Outcome kept = show({"--svg", name}, {{"output.txt", kFourByFour}, {"picture.svg", "x"}});
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.out, "");
    const std::string other = name == "output.txt" ? "output.svg" : "picture-picture.svg";
    std::string message = "nonattack-show: " + name;
    message +=
        " is there and is not a picture, so it is left as it is; name another file for "
        "--svg, such as ";
    message += other + "\n";
    EXPECT_EQ(kept.err, message);
    EXPECT_EQ(kept.file, kFourByFour);
  }
  const Outcome replaced =
      runProgram(NONATTACK_SHOW_PROGRAM, "",
                 [](const std::filesystem::path& folder) {
                   std::ofstream(folder / "output.txt", std::ios::binary) << kFourByFour;
                   std::ofstream(folder / "picture.svg", std::ios::binary) << kOldPicture;
                 },
                 {"--svg", "picture.svg"});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
}

// Two kings and a rook, then a queen, a bishop and a knight: a file of
// several kinds, as nonattack --pieces writes it.
const std::string kSeveralKinds =
    "K0K\n000\n0R0\n\n"
    "0Q0\n000\nB0N\n\n";

TEST(SeveralKinds, DiagramsShowEachPieceAsItsOwn) {
  const Outcome plain = show({"--columns", "2"}, {{"output.txt", kSeveralKinds}});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out,
            "#1        #2\n"
            "3 K . K   3 . Q .\n"
            "2 . . .   2 . . .\n"
            "1 . R .   1 B . N\n"
            "  a b c     a b c\n"
            "\n");

  const std::string light = "\033[48;5;223m\033[38;5;16m";
  const std::string dark = "\033[48;5;137m\033[38;5;16m";
  const Outcome colour = show({"--color=always"}, {{"output.txt", "KR\n\n"}});
  EXPECT_EQ(colour.out, "#1\n1 " + dark + "\u265a " + light + "\u265c \033[0m\n  a b\n\n");
}

TEST(SeveralKinds, EachFormatNamesTheKinds) {
  const Files files = {{"output.txt", kSeveralKinds}};
  EXPECT_EQ(show({"--format", "squares"}, files).out, "Ka3 Kc3 Rb1\nQb3 Ba1 Nc1\n");
  EXPECT_EQ(show({"--format", "squares", "--pick", "2"}, files).out, "Qb3 Ba1 Nc1\n");
  EXPECT_EQ(show({"--format", "count"}, files).out, "2\n");

  // FEN takes the letters from the file, and needs no --piece.
  std::string chessboard = "K000000R\n";
  for (int rank = 7; rank > 1; --rank) {
    chessboard += "00000000\n";
  }
  chessboard += "00NB0Q00\n\n";
  const Outcome fen = show({"--format", "fen"}, {{"output.txt", chessboard}});
  EXPECT_EQ(fen.status, 0) << fen.err;
  EXPECT_EQ(fen.out, "K6R/8/8/8/8/8/8/2NB1Q2\n");
}

// Each kind is drawn once among the picture's definitions, and each piece
// refers to its own kind's drawing; the neutral mark of a file of one kind
// is not there.
TEST(SeveralKinds, PictureDrawsEachKindWithItsGlyph) {
  const Outcome outcome = show({"--svg", "-"}, {{"output.txt", kSeveralKinds}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  const std::string& svg = outcome.out;
  const auto count = [&svg](const std::string& text) {
    std::size_t found = 0;
    for (std::size_t at = 0; (at = svg.find(text, at)) != std::string::npos; ++at) {
      ++found;
    }
    return found;
  };
  const std::pair<char, const char*> kinds[] = {
      {'K', "\u265a"}, {'Q', "\u265b"}, {'B', "\u265d"}, {'R', "\u265c"}, {'N', "\u265e"}};
  for (const auto& [letter, glyph] : kinds) {
    const std::string id = std::string("piece-") + letter;
    const std::size_t start = svg.find("<g id='" + id + "'>");
    ASSERT_NE(start, std::string::npos) << letter;
    EXPECT_NE(svg.substr(start, svg.find("</g>", start) - start).find(glyph), std::string::npos)
        << letter;
    EXPECT_EQ(count("id='" + id + "'"), 1U) << letter;
    EXPECT_EQ(count("xlink:href='#" + id + "'"), letter == 'K' ? 2U : 1U) << letter;
  }
  EXPECT_EQ(count("id='piece'"), 0U);
}

// Ka3 Rb3 and Ra3 Kb3 stand on the same cells, and no turn or mirror makes
// one of the other: two classes, each with its mirror image later in the
// file (Kc3 Rb3, and Ra3 Ka2 across the diagonal).
TEST(SeveralKinds, UniqueTellsKindsApart) {
  const std::string file =
      "KR0\n000\n000\n\n"
      "RK0\n000\n000\n\n"
      "0RK\n000\n000\n\n"
      "R00\nK00\n000\n\n";
  EXPECT_EQ(show({"--format", "count", "--unique"}, {{"output.txt", file}}).out, "4 2\n");
  const Outcome shown = show({"--unique", "--columns", "2"}, {{"output.txt", file}});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out,
            "#1, class of 2   #2, class of 2\n"
            "3 K R .          3 R K .\n"
            "2 . . .          2 . . .\n"
            "1 . . .          1 . . .\n"
            "  a b c            a b c\n"
            "\n"
            "4 arrangements in 2 classes\n");
}

// Which marks a file uses shows only where its first piece stands, so the
// options that depend on it are weighed there: what comes before is shown.
TEST(SeveralKinds, OptionsForOneKindAreWeighedAtTheFirstPiece) {
  const Outcome piece = show({"--piece", "king", "--format", "squares"},
                             {{"output.txt", "00\n00\n\n" + std::string("K0\n00\n\n")}});
  EXPECT_EQ(piece.status, 1);
  EXPECT_EQ(piece.out, "\n");
  EXPECT_EQ(piece.err,
            "nonattack-show: --piece names the piece of a file of one kind, and output.txt names "
            "each piece by its letter; leave --piece out\n");

  // A board of one kind without pieces needs no name for them in FEN; the
  // first 1 does.
  const std::string empty = repeated("00000000\n", 8) + "\n";
  const std::string ones = "10000000\n" + repeated("00000000\n", 7) + "\n";
  const Outcome fen = show({"--format", "fen"}, {{"output.txt", empty + ones}});
  EXPECT_EQ(fen.status, 2);
  EXPECT_EQ(fen.out, "8/8/8/8/8/8/8/8\n");
  EXPECT_EQ(fen.err,
            "nonattack-show: --format fen needs --piece: FEN names the piece; see 'nonattack-show "
            "--help'\n");
}

const Refusal kRefusals[] = {
    {{"--piece", "pawn"},
     "unknown piece 'pawn': name a knight, king, queen, bishop, rook or castle, or give its code "
     "1 to 5"},
    {{"--format", "xml"}, "--format takes diagrams, squares, fen or count, not 'xml'"},
    {{"--format", "fen"}, "--format fen needs --piece: FEN names the piece"},
    {{"--format", "squares", "--svg", "a.svg"},
     "--svg draws diagrams: it does not go with --format"},
    {{"--pick", "0"},
     "--pick takes numbers from 1 and ranges such as 1-12 or 40-, joined by commas, not '0'"},
    {{"--pick", "5-3"},
     "--pick takes numbers from 1 and ranges such as 1-12 or 40-, joined by commas, not '5-3'"},
    {{"--pick", "1,,2"},
     "--pick takes numbers from 1 and ranges such as 1-12 or 40-, joined by commas, not '1,,2'"},
    {{"--pick=-4"},
     "--pick takes numbers from 1 and ranges such as 1-12 or 40-, joined by commas, not '-4'"},
    {{"--columns", "0"}, "--columns takes a whole number from 1 to 1000, not '0'"},
    {{"--columns", "1001"}, "--columns takes a whole number from 1 to 1000, not '1001'"},
    {{"--color=sometimes"}, "--color takes auto, always or never, not 'sometimes'"},
    {{"--unique", "--unique"}, "--unique is given twice"},
    {{"--unique=yes"}, "--unique takes no value"},
    {{"--svg"}, "--svg needs a value"},
    {{"--svg="}, "--svg needs the name of a file"},
    {{"a.txt", "b.txt"}, "unexpected argument 'b.txt': one file at most"},
    {{"--sides"}, "unknown option '--sides'"},
    {{"-xy"}, "unknown option '-x'"},
    {{"--unique", "-xy"}, "unknown option '-x'"},
};

class Refused : public testing::TestWithParam<Refusal> {};

TEST_P(Refused, SaysWhatWasWrongAndTouchesNothing) {
  const Outcome outcome = show(GetParam().arguments, {{"output.txt", kFourByFour}});
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "nonattack-show: " + GetParam().wrong + "; see 'nonattack-show --help'\n");
  EXPECT_EQ(outcome.files, std::set<std::string>{"output.txt"});
}

INSTANTIATE_TEST_SUITE_P(CommandLines, Refused, testing::ValuesIn(kRefusals));

TEST(CommandLine, HelpAndVersion) {
  for (const char* help : {"--help", "-h"}) {
    const Outcome outcome = show({help});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out.rfind("Usage: nonattack-show [OPTIONS] [FILE]\n", 0), 0U);
    EXPECT_EQ(outcome.files, std::set<std::string>{});
  }
  const Outcome version = show({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("nonattack-show ") + NONATTACK_VERSION + "\n");
  // Wherever they stand, unless a mistake comes first.
  EXPECT_EQ(show({"--unique", "--help"}).out, show({"--help"}).out);
  EXPECT_EQ(show({"--help", "--version", "x.txt"}).out, show({"--help"}).out);
  EXPECT_EQ(show({"--columns", "0", "--help"}).status, 2);
}

}  // namespace
