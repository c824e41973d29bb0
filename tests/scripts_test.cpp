// nonattack's command line for scripts, end to end: --list, --count and --max
// against the independent model on every board up to 5x5 and against known
// totals on larger ones, against the dialogue, and every command line it
// refuses.
#include "scripts.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dialogues.h"
#include "model.h"
#include "refusal.h"
#include "run_program.h"
#include "sample.h"
#include "session.h"

namespace {

// Spells out one command line, each option and its value as separate words: args(8, 3, "--list",
// 8) gives --side 8 --piece 3 --list 8. Zero for `pieces` means that the action takes no number,
// as --max and --table do, so a count of 0 cannot be asked through here; the refusals write theirs
// out by hand.
std::vector<std::string> args(int side, int piece, const std::string& action, int pieces = 0) {
  std::vector<std::string> all = {"--side", std::to_string(side), "--piece", std::to_string(piece),
                                  action};
  if (pieces != 0) {
    all.push_back(std::to_string(pieces));
  }
  return all;
}

// The piece is the program's code, which the model shares: 1 knight, 2 king, 3 queen, 4 bishop, 5
// castle.
struct Board {
  int side;
  int piece;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of Board;
// without it a failure would show the parameter as raw bytes.
void PrintTo(const Board& board, std::ostream* os) {
  *os << "side " << board.side << ", piece " << board.piece;
}

// Twenty-five boards, the piece changing fastest. The order matters to sampleOf: its step of 3
// takes places 0, 3, 6 and so on to 24, whose pieces are 1, 4, 2, 5, 3, 1, 4, 2, 5, so a sample of
// nine still meets every piece and every side.
std::vector<Board> smallBoards() {
  std::vector<Board> all;
  for (int side = 1; side <= 5; ++side) {
    for (int piece = 1; piece <= 5; ++piece) {
      all.push_back({side, piece});
    }
  }
  return all;
}

class AgainstTheModel : public testing::TestWithParam<Board> {};

// Every number of pieces from one to one more than fit, and more than the
// cells.
TEST_P(AgainstTheModel, ListsAndCountsEveryNumberOfPieces) {
  const auto [side, piece] = GetParam();
  std::vector<int> numbers;
  // The last number is one more than fit, so the expected count there is 0: an answer like the
  // others, with status 0, not an error.
  for (int pieces = 1; pieces <= model::maximal(piece, side) + 1; ++pieces) {
    numbers.push_back(pieces);
  }
  // A king on the 2x2 board gives 1 and 2, and 5 is added. Four knights fit there, so the numbers
  // already end at 5, past the cells, and nothing is added.
  if (numbers.back() <= side * side) {
    numbers.push_back(side * side + 1);
  }
  for (const int pieces : numbers) {
    SCOPED_TRACE("pieces " + std::to_string(pieces));
    const model::Arrangements expected = model::arrangements(piece, side, pieces);
    const Outcome listed =
        runProgram(NONATTACK_PROGRAM, "", {}, args(side, piece, "--list", pieces));
    expectAnswer(listed, std::to_string(expected.count));
    // Compares the whole text, so the order of the arrangements and their layout are checked along
    // with their number.
    EXPECT_EQ(listed.file, expected.file);

    const Outcome counted =
        runProgram(NONATTACK_PROGRAM, "", {}, args(side, piece, "--count", pieces));
    expectAnswer(counted, std::to_string(expected.count));
    // Each run starts in a fresh, empty working folder, so an empty set means that not even an
    // empty output.txt was made.
    EXPECT_EQ(counted.files, std::set<std::string>{}) << "a count touches no file";
  }
}

TEST_P(AgainstTheModel, TellsTheMaximalNumber) {
  const auto [side, piece] = GetParam();
  const Outcome outcome = runProgram(NONATTACK_PROGRAM, "", {}, args(side, piece, "--max"));
  expectAnswer(outcome, std::to_string(model::maximal(piece, side)));
  EXPECT_EQ(outcome.files, std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(SmallBoards, AgainstTheModel,
                         testing::ValuesIn(sampleOf(smallBoards(), 3)),
                         [](const testing::TestParamInfo<Board>& info) {
                           // GoogleTest wants names that are unique and made of letters, digits
                           // and underscores; side and piece together give one for each board, as
                           // Side5Piece2.
                           return "Side" + std::to_string(info.param.side) + "Piece" +
                                  std::to_string(info.param.piece);
                         });

struct Listing {
  // Becomes part of the test's name, so it has to be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;  // cppcheck-suppress unusedStructMember ; read by the test-name generator
  int side;
  int piece;
  int pieces;
  long long total;
};

void PrintTo(const Listing& listing, std::ostream* os) {
  *os << listing.name;
}

// Totals that chess problem collections give: on every board, 2 side - 2
// bishops stand in 2^side ways; on the chessboard, eight queens, eight
// castles, and the two colours of the board for thirty-two knights; a queen
// per row of the 10x10 and 12x12 boards.
const Listing kListings[] = {
    {"MostBishopsOn8x8", 8, 4, 14, 256},     {"EightQueens", 8, 3, 8, 92},
    {"EightCastles", 8, 5, 8, 40320},        {"ThirtyTwoKnights", 8, 1, 32, 2},
    {"MostBishopsOn10x10", 10, 4, 18, 1024}, {"TenQueens", 10, 3, 10, 724},
    {"TwelveQueens", 12, 3, 12, 14200},      {"MostBishopsOn16x16", 16, 4, 30, 65536},
};

class KnownTotal : public testing::TestWithParam<Listing> {};

// A file of `total` blocks, each of `pieces` pieces that do not attack each
// other, in strictly increasing order, written exactly as blocks are written,
// holds every arrangement when `total` is the number there are.
TEST_P(KnownTotal, ListsEveryArrangementInOrderAndCountsThem) {
  const Listing& listing = GetParam();
  const int side = listing.side;
  // Leaves out the eight castles, with 40320 arrangements, and the bishops on the 16x16 board,
  // with 65536; the twelve queens, with 14200, still run.
  if (kSanitized && listing.total > 20000) {
    GTEST_SKIP() << "a large listing, left out under the sanitizers";
  }
  const Outcome listed =
      runProgram(NONATTACK_PROGRAM, "", {}, args(side, listing.piece, "--list", listing.pieces));
  expectAnswer(listed, std::to_string(listing.total));
  const std::vector<std::vector<int>> found = model::blocks(listed.file, side);
  // The number alone proves little; together with the checks below, that each block is valid and
  // no two are the same, it leaves no room for a missing arrangement.
  ASSERT_EQ(static_cast<long long>(found.size()), listing.total);
  std::string rewritten;
  for (std::size_t k = 0; k < found.size(); ++k) {
    const std::vector<int>& cells = found[k];
    ASSERT_EQ(static_cast<int>(cells.size()), listing.pieces) << "block " << k;
    // Tries each pair of a block once: 30 bishops make 435 pairs, about 28.5 million over the
    // 65536 blocks. The assertions leave the test at the first bad pair, where expectations would
    // report every one in a long wrong file.
    for (std::size_t a = 0; a < cells.size(); ++a) {
      for (std::size_t b = a + 1; b < cells.size(); ++b) {
        ASSERT_FALSE(model::attacks(listing.piece, side, cells[a], cells[b]))
            << "block " << k << ": cells " << cells[a] << " and " << cells[b];
      }
    }
    if (k > 0) {
      // Compares the cells lexicographically. Equal neighbours fail too, and as the order carries
      // over from block to block, no arrangement can come twice anywhere in the file.
      ASSERT_LT(found[k - 1], cells) << "block " << k;
    }
    // Writing the parsed cells out again and comparing the texts catches stray characters or
    // spacing that the parsing may pass over.
    rewritten += model::block(side, cells);
  }
  // A plain comparison inside EXPECT_TRUE, because EXPECT_EQ would print both texts on a failure,
  // and these run to megabytes.
  EXPECT_TRUE(rewritten == listed.file) << "the file is not written block by block";

  const Outcome counted =
      runProgram(NONATTACK_PROGRAM, "", {}, args(side, listing.piece, "--count", listing.pieces));
  expectAnswer(counted, std::to_string(listing.total));
}

INSTANTIATE_TEST_SUITE_P(LargeBoards, KnownTotal, testing::ValuesIn(kListings),
                         [](const auto& info) { return std::string(info.param.name); });

// Registered as KnownTotal itself, while the parameterised tests run as LargeBoards/KnownTotal; it
// does not use the fixture. It holds the file to the model's text on a board larger than the small
// ones.
TEST(KnownTotal, EightQueensAsTheModelListsThem) {
  const Outcome outcome = runProgram(NONATTACK_PROGRAM, "", {}, args(8, 3, "--list", 8));
  EXPECT_EQ(outcome.file, model::arrangements(3, 8, 8).file);
}

// Counts that the literature gives. Sixteen queens take a few seconds, and
// far longer in a build under the sanitizers, which leaves them out.
constexpr int kMostQueens = kSanitized ? 14 : 16;

TEST(KnownCount, QueensOnEveryRow) {
  // The count for n queens on side n stands at n - 1, so the table needs at least kMostQueens
  // entries. Sides 2 and 3 have no arrangement, and the program has to answer 0 there with status
  // 0.
  const long long queens[] = {1,   0,   0,    2,     10,    4,      40,      92,
                              352, 724, 2680, 14200, 73712, 365596, 2279184, 14772512};
  for (int n = 1; n <= kMostQueens; ++n) {
    expectAnswer(runProgram(NONATTACK_PROGRAM, "", {}, args(n, 3, "--count", n)),
                 std::to_string(queens[n - 1]));
  }
}

TEST(KnownCount, MostBishopsStandInTwoToTheSideWays) {
  // Starts at 2 because side 1 would ask for 2 * 1 - 2 = 0 pieces, which args takes as no number
  // at all. Side 8 asks for 14 bishops and expects 2^8 = 256.
  for (int n = 2; n <= 16; ++n) {
    expectAnswer(runProgram(NONATTACK_PROGRAM, "", {}, args(n, 4, "--count", 2 * n - 2)),
                 std::to_string(1LL << n));
  }
}

TEST(KnownCount, KingsOnTheChessboard) {
  const Outcome outcome = runProgram(NONATTACK_PROGRAM, "", {}, args(8, 2, "--table"));
  EXPECT_EQ(outcome.status, 0);
  // The newlines on both sides make this match a whole line, not the tail or the start of a longer
  // number.
  EXPECT_NE(outcome.out.find("\n9 229095676\n"), std::string::npos) << outcome.out;
  // Cuts out the last line: the search starts at size - 2, before the closing newline, and so
  // finds the newline that ends the line before. That the last line is for 16 also shows that the
  // table stops at the most kings that fit, one to each 2x2 block.
  EXPECT_EQ(outcome.out.substr(outcome.out.rfind('\n', outcome.out.size() - 2) + 1), "16 281571\n");
}

// The command line and the dialogue are two ways to the same search.
struct Twin {
  int side;
  int piece;
  int pieces;
};

// One case for each piece code. Each has to have at least one arrangement, since the comparison
// with the dialogue also requires a file that is not empty.
const Twin kTwins[] = {{4, 1, 5}, {6, 3, 6}, {5, 2, 4}, {7, 4, 5}, {3, 5, 2}};

TEST(CommandLine, ListsWhatTheDialogueLists) {
  for (const Twin& twin : kTwins) {
    const std::string side = std::to_string(twin.side);
    // The dialogue reads its answers from standard input: the piece, then 1 for the mode that
    // lists, then the number of pieces.
    const Outcome dialogue = runProgram(
        NONATTACK_PROGRAM, std::to_string(twin.piece) + " 1 " + std::to_string(twin.pieces), {},
        {"--side", side});
    const Outcome listed =
        runProgram(NONATTACK_PROGRAM, "", {}, args(twin.side, twin.piece, "--list", twin.pieces));
    // Drops the newline that the command line prints after its answer and the dialogue does not.
    // Were the output empty, size() - 1 would wrap round to npos and give an empty string, so the
    // comparison would fail instead of throwing.
    const std::string count = listed.out.substr(0, listed.out.size() - 1);
    EXPECT_EQ(dialogue.out, kNonattack.askPiece + kNonattack.askMode + kNonattack.askNumber +
                                kNonattack.countLabel + count);
    EXPECT_TRUE(listed.file == dialogue.file) << "side " << side;
    // Needed beside the comparison above, which two runs that both wrote nothing would pass.
    EXPECT_FALSE(listed.file.empty()) << "side " << side;
  }
}

TEST(CommandLine, CountsWhatItLists) {
  for (const Twin& twin : kTwins) {
    const Outcome listed =
        runProgram(NONATTACK_PROGRAM, "", {}, args(twin.side, twin.piece, "--list", twin.pieces));
    const Outcome counted =
        runProgram(NONATTACK_PROGRAM, "", {}, args(twin.side, twin.piece, "--count", twin.pieces));
    // expectAnswer puts a newline after the answer itself, so the one from the listing has to come
    // off first.
    expectAnswer(counted, listed.out.substr(0, listed.out.size() - 1));
  }
}

TEST(CommandLine, TellsTheMaximalNumberTheDialogueTells) {
  for (const int side : {1, 8, 16}) {
    for (int piece = 1; piece <= 5; ++piece) {
      // Mode 2 of the dialogue asks for no number and tells the maximal one straight away.
      const Outcome dialogue = runProgram(NONATTACK_PROGRAM, std::to_string(piece) + " 2", {},
                                          {"--side", std::to_string(side)});
      const Outcome max = runProgram(NONATTACK_PROGRAM, "", {}, args(side, piece, "--max"));
      EXPECT_EQ(dialogue.out, kNonattack.askPiece + kNonattack.askMode + kNonattack.maximalLabel +
                                  max.out.substr(0, max.out.size() - 1));
    }
  }
}

// Names and codes, in any order of the options, in both forms of a value.
TEST(CommandLine, TakesOptionsInAnyOrderAndEitherForm) {
  // All but the last ask for eight queens on the 8x8 board and have to answer 92. The last has to
  // stay last: the loop stops one short of it, and it is checked on its own for status 2.
  const std::vector<std::vector<std::string>> same = {
      {"--side", "8", "--piece", "queen", "--count", "8"},
      {"--count=8", "--piece=QUEEN", "--side=8"},
      {"--piece", "3", "--side", "8", "--count", "8", "--jobs", "3"},
      {"--side", "8", "--count", "8", "--", "--piece", "queen"},  // refused: after --
  };
  for (std::size_t k = 0; k + 1 < same.size(); ++k) {
    expectAnswer(runProgram(NONATTACK_PROGRAM, "", {}, same[k]), "92");
  }
  EXPECT_EQ(runProgram(NONATTACK_PROGRAM, "", {}, same.back()).status, 2);
  // Rook and castle name the same piece. Two of them on the 3x3 board stand in 9 * 4 / 2 = 18
  // ways: nine cells for the first, four off its row and column for the second, halved because
  // their order does not matter.
  expectAnswer(runProgram(NONATTACK_PROGRAM, "", {}, {"--piece", "rook", "--side", "6", "--max"}),
               "6");
  expectAnswer(
      runProgram(NONATTACK_PROGRAM, "", {}, {"--piece", "castle", "--count", "2", "--side", "3"}),
      "18");
}

TEST(CommandLine, ListsToTheFileNamed) {
  const Outcome outcome =
      runProgram(NONATTACK_PROGRAM, "", staleFile,
                 {"--side", "4", "--piece", "queen", "--list", "4", "--output", "queens.txt"});
  expectAnswer(outcome, "2");
  // The folder held an output.txt before the run; a listing sent elsewhere by --output has to
  // leave it as it was.
  EXPECT_EQ(outcome.file, "old\n") << "output.txt was touched";
  // The extra parentheses keep the comma between the braces from splitting the macro's arguments.
  EXPECT_EQ(outcome.files, (std::set<std::string>{"output.txt", "queens.txt"}));
}

TEST(CommandLine, CountTouchesNoFile) {
  // Here an output.txt exists beforehand, so this shows that a count leaves an old file alone,
  // where the model tests show that it makes no new one.
  const Outcome outcome = runProgram(NONATTACK_PROGRAM, "", staleFile,
                                     {"--side", "6", "--piece", "knight", "--count", "6"});
  expectAnswer(outcome, std::to_string(model::arrangements(1, 6, 6).count));
  EXPECT_EQ(outcome.file, "old\n");
  EXPECT_EQ(outcome.files, std::set<std::string>{"output.txt"});
}

// Nothing is reported as done that was not: no count, and status 1.
TEST(CommandLine, UnwritableFileEndsWithStatusOne) {
  const std::vector<std::string> listing = {"--piece", "queen", "--list", "1"};
  struct Case {
    std::function<void(const std::filesystem::path&)> prepare;
    std::vector<std::string> more;
    std::string err;
  };
  // The errors end in the system's own texts for EISDIR, ENOENT and ENOSPC, and the path in them
  // is the one given to --output, or output.txt without it.
  const Case cases[] = {
      {fileIsAFolder, {}, "nonattack: cannot write output.txt: Is a directory\n"},
      {{},
       {"--output", "no/such/folder.txt"},
       "nonattack: cannot write no/such/folder.txt: No such file or directory\n"},
      {diskIsFull, {}, "nonattack: cannot write output.txt: No space left on device\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = listing;
    arguments.insert(arguments.end(), c.more.begin(), c.more.end());
    const Outcome outcome = runProgram(NONATTACK_PROGRAM, "", c.prepare, arguments);
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 1);
    // An answer printed ahead of the failure would show here, and a script would take it for a
    // finished listing.
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, c.err);
  }
}

// A row of counts, one line "K count" for each number of pieces that fits.
std::string tableOf(const std::vector<long long>& counts) {
  std::string lines;
  // Skips counts[0], the entry for no pieces, which the table does not print: {1, 4, 2}, castles
  // on the 2x2 board, gives "1 4" and "2 2".
  for (std::size_t k = 1; k < counts.size(); ++k) {
    lines += std::to_string(k) + " " + std::to_string(counts[k]) + "\n";
  }
  return lines;
}

TEST(Table, HoldsTheModelsCountOfEveryNumberOfPieces) {
  for (const Board& board : smallBoards()) {
    // The one way to place no pieces, put in so that the index of each count is its number of
    // pieces.
    std::vector<long long> counts = {1};
    for (int pieces = 1; pieces <= model::maximal(board.piece, board.side); ++pieces) {
      counts.push_back(model::arrangements(board.piece, board.side, pieces).count);
    }
    const Outcome outcome =
        runProgram(NONATTACK_PROGRAM, "", {}, args(board.side, board.piece, "--table"));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, tableOf(counts)) << "side " << board.side << ", piece " << board.piece;
    EXPECT_EQ(outcome.files, std::set<std::string>{});
  }
}

// On boards too large for the model, each line as --count gives it.
TEST(Table, HoldsWhatCountGivesForEachNumber) {
  // Each of the five pieces once.
  const Board boards[] = {{8, 3}, {7, 2}, {6, 1}, {7, 4}, {10, 5}};
  for (const Board& board : boards) {
    const Outcome table =
        runProgram(NONATTACK_PROGRAM, "", {}, args(board.side, board.piece, "--table"));
    ASSERT_EQ(table.status, 0);
    std::istringstream lines(table.out);
    int pieces = 0;
    // Kept as text, so that a count of any length is compared digit for digit without having to
    // fit an integer type.
    std::string count;
    int expected = 1;
    while (lines >> pieces >> count) {
      // The lines have to run 1, 2, 3 and on with no gap; `expected` ends one past the number of
      // lines read.
      EXPECT_EQ(pieces, expected++);
      const Outcome counted =
          runProgram(NONATTACK_PROGRAM, "", {}, args(board.side, board.piece, "--count", pieces));
      EXPECT_EQ(counted.out, count + "\n")
          << "side " << board.side << ", piece " << board.piece << ", " << pieces << " pieces";
    }
    // The loop checks only the lines that are there; this catches a table that stops early. Eight
    // lines leave `expected` at 9, and --max has to say 8.
    EXPECT_EQ(
        expected - 1,
        std::stoi(
            runProgram(NONATTACK_PROGRAM, "", {}, args(board.side, board.piece, "--max")).out));
  }
}

// Counts past 64 bits: bishops on the 16x16 board.
TEST(Table, PrintsCountsPast64Bits) {
  const Outcome outcome = runProgram(NONATTACK_PROGRAM, "", {}, args(16, 4, "--table"));
  EXPECT_NE(outcome.out.find("\n8 36033282628832\n"), std::string::npos);
  // The last line follows the rule for most bishops: 2 * 16 - 2 = 30 of them, in 2^16 = 65536
  // ways.
  EXPECT_EQ(outcome.out.substr(outcome.out.rfind('\n', outcome.out.size() - 2) + 1), "30 65536\n");
}

// The threads share the work out; the count never depends on how many.
TEST(Count, IsTheSameOnAnyNumberOfThreads) {
  const Twin counts[] = {{8, 3, 8}, {7, 1, 10}, {6, 2, 5}, {9, 3, 7}};
  for (const Twin& twin : counts) {
    // Run without --jobs, on whatever number of threads the program picks itself. The counts are
    // only held to agree with this one; other tests check that they are right.
    const Outcome alone =
        runProgram(NONATTACK_PROGRAM, "", {}, args(twin.side, twin.piece, "--count", twin.pieces));
    for (const char* jobs : {"1", "2", "7"}) {
      std::vector<std::string> arguments = args(twin.side, twin.piece, "--count", twin.pieces);
      arguments.insert(arguments.end(), {"--jobs", jobs});
      expectAnswer(runProgram(NONATTACK_PROGRAM, "", {}, arguments),
                   alone.out.substr(0, alone.out.size() - 1));
    }
  }
}

// More pieces than squares stand in no way, whatever the board, the piece
// and the options: said at once, with nothing made for that many.
TEST(Count, MorePiecesThanSquaresStandInNoWay) {
  // Kept as text because the last is past 64 bits and args takes an int. 65 is one more than the
  // cells of the 8x8 board, and 2147483647 the largest 32-bit int. A sample takes the first and
  // the last, places 0 and 3.
  const std::vector<std::string> huge = {"65", "1000000", "2147483647", "99999999999999999999999"};
  for (const std::string& pieces : sampleOf(huge, 3)) {
    for (int piece = 1; piece <= 5; ++piece) {
      const std::vector<std::vector<std::string>> asked = {
          {"--count", pieces}, {"--count", pieces, "--unique"}, {"--count", pieces, "--jobs", "3"}};
      // Taken by value, since the board and piece are put in front of each copy below.
      for (std::vector<std::string> arguments : asked) {
        SCOPED_TRACE(arguments.back() + ", piece " + std::to_string(piece));
        // Works because --unique is the last word of its row, and putting words in front leaves
        // the last one in place. With it the answer is two numbers, so none at all reads "0 0".
        const bool unique = arguments.back() == "--unique";
        arguments.insert(arguments.begin(), {"--side", "8", "--piece", std::to_string(piece)});
        expectAnswer(runProgram(NONATTACK_PROGRAM, "", {}, arguments), unique ? "0 0" : "0");
      }
      for (const bool unique : {false, true}) {
        std::vector<std::string> arguments = {"--side", "8",   "--piece", std::to_string(piece),
                                              "--list", pieces};
        if (unique) {
          arguments.emplace_back("--unique");
        }
        const Outcome listed = runProgram(NONATTACK_PROGRAM, "", {}, arguments);
        expectAnswer(listed, unique ? "0 0" : "0");
        // Outcome leaves `file` empty both when output.txt is missing and when it has nothing in
        // it, so either passes.
        EXPECT_EQ(listed.file, "");
      }
    }
  }
}

// A count the machine cannot hold is refused before it starts, with what it
// would need and what the machine allows: here a limit on the process's
// memory (ulimit -v, in kB), which the sanitizers' own reservations would
// not start under. Half a gigabyte, so that what is left after the program
// itself is said in MB however large a build makes it.
TEST(Count, RefusesWhatTheMachineCannotHold) {
  if (kSanitized) {
    GTEST_SKIP() << "a sanitized program needs more address space than any such limit";
  }
  // The shell takes the word after its script as $0, here the program's path. The && keeps the
  // program from running without the limit if ulimit fails, and exec puts it in the shell's place,
  // so the status and signal seen are its own.
  const Outcome outcome =
      runProgram("/bin/sh", "", {},
                 {"-c", R"(ulimit -v 500000 && exec "$0" --side 14 --piece knight --table)",
                  NONATTACK_PROGRAM});
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  // Only the two ends of the message are fixed; the number of MB between them depends on the build
  // and is left open.
  const std::string need = "nonattack: the count would need 4 GB of memory, more than the ";
  const std::string allowed = " MB it may take here\n";
  EXPECT_EQ(outcome.err.rfind(need, 0), 0U) << outcome.err;
  // The length is checked first: on a shorter message the subtraction would wrap round and compare
  // would throw. It also makes sure that something stands between the two ends.
  EXPECT_TRUE(outcome.err.size() > need.size() + allowed.size() &&
              outcome.err.compare(outcome.err.size() - allowed.size(), allowed.size(), allowed) ==
                  0)
      << outcome.err;
}

// Queens by colours under a limit of the address space: each thread past
// the first is given room for its stack and heap, and the lists of both
// colours are sized before they are kept, so that a count takes the threads
// and the lists the limit holds, or goes block by block, or is refused; the
// allocator never ends it. 100 MB held neither the lists and four threads
// nor the blocks of 15 queens' table.
TEST(Count, QueensByColoursKeepWithinALimit) {
  if (kSanitized) {
    GTEST_SKIP() << "a sanitized program needs more address space than any such limit";
  }
  // The same table without a limit, to compare with; if this run fails there is nothing to hold
  // the limited ones to, so the test ends here.
  const Outcome whole = runProgram(NONATTACK_PROGRAM, "", {},
                                   {"--side", "13", "--piece", "queen", "--table", "--jobs", "4"});
  ASSERT_EQ(whole.status, 0);
  for (const char* question :
       {"--side 13 --piece queen --table --jobs 4", "--side 13 --piece queen --total --jobs 4"}) {
    const Outcome limited = runUnder("ulimit -v 100000", question);
    // An allocation failure that nobody catches would end the program by SIGABRT, and `exited`
    // would be false.
    EXPECT_TRUE(limited.exited) << question;
    EXPECT_EQ(limited.status, 0) << question << ": " << limited.err;
    EXPECT_EQ(limited.err, "") << question;
    if (std::string(question).find("--table") != std::string::npos) {
      EXPECT_EQ(limited.out, whole.out);
    } else {
      // The run without a limit answers only --table, so --total is held to a fixed number
      // instead.
      EXPECT_EQ(limited.out, "6354135838\n");
    }
  }
  // The limit that side 13 lives within is too small for side 15, which has to be refused in one
  // line. Both amounts are matched as any digits, as they vary with the build and the machine.
  expectHeldBack(runUnder("ulimit -v 100000", "--side 15 --piece queen --table --jobs 4"),
                 "nonattack: the count would need [0-9]+ MB of memory, more than the [0-9]+ MB it "
                 "may take here");
}

// Each row holds the arguments and the middle of the message; the test adds the program's name in
// front and the pointer to --help behind. Some rows break more than one rule and so also fix which
// complaint comes first: --output alone lacks --piece as well, but is told about --list. Where two
// actions clash, these rows expect them named in the order given.
const Refusal kRefusals[] = {
    {{"--piece", "pawn", "--max"},
     "unknown piece 'pawn': name a knight, king, queen, bishop, rook or castle, or give its code "
     "1 to 5"},
    {{"--piece", "6", "--max"},
     "unknown piece '6': name a knight, king, queen, bishop, rook or castle, or give its code "
     "1 to 5"},
    {{"--piece", "queen", "--count", "0"},
     "--count takes a whole number of pieces from 1 up, not '0'"},
    {{"--piece", "queen", "--count", "-1"},
     "--count takes a whole number of pieces from 1 up, not '-1'"},
    {{"--piece", "queen", "--list", "four"},
     "--list takes a whole number of pieces from 1 up, not 'four'"},
    {{"--piece", "queen", "--list", "2.5"},
     "--list takes a whole number of pieces from 1 up, not '2.5'"},
    {{"--side", "33"}, "--side takes a whole number from 1 to 32, not '33'"},
    {{"--side", "0", "--piece", "queen", "--max"},
     "--side takes a whole number from 1 to 32, not '0'"},
    {{"--side", "eight"}, "--side takes a whole number from 1 to 32, not 'eight'"},
    {{"--side="}, "--side takes a whole number from 1 to 32, not ''"},
    {{"--board", "17x33"},
     "--board takes rows and columns, each a whole number from 1 to 32, as 6x9, not '17x33'"},
    {{"--side", "8", "--side", "8"}, "--side is given twice"},
    {{"--piece", "queen", "--max", "--max"}, "--max is given twice"},
    {{"--piece", "queen", "--list", "2", "--count", "2"}, "--list and --count do not go together"},
    {{"--max", "--piece", "queen", "--count", "2"}, "--max and --count do not go together"},
    {{"--piece", "queen"}, "--piece needs one of --list, --count, --max, --table or --total"},
    {{"--side", "8", "--piece", "queen"},
     "--piece needs one of --list, --count, --max, --table or --total"},
    {{"--count", "8"}, "--count needs --piece"},
    {{"--max"}, "--max needs --piece"},
    {{"--list", "3", "--side", "5"}, "--list needs --piece"},
    {{"--piece", "queen", "--count", "2", "--output", "x.txt"}, "--output goes with --list only"},
    {{"--output", "x.txt"}, "--output goes with --list only"},
    {{"--side"}, "--side needs a value"},
    {{"--piece", "queen", "--count"}, "--count needs a value"},
    {{"--piece"}, "--piece needs a value"},
    {{"--side", "8", "extra"}, "unexpected argument 'extra'"},
    {{"--piece", "queen", "--max", "--", "--side", "8"}, "unexpected argument '--side'"},
    {{"--sides", "8"}, "unknown option '--sides'"},
    {{"-s", "8"}, "unknown option '-s'"},
    {{"--piece", "king", "--count", "3", "--jobs", "0"},
     "--jobs takes a whole number from 1 to 1024, not '0'"},
    {{"--piece", "king", "--count", "3", "--jobs", "1025"},
     "--jobs takes a whole number from 1 to 1024, not '1025'"},
    {{"--piece", "king", "--table", "--jobs", "all"},
     "--jobs takes a whole number from 1 to 1024, not 'all'"},
    {{"--piece", "king", "--table", "--jobs=-2"},
     "--jobs takes a whole number from 1 to 1024, not '-2'"},
    {{"--piece", "king", "--list", "3", "--jobs", "2"},
     "--jobs goes with --count, --table or --total only"},
    {{"--jobs", "2", "--side", "5"}, "--jobs goes with --count, --table or --total only"},
    {{"--piece", "king", "--table", "5"}, "unexpected argument '5'"},
    {{"--piece", "king", "--table=5"}, "--table takes no value"},
    {{"--piece", "king", "--table", "--count", "5"}, "--table and --count do not go together"},
    {{"--piece", "king", "--list", "5", "--table"}, "--list and --table do not go together"},
    {{"--table"}, "--table needs --piece"},
    {{"--piece", "queen", "--list", "2", "--output", ""},
     "--output takes the name of a file, or - for standard output, not ''"},
    {{"--output=", "--piece", "queen", "--list", "2"},
     "--output takes the name of a file, or - for standard output, not ''"},
    {{"--pieces", "2K2X", "--count"},
     "--pieces: 'X' names no piece: the letters are K, Q, B, R and N"},
    {{"--pieces", "2K0Q", "--count"}, "--pieces: a count of 0 in \"0Q\": leave the piece out"},
    {{"--pieces", "2K3", "--list"}, "--pieces: \"3\" is not followed by a piece letter"},
    {{"--pieces=", "--count"}, "--pieces: no pieces: give them as 2K2Q2B1N"},
    {{"--pieces", "2K 2Q", "--count"},
     "--pieces: \"2K 2Q\" is not a set of pieces such as 2K2Q2B1N"},
    {{"--pieces", "K2QK", "--count"}, "--pieces: K is given twice"},
    {{"--pieces", "2K", "--piece", "king", "--count", "2"},
     "--pieces and --piece do not go together: the set names every kind"},
    {{"--pieces", "2KQ", "--max"},
     "--max does not go with --pieces: ask it of each kind with --piece P --max"},
    {{"--table", "--pieces", "2KQ"}, "--table does not go with --pieces: --count counts the set"},
    {{"--pieces", "2KQ"}, "--pieces needs --list or --count"},
    {{"--pieces", "2KQ", "--count", "3"},
     "with --pieces, --count takes no number: the set holds it, not '3'"},
    {{"--list", "3", "--pieces", "2KQ"},
     "with --pieces, --list takes no number: the set holds it, not '3'"},
    {{"--pieces", "2KQ", "--list", "--jobs", "2"},
     "--jobs goes with --count, --table or --total only"},
};

class Refused : public testing::TestWithParam<Refusal> {};

// One line that names what was wrong and points at --help; nothing touched.
TEST_P(Refused, SaysWhatWasWrongAndTouchesNothing) {
  // expectRefused gives the program a full set of dialogue answers and an old output.txt, so a
  // program that dropped into the dialogue instead of refusing would print prompts and write over
  // the file.
  expectRefused(GetParam().arguments,
                "nonattack: " + GetParam().wrong + "; see 'nonattack --help'\n");
}

// With no name generator the cases are numbered by their place in the table, so a row put in the
// middle renames every test after it.
INSTANTIATE_TEST_SUITE_P(CommandLines, Refused, testing::ValuesIn(kRefusals));

}  // namespace
