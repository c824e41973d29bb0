#include "options.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <iostream>
#include <iterator>
#include <numeric>
#include <sstream>
#include <string_view>
#include <vector>

#include "side_core.h"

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
    const std::size_t columns = word.size() - (word.find("\u00d7") == std::string::npos ? 0 : 1);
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

std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// The options, each with the character getopt_long gives for it.
struct Option {
  const char* name;
  int has_arg;
  char key;
};

constexpr Option kScriptOptions[] = {
    {"side", required_argument, 's'},   {"piece", required_argument, 'p'},
    {"list", required_argument, 'l'},   {"count", required_argument, 'c'},
    {"max", no_argument, 'm'},          {"table", no_argument, 't'},
    {"output", required_argument, 'o'}, {"jobs", required_argument, 'j'},
};
constexpr Option kStandAlone[] = {{"help", no_argument, 'h'}, {"version", no_argument, 'v'}};

const char* optionName(char key) {
  const auto* found = std::find_if(std::begin(kScriptOptions), std::end(kScriptOptions),
                                   [key](const Option& option) { return option.key == key; });
  return found != std::end(kScriptOptions) ? found->name : key == 'h' ? "help" : "version";
}

option longOption(const Option& known) {
  return {known.name, known.has_arg, nullptr, known.key};
}

class Reader {
 public:
  Reader(const About& about, int argc, char** argv) : about_(about), argc_(argc), argv_(argv) {
    request_.side = about.side;
  }

  Request read() {
    // NOLINTNEXTLINE(*-pointer-arithmetic): argv is a C array
    const std::vector<std::string> given(argv_ + 1, argv_ + argc_);
    std::vector<option> options;
    std::transform(std::begin(kStandAlone), std::end(kStandAlone), std::back_inserter(options),
                   longOption);
    if (about_.everySide) {
      std::transform(std::begin(kScriptOptions), std::end(kScriptOptions),
                     std::back_inserter(options), longOption);
    }
    options.push_back({nullptr, 0, nullptr, 0});
    opterr = 0;  // this reader says what was wrong
    optind = 0;  // from the first argument, afresh
    int key = 0;
    std::string standAlone;  // --help or --version, as given
    while ((key = getopt_long(argc_, argv_, ":h", options.data(), nullptr)) != -1) {
      // NOLINTNEXTLINE(*-pointer-arithmetic): argv is a C array
      const std::string_view text = argv_[optind - 1];
      const char option = static_cast<char>(key == '?' || key == ':' ? optopt : key);
      if (key == '?' && text.rfind("--", 0) == 0 && option != 0) {
        refuse("--" + std::string(optionName(option)) + " takes no value");
      } else if (key == '?') {
        refuse("unknown option " + quoted(option != 0 ? "-" + std::string(1, option) : text));
      } else if (key == ':') {
        refuse("--" + std::string(optionName(option)) + " needs a value");
      } else if (has(option)) {
        refuse("--" + std::string(optionName(option)) + " is given twice");
      } else {
        seen_ += option;
        if (option != 'h' && option != 'v') {
          take(option, optarg != nullptr ? optarg : "");
        } else if (standAlone.empty()) {
          standAlone = text;
          request_.action = option == 'h' ? Request::Action::Help : Request::Action::Version;
        }
      }
    }
    for (int k = optind; k < argc_; ++k) {
      refuse("unexpected argument " + quoted(argv_[k]));  // NOLINT(*-pointer-arithmetic)
    }
    if (!standAlone.empty() && given.size() > 1) {
      // The argument named is the first after it, or else the first before.
      const auto at = std::find(given.begin(), given.end(), standAlone);
      const auto other = at != given.end() && at + 1 != given.end() ? at + 1 : given.begin();
      refuse("unexpected argument " + quoted(*other));
    }
    if (standAlone.empty()) {
      checkTogether();
    }
    return request_;
  }

 private:
  void refuse(const std::string& wrong) {
    if (request_.wrong.empty()) {
      request_.wrong = wrong;
    }
  }

  void take(char key, std::string_view value) {
    long long number = 0;
    const bool whole = wholeNumber(value, number);
    switch (key) {
      case 's':
        if (whole && number >= 1 && number <= kLargestSide) {
          request_.side = static_cast<int>(number);
        } else {
          refuse("--side takes a whole number from 1 to " + std::to_string(kLargestSide) +
                 ", not " + quoted(value));
        }
        break;
      case 'p':
        request_.piece = pieceCode(value);
        if (request_.piece == 0) {
          refuse("unknown piece " + quoted(value) +
                 ": name a knight, king, queen, bishop, rook or castle, or give its code 1 to 5");
        }
        break;
      case 'l':
      case 'c':
        if (!whole || number < 1) {
          refuse("--" + std::string(optionName(key)) +
                 " takes a whole number of pieces from 1 up, not " + quoted(value));
        }
        request_.pieces = static_cast<int>(std::min<long long>(number, INT_MAX));
        act(key);
        break;
      case 'm':
      case 't': act(key); break;
      case 'o': request_.output = std::string(value); break;
      case 'j':
        if (!whole || number < 1 || number > kMostJobs) {
          refuse("--jobs takes a whole number from 1 to 1024, not " + quoted(value));
        }
        request_.jobs = static_cast<int>(std::min<long long>(number, kMostJobs));
        break;
      default: break;
    }
  }

  // --list, --count, --max or --table: exactly one of them.
  void act(char key) {
    if (action_ != 0) {
      refuse("--" + std::string(optionName(action_)) + " and --" + optionName(key) +
             " do not go together");
    }
    action_ = key;
    constexpr std::pair<char, Request::Action> actions[] = {{'l', Request::Action::List},
                                                            {'c', Request::Action::Count},
                                                            {'m', Request::Action::Max},
                                                            {'t', Request::Action::Table}};
    for (const auto& [which, action] : actions) {
      if (which == key) {
        request_.action = action;
      }
    }
  }

  bool has(char key) const { return seen_.find(key) != std::string::npos; }

  void checkTogether() {
    if (has('p') && action_ == 0) {
      refuse("--piece needs one of --list, --count, --max or --table");
    } else if (action_ != 0 && !has('p')) {
      refuse("--" + std::string(optionName(action_)) + " needs --piece");
    }
    if (has('o') && action_ != 'l') {
      refuse("--output goes with --list only");
    }
    if (has('j') && action_ != 'c' && action_ != 't') {
      refuse("--jobs goes with --count or --table only");
    }
  }

  const About& about_;
  int argc_;
  char** argv_;
  Request request_;
  std::string seen_;
  char action_ = 0;
};

}  // namespace

bool wholeNumber(std::string_view text, long long& value) {
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  value = std::accumulate(text.begin(), text.end(), 0LL, [](long long sum, char c) {
    return std::min(sum * 10 + (c - '0'), kBeyond);
  });
  return true;
}

int pieceCode(std::string_view text) {
  static constexpr std::pair<std::string_view, int> names[] = {
      {"knight", 1}, {"king", 2}, {"queen", 3}, {"bishop", 4}, {"rook", 5}, {"castle", 5},
      {"1", 1},      {"2", 2},    {"3", 3},     {"4", 4},      {"5", 5}};
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [name, code] : names) {
    if (lower == name) {
      return code;
    }
  }
  return 0;
}

Request readCommandLine(const About& about, int argc, char** argv) {
  return Reader(about, argc, argv).read();
}

std::string helpText(const About& about) {
  const std::string program = about.program;
  const std::string where = "a board of " + board(about.side) + " squares" +
                            (about.everySide ? ", or of N"
                                               "\u00d7"
                                               "N with --side N,"
                                             : "");
  std::string text =
      "Usage: " + program + " [--help | --version]\n" +
      (about.everySide ? "       " + program + " [--side N]\n       " + program +
                             " [--side N] --piece P (--list K [--output FILE] | --max)\n       " +
                             program + " [--side N] --piece P (--count K | --table) [--jobs N]\n"
                       : "") +
      "\n" +
      wrapped("Places chess pieces of one kind on " + where +
              " so that no two attack each other. Run without " +
              (about.everySide ? "--piece" : "arguments") + ", it " + about.asks +
              " on standard input for the piece (1 knight, 2 king, 3 queen, 4 bishop, "
              "5 castle), the mode (1 all arrangements, 2 maximal number of figures) and, "
              "in mode 1, the number of pieces. Mode 1 writes every arrangement to "
              "output.txt in the working folder" +
              about.lists + "; mode 2 prints the largest number of pieces that fit.") +
      "\nOptions:\n";
  if (!about.everySide) {
    return text +
           "  -h, --help  show this help and exit\n"
           "  --version   show the version and the board side and exit\n\n"
           "The manual page tells the rest: man " +
           program + "\n";
  }
  return text + "  --side N       a board of N\u00d7N squares, N from 1 to 16 (" +
         board(about.side) +
         " unless given)\n"
         "  --piece P      knight, king, queen, bishop, rook or castle, or a code 1 to 5;\n"
         "                 with it, one of the four below\n"
         "  --list K       write every arrangement of K pieces to output.txt and print\n"
         "                 how many there are\n"
         "  --output FILE  with --list: write them to FILE instead of output.txt\n"
         "  --count K      print how many arrangements of K pieces there are, writing\n"
         "                 no file\n"
         "  --max          print the largest number of pieces that fit\n"
         "  --table        print \"K count\" for every K from 1 to the largest number\n"
         "  --jobs N       with --count or --table: count on N threads, 1 to 1024\n"
         "                 (one per core unless given)\n"
         "  -h, --help     show this help and exit\n"
         "  --version      show the version and the board sides and exit\n\n"
         "Exit status: 0 on success, 1 when the arrangement file cannot be written,\n"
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
         " --side 6 --piece queen --list 6 --output queens.txt\n\n"
         "The manual page tells the rest: man " +
         program + "\n";
}

std::string versionText(const About& about) {
  return std::string(about.program) + " " + NONATTACK_VERSION + " (" + board(about.side) +
         " board" +
         (about.everySide ? "; --side chooses from " + board(1) + " to " + board(kLargestSide)
                          : "") +
         ")\n";
}

int answerCommandLine(const About& about, const Request& request) {
  if (!request.wrong.empty()) {
    std::cerr << about.program << ": " << request.wrong << "; see '" << about.program
              << " --help'\n";
    return 2;
  }
  if (request.action == Request::Action::Help) {
    std::cout << helpText(about);
    return 0;
  }
  if (request.action == Request::Action::Version) {
    std::cout << versionText(about);
    return 0;
  }
  return -1;
}
