/*
 * Turns a command line into a Request and words the help, version and error texts. readRequest
 * builds a Reader, whose read() lets readCommandLine call take() for the options met; take()
 * stores values in request_ and act() records the one action asked for. Once the line is through,
 * together() or togetherWithSet() judges the combination. A complaint travels as text in
 * Request::wrong, which answerRequest looks at before the action. optionsOf is the one table
 * behind both the reading and the help, so the two name the same options.
 */
#include "options.h"

#include <algorithm>
#include <climits>
#include <iostream>
#include <numeric>
#include <sstream>
#include <vector>

#include "board_range.h"
#include "command_line.h"
#include "console.h"
#include "pieces.h"

namespace {

constexpr int kMostJobs = 1024;

std::string board(int side) {
  return std::to_string(side) + "\u00d7" + std::to_string(side);
}

// The paragraph's words in lines of at most `width` columns (the board's
// sign "×" takes two bytes but one column).
std::string wrapped(const std::string& paragraph, std::size_t width = 76) {
  std::istringstream words(paragraph);
  std::string text;
  std::string word;
  std::size_t column = 0;
  while (words >> word) {
    // The sign is looked for once, so this holds for words with at most one: 8×8 has 4 bytes and 3
    // columns.
    const std::size_t columns = word.size() - (word.find("\u00d7") == std::string::npos ? 0 : 1);
    // The 1 is the space before the word. A word wider than the width still gets written, on a
    // line of its own, since an empty line takes any word.
    if (column > 0 && column + 1 + columns > width) {
      text += '\n';
      column = 0;
    } else if (column > 0) {
      text += ' ';
      ++column;
    }
    text += word;
    column += columns;
  }
  return text + '\n';
}

// The options of a program, as the help lists them.
std::vector<OptionRule> optionsOf(const About& about) {
  const OptionRule help = {"help", kHelpKey, Takes::Nothing, "-h, --help",
                           "show this help and exit"};
  if (!about.everySide) {
    return {help,
            {"version", kVersionKey, Takes::Nothing, "--version",
             "show the version and the board side and exit"}};
  }
  return {
      {"side", 's', Takes::Value, "--side N",
       "a board of N\u00d7N squares, N from " + std::to_string(kSmallestSide) + " to " +
           std::to_string(kLargestSide) + " (" + board(about.side) + " unless given)"},
      {"board", 'b', Takes::Value, "--board RxC",
       "a board of R rows and C columns, each from " + std::to_string(kSmallestSide) + " to " +
           std::to_string(kLargestSide) + ", as 6x9"},
      {"piece", 'p', Takes::Value, "--piece P",
       pieceNames() + ", or a code " + pieceCodes() + ";\nwith it, one of the four below"},
      {"pieces", 'P', Takes::Value, "--pieces SET",
       "pieces of several kinds, as 2K2Q2B1N: each kind's number\n"
       "(1 may be left out) and its letter, K king, Q queen,\n"
       "B bishop, R rook, N knight; with it, --list or --count,\n"
       "which then take no number"},
      {"list", 'l', Takes::Value, "--list K",
       "write every arrangement of K pieces to output.txt and print\nhow many there are"},
      {"output", 'o', Takes::Value, "--output FILE",
       "with --list: write them to FILE instead of output.txt"},
      {"count", 'c', Takes::Value, "--count K",
       "print how many arrangements of K pieces there are, writing\nno file"},
      {"max", 'm', Takes::Nothing, "--max", "print the largest number of pieces that fit"},
      {"table", 't', Takes::Nothing, "--table",
       "print \"K count\" for every K from 1 to the largest number"},
      {"total", 'T', Takes::Nothing, "--total",
       "print how many arrangements there are of any number of\npieces, the empty board's one "
       "among them"},
      {"unique", 'u', Takes::Nothing, "--unique",
       "with --count, --table or --list: the essentially different\n"
       "arrangements too, one of each class that turning or mirroring\n"
       "the board makes; --list writes only those"},
      {"jobs", 'j', Takes::Value, "--jobs N",
       "with --count, --table or --total: count on N threads, 1 to " + std::to_string(kMostJobs) +
           "\n(one per core unless given, and no more than the cores)"},
      {"part", 'q', Takes::Value, "--part I/P",
       "with --count, --table or --total: count part I of P alone,\nI from 1 to P and P to " +
           std::to_string(kMostParts) + ", and print it as a line for --sum"},
      {"sum", 'S', Takes::Nothing, "--sum FILE...",
       "add up the lines of the parts in the files (- for standard\ninput) and print the whole "
       "count"},
      help,
      {"version", kVersionKey, Takes::Nothing, "--version",
       "show the version and the board sides and exit"},
  };
}

// Reads one command line, once: seen_ and action_ fill up during read(), so each line needs a
// Reader of its own. It keeps argv as a pointer, which must stay valid until read() returns.
class Reader {
 public:
  Reader(const About& about, int argc, char** argv)
      : options_(optionsOf(about)),
        argc_(argc),
        argv_(argv),
        setGiven_(about.everySide && setGiven(argc, argv)) {
    // A set of pieces holds their number, so that --list and --count
    // take none after it, wherever it stands on the line.
    if (setGiven_) {
      // Must happen before read(), as the rules decide whether --list and --count take a value: in
      // --count --pieces 2K the word --pieces must not be taken for the count.
      for (OptionRule& rule : options_) {
        if (rule.key == 'l' || rule.key == 'c') {
          rule.takes = Takes::Nothing;
        }
      }
    }
    request_.rows = about.side;
    request_.columns = about.side;
  }

  Request read() {
    const CommandLine line =
        readCommandLine(argc_, argv_, options_, [this](char key, const char* value) {
          // The key is noted before take() runs, so has() inside take() knows the present option
          // and the earlier ones: that is how --side and --board find each other in either order.
          // An absent value becomes an empty text, since a string_view cannot be made from a null
          // pointer.
          seen_ += key;
          return take(key, value != nullptr ? value : "");
        });
    // Help and version return before wrong is filled in, so answerRequest finds it empty and gives
    // the answer.
    if (line.answer != 0) {
      request_.action = line.answer == kHelpKey ? Request::Action::Help : Request::Action::Version;
      return request_;
    }
    request_.wrong = line.wrong;
    // --sum stands alone. seen_ is exactly S only when it was given once and nothing else was, so
    // --sum --jobs 4 gives Sj and is refused. The early return keeps the files from being taken
    // for unexpected arguments below.
    if (request_.wrong.empty() && has('S')) {
      request_.files = line.arguments;
      request_.wrong = seen_ != "S" ? "--sum takes nothing but the files of the parts"
                       : line.arguments.empty()
                           ? "--sum needs the files of the parts, or - for standard input"
                           : "";
      return request_;
    }
    // Asked ahead of the arguments, so that --pieces 2K --piece queen --count 8 is told of the
    // clash of the two options and not of the stray 8.
    if (request_.wrong.empty() && has('P') && has('p')) {
      request_.wrong = togetherWithSet();
    }
    long long number = 0;
    // After --pieces, --count has no value, so the 4 of --pieces 2K --count 4 lands among the
    // arguments. It gets a message that says why, while a word that is no number falls to the
    // plain one below.
    if (request_.wrong.empty() && !line.arguments.empty() && has('P') && action_ != 0 &&
        wholeNumber(line.arguments.front(), number)) {
      request_.wrong = "with --pieces, " + nameOf(action_) +
                       " takes no number: the set holds it, not " + quoted(line.arguments.front());
    } else if (request_.wrong.empty() && !line.arguments.empty()) {
      request_.wrong = "unexpected argument " + quoted(line.arguments.front());
    }
    if (request_.wrong.empty()) {
      request_.wrong = together();
    }
    return request_;
  }

 private:
  // The key must be that of an entry in options_, as the one found is read at once. Values of
  // action_ other than 0 are such keys.
  std::string nameOf(char key) const {
    const auto found = std::find_if(options_.begin(), options_.end(),
                                    [key](const OptionRule& rule) { return rule.key == key; });
    return "--" + std::string(found->name);
  }

  // Returns an empty text when the option is fine, else the complaint. The number is read up front
  // for every key; where the value is none, number stays 0 and whole is false, which the cases
  // that need a number turn down.
  std::string take(char key, std::string_view value) {
    long long number = 0;
    const bool whole = wholeNumber(value, number);
    switch (key) {
      case 's':
        if (!whole || number < kSmallestSide || number > kLargestSide) {
          return "--side takes a whole number from " + std::to_string(kSmallestSide) + " to " +
                 std::to_string(kLargestSide) + ", not " + quoted(value);
        }
        request_.rows = static_cast<int>(number);
        request_.columns = request_.rows;
        return has('b') ? "--side and --board do not go together" : "";
      case 'b': return takeBoard(value);
      case 'p': return takePiece(value, request_.piece);
      case 'P': {
        std::string wrong;
        request_.set = readPieceSet(value, wrong);
        return wrong.empty() ? "" : "--pieces: " + wrong;
      }
      case 'l':
      case 'c':
        if (setGiven_) {
          return act(key);
        }
        // Cut to INT_MAX before the cast, as wholeNumber can give up to kBeyond: 5000000000 pieces
        // stand as 2147483647.
        request_.pieces = static_cast<int>(std::min<long long>(number, INT_MAX));
        if (!whole || number < 1) {
          return nameOf(key) + " takes a whole number of pieces from 1 up, not " + quoted(value);
        }
        return act(key);
      case 'o':
        request_.output = std::string(value);
        return value.empty() ? "--output takes the name of a file, or - for standard output, not ''"
                             : "";
      case 'u': request_.unique = true; return "";
      case 'q': return takePart(value);
      case 'S': request_.action = Request::Action::Sum; return "";
      case 'j':
        // Cut down only to keep the cast in range; 5000 is still refused, because the test looks
        // at number and not at jobs.
        request_.jobs = static_cast<int>(std::min<long long>(number, kMostJobs));
        if (!whole || number < 1 || number > kMostJobs) {
          return "--jobs takes a whole number from 1 to " + std::to_string(kMostJobs) + ", not " +
                 quoted(value);
        }
        return "";
      default: return act(key);  // --max, --table, --total
    }
  }

  // "I/P": part I of P.
  std::string takePart(std::string_view value) {
    // 3/64 splits into 3 and 64. In 3/64/2 the second half is 64/2, which wholeNumber refuses, and
    // a part of 0 or above the parts fails as well. The casts below rely on these tests: both
    // numbers are then between 1 and kMostParts.
    const std::size_t by = value.find('/');
    long long part = 0;
    long long parts = 0;
    if (by == std::string_view::npos || !wholeNumber(value.substr(0, by), part) ||
        !wholeNumber(value.substr(by + 1), parts) || part < 1 || part > parts ||
        parts > kMostParts) {
      return "--part takes a part and the parts in all, as 3/64, the part from 1 to the parts "
             "and those at most " +
             std::to_string(kMostParts) + ", not " + quoted(value);
    }
    request_.part = static_cast<std::uint64_t>(part);
    request_.parts = static_cast<std::uint64_t>(parts);
    return "";
  }

  // "RxC": R rows and C columns.
  std::string takeBoard(std::string_view value) {
    // 6x9 gives 6 rows and 9 columns, in that order. Both numbers must pass before either is
    // stored, so a refused board leaves request_ as it was.
    const std::size_t by = value.find('x');
    long long rows = 0;
    long long columns = 0;
    if (by == std::string_view::npos || !wholeNumber(value.substr(0, by), rows) ||
        !wholeNumber(value.substr(by + 1), columns) || rows < kSmallestSide ||
        rows > kLargestSide || columns < kSmallestSide || columns > kLargestSide) {
      return "--board takes rows and columns, each a whole number from " +
             std::to_string(kSmallestSide) + " to " + std::to_string(kLargestSide) +
             ", as 6x9, not " + quoted(value);
    }
    request_.rows = static_cast<int>(rows);
    request_.columns = static_cast<int>(columns);
    return has('s') ? "--side and --board do not go together" : "";
  }

  // --list, --count, --max or --table: exactly one of them.
  std::string act(char key) {
    // A second action is refused even if it is the same one again, so action_ and request_.action
    // keep what came first.
    if (action_ != 0) {
      return nameOf(action_) + " and " + nameOf(key) + " do not go together";
    }
    action_ = key;
    constexpr std::pair<char, Request::Action> actions[] = {{'l', Request::Action::List},
                                                            {'c', Request::Action::Count},
                                                            {'m', Request::Action::Max},
                                                            {'t', Request::Action::Table},
                                                            {'T', Request::Action::Total}};
    for (const auto& [which, action] : actions) {
      if (which == key) {
        request_.action = action;
      }
    }
    return "";
  }

  bool has(char key) const { return seen_.find(key) != std::string::npos; }

  // Whether --pieces is among the options, before any "--" that ends them.
  static bool setGiven(int argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
      const std::string_view argument = argv[k];  // NOLINT(*-pointer-arithmetic)
      if (argument == "--") {
        return false;
      }
      if (argument == "--pieces" || argument.substr(0, 9) == "--pieces=") {
        return true;
      }
    }
    return false;
  }

  // What the options given say together.
  std::string together() const {
    if (has('P')) {
      return togetherWithSet();
    }
    if (has('p') && action_ == 0) {
      return "--piece needs one of --list, --count, --max, --table or --total";
    }
    if (action_ != 0 && !has('p')) {
      return nameOf(action_) + " needs --piece";
    }
    if (has('o') && action_ != 'l') {
      return "--output goes with --list only";
    }
    if (has('j') && action_ != 'c' && action_ != 't' && action_ != 'T') {
      return "--jobs goes with --count, --table or --total only";
    }
    if (has('q') && action_ != 'c' && action_ != 't' && action_ != 'T') {
      return "--part goes with --count, --table or --total only";
    }
    if (has('u') && action_ != 'c' && action_ != 't' && action_ != 'l') {
      return "--unique goes with --count, --table or --list only";
    }
    return "";
  }

  // The same for a set of pieces of several kinds.
  std::string togetherWithSet() const {
    if (has('p')) {
      return "--pieces and --piece do not go together: the set names every kind";
    }
    if (action_ == 'm') {
      return "--max does not go with --pieces: ask it of each kind with --piece P --max";
    }
    if (action_ == 't' || action_ == 'T') {
      return nameOf(action_) + " does not go with --pieces: --count counts the set";
    }
    if (action_ == 0) {
      return "--pieces needs --list or --count";
    }
    if (has('o') && action_ != 'l') {
      return "--output goes with --list only";
    }
    if (has('j') && action_ != 'c') {
      return "--jobs goes with --count, --table or --total only";
    }
    if (has('q') && action_ != 'c') {
      return "--part goes with --count, --table or --total only";
    }
    return "";
  }

  std::vector<OptionRule> options_;
  int argc_;
  char** argv_;
  Request request_;
  std::string seen_;
  // Key of the one action, 0 while there is none; --sum sets request_.action but not this.
  char action_ = 0;
  bool setGiven_;  // whether --pieces is on the line
};

}  // namespace

bool wholeNumber(std::string_view text, long long& value) {
  // An empty text is refused by itself, since all_of holds for no characters at all. Signs, spaces
  // and points are refused too, and value is then left alone.
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  // The sum never goes above kBeyond, so the next step reaches at most 10^16 + 9, far within a
  // long long. Once there it stays: any further digit gives at least 10^16, which is cut again.
  // Leading zeros change nothing: 007 is 7.
  value = std::accumulate(text.begin(), text.end(), 0LL, [](long long sum, char c) {
    return std::min(sum * 10 + (c - '0'), kBeyond);
  });
  return true;
}

Request readRequest(const About& about, int argc, char** argv) {
  return Reader(about, argc, argv).read();
}

// The paragraph is filled in with the board, the pieces and the phrases of About and only then
// broken into lines by wrapped(), as its length varies with them; the usage and the examples hold
// their own line breaks.
std::string helpText(const About& about) {
  const std::string program = about.program;
  const std::string where = "a board of " + board(about.side) + " squares" +
                            (about.everySide ? ", or of N"
                                               "\u00d7"
                                               "N with --side N, or of R rows and C columns with "
                                               "--board RxC,"
                                             : "");
  std::string menu;
  for (const PieceFacts& piece : kPieces) {
    menu += (menu.empty() ? "" : ", ") + std::to_string(piece.code) + " " + piece.name;
  }
  std::string text =
      "Usage: " + program + " [--help | --version]\n" +
      (about.everySide
           ? "       " + program + " [BOARD]\n       " + program +
                 " [BOARD] --piece P (--list K [--output FILE] [--unique] | --max)\n"
                 "       " +
                 program + " [BOARD] --piece P (--count K | --table | --total) [--unique]\n" +
                 "                 [--jobs N] [--part I/P]\n" + "       " + program +
                 " [BOARD] --pieces SET (--list [--output FILE] | --count [--jobs N]\n"
                 "                 [--part I/P]) [--unique]\n" +
                 "       " + program + " --sum FILE...\n" +
                 "       (BOARD: --side N or --board RxC)\n"
           : "") +
      "\n" +
      wrapped("Places chess pieces of one kind on " + where +
              " so that no two attack each other. Run without " +
              (about.everySide ? "--piece or --pieces" : "arguments") + ", it " + about.asks +
              " on standard input for the piece (" + menu +
              "), the mode (1 all arrangements, 2 maximal number of figures) and, "
              "in mode 1, the number of pieces. Mode 1 writes every arrangement to "
              "output.txt in the working folder" +
              about.lists + "; mode 2 prints the largest number of pieces that fit." +
              (about.everySide
                   ? " With --pieces it places pieces of several kinds together, "
                     "none attacking another of its kind or not. Counts "
                     "are held in 128 bits; those of castles and bishops past " +
                         board(kLargestCoreSide) +
                         " and their classes, the totals and the sums of parts are exact "
                         "at any size."
                   : "")) +
      "\nOptions:\n" + optionLines(optionsOf(about));
  if (!about.everySide) {
    return text + "\nThe manual page tells the rest: man " + program + "\n";
  }
  // These examples name their board, or take it from the parts' lines, so their results hold
  // whatever about.side is.
  return text +
         "\n"
         "Exit status: 0 on success, 1 when the arrangement file cannot be written or\n"
         "a count is refused (for its memory or stack, or parts that do not add up),\n"
         "2 for a wrong command line.\n\n"
         "Examples:\n"
         "  " +
         program +
         " --side 8                           the dialogue on the chessboard\n"
         "  " +
         program +
         " --side 8 --piece queen --count 8   prints 92\n"
         "  " +
         program +
         " --side 8 --piece knight --max      prints 32\n"
         "  " +
         program +
         " --side 8 --piece king --table      9 kings: 229095676 ways\n"
         "  " +
         program +
         " --side 8 --piece queen --count 8 --unique   prints 92 12\n"
         "  " +
         program +
         " --side 6 --piece queen --list 6 --output queens.txt\n"
         "  " +
         program +
         " --board 6x9 --piece queen --count 6   prints 2292, for 6 rows of 9\n"
         "  " +
         program +
         " --side 7 --pieces 2K2Q2B1N --count   prints 3063828: 2 kings, 2 queens,\n"
         "                               2 bishops and a knight, none attacked\n"
         "  " +
         program +
         " --side 32 --piece rook --count 32   prints 32!, of 36 digits\n"
         "  " +
         program +
         " --side 20 --piece queen --count 20 --part 3/64   part 3 of 64\n"
         "  " +
         program +
         " --sum parts.txt                     adds the parts up\n\n"
         "The manual page tells the rest: man " +
         program + "\n";
}

std::string versionText(const About& about) {
  return std::string(about.program) + " " + NONATTACK_VERSION + " (" + board(about.side) +
         " board" +
         (about.everySide ? "; --side or --board chooses from " + board(kSmallestSide) + " to " +
                                board(kLargestSide)
                          : "") +
         ")\n";
}

// wrong is tested first, because a refused line may already have set an action. -1 cannot be
// mistaken for an exit status, those being 0, 1 and 2.
int answerRequest(const About& about, const Request& request) {
  if (!request.wrong.empty()) {
    return refuseCommandLine(about.program, request.wrong);
  }
  if (request.action == Request::Action::Help) {
    return printText(about.program, helpText(about));
  }
  if (request.action == Request::Action::Version) {
    return printText(about.program, versionText(about));
  }
  return -1;
}
