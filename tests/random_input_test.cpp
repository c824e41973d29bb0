// Both programs fed generated standard input. Whatever the bytes, a run ends
// by itself with status 0, says exactly what a correct reading of those bytes
// asks for, and leaves no file but output.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dialogues.h"
#include "int_reader.h"
#include "model.h"
#include "run_program.h"

namespace {

// Seeded pseudo-random byte strings are fed to each program, and the exit status, both output
// streams, the file and the set of files left behind are compared with a prediction. InputMaker
// builds the input, expectedRun replays the dialogue on it through IntReader and the model, and
// runProgram supplies the real outcome. The prediction is only as good as IntReader, so the last
// test checks that class against stream extraction on the same kind of input. One seed fixes the
// whole sequence of inputs.
constexpr std::uint32_t kDefaultSeed = 20261215;
constexpr int kDefaultRuns = 1500;  // for each program

// `file` stays empty unless mode 1 is chosen and its number is read, yet output.txt itself must
// exist after every run.
struct Expected {
  std::string out;
  std::string err;
  std::string file;
};

// The dialogue as the programs must hold it, with the model for the results.
Expected expectedRun(const Dialogue& dialogue, const std::string& input) {
  IntReader reader(input);
  Expected expected;
  int c = 0;
  int mode = 0;
  // Each prompt is added before its read, so a failed read still leaves it in `out`. Input "2 x"
  // expects both the piece and mode prompts, then the error text.
  expected.out = dialogue.askPiece;
  if (!reader.read(c)) {
    expected.err = dialogue.badNumber();
    return expected;
  }
  expected.out += dialogue.askMode;
  if (!reader.read(mode)) {
    expected.err = dialogue.badNumber();
    return expected;
  }
  if (mode == 1) {
    expected.out += dialogue.askNumber;
    int m = 0;
    if (!reader.read(m)) {
      expected.err = dialogue.badNumber();
      return expected;
    }
    // Neither `c` nor `m` is range-checked here, so the model gets values such as -1 or 2147483647
    // as they were read.
    const model::Arrangements found = model::arrangements(c, dialogue.side, m);
    expected.file = found.file;
    if (!dialogue.countLabel.empty()) {
      expected.out += dialogue.countLabel + std::to_string(found.count);
    }
  } else if (mode == 2) {
    expected.out += dialogue.maximalLabel + std::to_string(model::maximal(c, dialogue.side));
  }
  return expected;
}

// Inputs that are mostly plausible answers, so that every path of the
// dialogue is reached, mixed with everything a person or a script may send.
class InputMaker {
 public:
  explicit InputMaker(std::uint32_t seed) : random_(seed) {}

  std::string make() {
    std::string input = chance(20) ? separator() : "";
    const int answers = below(5);
    for (int k = 0; k < answers; ++k) {
      const int roll = below(100);
      // Rolls 0 to 69 give a plausible answer, 70 to 84 an extreme one and 85 to 99 junk.
      input += roll < 70 ? plausible(k) : roll < 85 ? extreme() : junk();
      input += separator();
    }
    if (chance(20) && !input.empty()) {
      // Cuts at least one byte, since the new length is at most size - 1. The check for empty
      // input matters because `below` needs an argument of 1 or more.
      input.resize(below(static_cast<int>(input.size())));
    }
    return input;
  }

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(int percent) { return below(100) < percent; }
  template <typename T, std::size_t K>
  const T& pick(const T (&items)[K]) {
    return items[below(static_cast<int>(K))];
  }

  std::string plausible(int position) {
    int value = 0;
    if (position == 0) {
      value = below(9) - 1;
    } else if (position == 1) {
      // Repeats are weights: modes 1 and 2 each come up 4 times in 12, and the other four values
      // share the rest.
      constexpr int modes[] = {1, 1, 1, 1, 2, 2, 2, 2, 0, 3, -1, 7};
      value = pick(modes);
    } else {
      value = below(21) - 2;
    }
    std::string text = std::to_string(value);
    if (value >= 0 && chance(15)) {
      text = "+" + text;
    }
    if (chance(10)) {
      // Zeros go after a sign, so -1 may become -001 and remains a number.
      text.insert(text[0] == '+' || text[0] == '-' ? 1 : 0, std::string(below(4) + 1, '0'));
    }
    return text;
  }

  std::string extreme() {
    static const char* const numbers[] = {"2147483647",
                                          "2147483648",
                                          "-2147483648",
                                          "-2147483649",
                                          "4294967296",
                                          "-0",
                                          "+0",
                                          "0000000000000000000000003",
                                          "99999999999999999999999",
                                          "-99999999999999999999999",
                                          "9223372036854775807",
                                          "9223372036854775808"};
    return pick(numbers);
  }

  std::string junk() {
    static const char* const words[] = {"queen", "x",   "kon",      "1.5", "3,4",
                                        "--1",   "+-2", "-",        "+",   "0x10",
                                        "1e3",   "#",   "\xd1\x84", "+ 1", "- 2"};
    if (chance(50)) {
      return pick(words);
    }
    // One to three arbitrary bytes, which may include NUL, white space or digits, so this junk can
    // sometimes be read as a number.
    std::string bytes(below(3) + 1, '\0');
    std::generate(bytes.begin(), bytes.end(), [this] { return static_cast<char>(below(256)); });
    return bytes;
  }

  std::string separator() {
    // The empty separator fuses neighbours: answers 1 and 2 become 12.
    static const char* const separators[] = {" ",    " ",     "\n", "\n", "\t", "\r\n",
                                             "\n\n", "  \n ", "\v", "\f", "\r", ""};
    return pick(separators);
  }

  // Every draw advances this state, so adding, removing or reordering draws changes the later
  // inputs of a given seed.
  std::mt19937 random_;
};

std::string escaped(const std::string& input) {
  static const char hex[] = "0123456789abcdef";
  std::string text;
  for (const char ch : input) {
    // Where char is signed, a byte such as 0xd1 would be negative and index outside `hex`; as
    // unsigned it gives d and 1.
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < 0x7f && ch != '\\' && ch != '"') {
      text += ch;
    } else {
      text += std::string("\\x") + hex[byte >> 4] + hex[byte & 15];
    }
  }
  return '"' + text + '"';
}

// The seed and the number of runs can be chosen from the environment, to
// replay a failure or to go easier on a slow build.
unsigned long fromEnvironment(const char* name, unsigned long fallback) {
  const char* chosen = std::getenv(name);
  // The fallback serves only when the variable is unset; text that does not start with a number
  // gives 0.
  return chosen != nullptr ? std::strtoul(chosen, nullptr, 10) : fallback;
}

std::uint32_t seed() {
  return static_cast<std::uint32_t>(fromEnvironment("NONATTACK_SEED", kDefaultSeed));
}

void feedRandomInput(const char* program, const Dialogue& dialogue) {
  const std::uint32_t chosen = seed();
  const unsigned long runs = fromEnvironment("NONATTACK_RANDOM_RUNS", kDefaultRuns);
  std::cout << dialogue.name << ": " << runs << " inputs from seed " << chosen
            << " (set NONATTACK_SEED and NONATTACK_RANDOM_RUNS to choose others)\n";
  InputMaker maker(chosen);
  int failures = 0;
  // Stops after five failing runs. Replaying run 7 takes the same seed and at least 8 runs,
  // because the earlier inputs must be generated first.
  for (unsigned long run = 0; run < runs && failures < 5; ++run) {
    const std::string input = maker.make();
    const Expected expected = expectedRun(dialogue, input);
    const Outcome outcome = runProgram(program, input);
    const bool right = outcome.exited && outcome.status == 0 && outcome.out == expected.out &&
                       outcome.err == expected.err && outcome.file == expected.file &&
                       outcome.files == std::set<std::string>{"output.txt"};
    if (!right) {
      ++failures;
      // Records the failure even if the only difference is in the set of files, which the
      // expectations below do not compare.
      ADD_FAILURE() << "run " << run << " with input " << escaped(input);
      EXPECT_TRUE(outcome.exited) << "killed or timed out";
      EXPECT_EQ(outcome.status, 0);
      EXPECT_EQ(outcome.out, expected.out);
      EXPECT_EQ(outcome.err, expected.err);
      EXPECT_EQ(outcome.file, expected.file);
    }
  }
}

TEST(RandomInput, Nonattack) {
  feedRandomInput(NONATTACK_PROGRAM, kNonattack);
}

TEST(RandomInput, NonattackMini) {
  feedRandomInput(NONATTACK_MINI_PROGRAM, kNonattackMini);
}

// The reader that the expectations rest on, against the stream it imitates.
TEST(RandomInput, ReaderFollowsStreamExtraction) {
  InputMaker maker(seed());
  for (int run = 0; run < 5000; ++run) {
    const std::string input = maker.make();
    std::istringstream stream(input);
    IntReader reader(input);
    // Reading goes on after a failure: the stream's fail state persists, so the reader must keep
    // refusing too.
    for (int k = 0; k < 4; ++k) {
      int fromStream = 0;
      int fromReader = 0;
      const bool streamRead = static_cast<bool>(stream >> fromStream);
      const bool readerRead = reader.read(fromReader);
      ASSERT_EQ(readerRead, streamRead) << escaped(input) << ", read " << k;
      // Values are compared only after success, since a failed extraction may store 0 or a limit
      // of int.
      if (streamRead) {
        ASSERT_EQ(fromReader, fromStream) << escaped(input) << ", read " << k;
      }
    }
  }
}

}  // namespace
