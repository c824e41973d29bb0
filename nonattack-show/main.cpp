#include <getopt.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "arrangement_file.h"
#include "diagrams.h"
#include "options.h"
#include "picks.h"
#include "svg.h"
#include "symmetry.h"

namespace {

const char* const program = "nonattack-show";

enum class Format { Diagrams, Squares, Fen, Count };

struct Options {
  std::string file = "output.txt";
  int piece = 0;
  Format format = Format::Diagrams;
  Picks picks;
  bool unique = false;
  std::string svg;
  int columns = 0;
  std::string colour = "auto";
};

const char* const kUsage =
    "Usage: nonattack-show [OPTIONS] [FILE]\n"
    "\n"
    "Shows the arrangements of an arrangement file, as nonattack writes them\n"
    "(output.txt unless FILE is given; - for standard input), as chess\n"
    "diagrams: on a terminal with light and dark squares and a glyph per piece,\n"
    "otherwise in plain text, '.' for a square and a letter for a piece.\n"
    "\n"
    "Options:\n"
    "  --piece P       the piece the file holds: knight, king, queen, bishop, rook\n"
    "                  or castle, or a code 1 to 5 (a neutral mark without it)\n"
    "  --format F      diagrams (the default); squares, a line of squares such as\n"
    "                  \"a8 e7 h6\" for each arrangement; fen, the piece placement of\n"
    "                  FEN for each (8x8 only, with --piece); or count, the number\n"
    "                  of arrangements (and of classes, with --unique)\n"
    "  --pick LIST     only the arrangements numbered so: 3, 1-12, 40-, or several\n"
    "                  joined by commas\n"
    "  --unique        one arrangement of each class that turning or mirroring the\n"
    "                  board makes of them, with the size of its class\n"
    "  --svg FILE      draw the diagrams into one SVG picture, FILE, instead\n"
    "  --columns K     diagrams in a row of the picture, or of the text\n"
    "  --color[=WHEN]  colour: auto (on a terminal, unless NO_COLOR is set),\n"
    "                  always or never\n"
    "  -h, --help      show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when the file cannot be read or is not an\n"
    "arrangement file, or the picture cannot be written, 2 for a wrong command\n"
    "line.\n"
    "\n"
    "Examples:\n"
    "  nonattack --side 8 --piece queen --list 8 && nonattack-show --piece queen --unique\n"
    "  nonattack-show --pick 1-6 --piece queen --svg queens.svg\n"
    "  nonattack-show --format fen --piece queen --pick 1\n"
    "\n"
    "The manual page tells the rest: man nonattack-show\n";

// Reads the command line; on a mistake, says so and returns the status.
std::optional<int> readOptions(int argc, char** argv, Options& options) {
  const option known[] = {
      {"piece", required_argument, nullptr, 'p'}, {"format", required_argument, nullptr, 'f'},
      {"pick", required_argument, nullptr, 'k'},  {"unique", no_argument, nullptr, 'u'},
      {"svg", required_argument, nullptr, 's'},   {"columns", required_argument, nullptr, 'c'},
      {"color", optional_argument, nullptr, 'o'}, {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'v'},     {nullptr, 0, nullptr, 0}};
  const auto nameOf = [&](int key) {
    const auto* found = std::find_if(std::begin(known), std::end(known), [&](const option& each) {
      return each.val == key && each.name != nullptr;
    });
    return found != std::end(known) ? std::string("--") + found->name
                                    : std::string("-") + static_cast<char>(key);
  };
  std::string wrong;
  std::string seen;
  const auto refuse = [&](const std::string& what) {
    if (wrong.empty()) {
      wrong = what;
    }
  };
  opterr = 0;
  int key = 0;
  while ((key = getopt_long(argc, argv, ":h", known, nullptr)) != -1) {
    // NOLINTNEXTLINE(*-pointer-arithmetic): argv is a C array
    const std::string text = argv[optind - 1];
    const std::string value = optarg != nullptr ? optarg : "";
    if (key == '?') {
      refuse(optopt != 0 && text.rfind("--", 0) == 0 ? nameOf(optopt) + " takes no value"
                                                     : "unknown option '" + text + "'");
      continue;
    }
    if (key == ':') {
      refuse(nameOf(optopt) + " needs a value");
      continue;
    }
    if (seen.find(static_cast<char>(key)) != std::string::npos) {
      refuse(nameOf(key) + " is given twice");
      continue;
    }
    seen += static_cast<char>(key);
    switch (key) {
      case 'p':
        options.piece = pieceCode(value);
        if (options.piece == 0) {
          refuse("unknown piece '" + value +
                 "': name a knight, king, queen, bishop, rook or castle, or give its code 1 to 5");
        }
        break;
      case 'f': {
        const std::pair<const char*, Format> formats[] = {{"diagrams", Format::Diagrams},
                                                          {"squares", Format::Squares},
                                                          {"fen", Format::Fen},
                                                          {"count", Format::Count}};
        const auto* found = std::find_if(std::begin(formats), std::end(formats),
                                         [&](const auto& format) { return value == format.first; });
        if (found == std::end(formats)) {
          refuse("--format takes diagrams, squares, fen or count, not '" + value + "'");
        } else {
          options.format = found->second;
        }
        break;
      }
      case 'k':
        if (const std::optional<Picks> picks = Picks::read(value)) {
          options.picks = *picks;
        } else {
          refuse(
              "--pick takes numbers from 1 and ranges such as 1-12 or 40-, joined by commas, "
              "not '" +
              value + "'");
        }
        break;
      case 'u': options.unique = true; break;
      case 's':
        options.svg = value;
        if (value.empty()) {
          refuse("--svg needs the name of a file");
        }
        break;
      case 'c':
        if (value.empty() || value.size() > 4 ||
            value.find_first_not_of("0123456789") != std::string::npos || std::stoi(value) < 1 ||
            std::stoi(value) > 1000) {
          refuse("--columns takes a whole number from 1 to 1000, not '" + value + "'");
        } else {
          options.columns = std::stoi(value);
        }
        break;
      case 'o':
        options.colour = optarg != nullptr ? value : "always";
        if (options.colour != "auto" && options.colour != "always" && options.colour != "never") {
          refuse("--color takes auto, always or never, not '" + value + "'");
        }
        break;
      default: break;
    }
  }
  if (optind + 1 < argc) {
    // NOLINTNEXTLINE(*-pointer-arithmetic): argv is a C array
    refuse("unexpected argument '" + std::string(argv[optind + 1]) + "': one file at most");
  } else if (optind < argc) {
    options.file = argv[optind];  // NOLINT(*-pointer-arithmetic): argv is a C array
  }
  const bool standAlone = seen.find_first_of("hv") != std::string::npos;
  if (standAlone && argc > 2) {
    refuse("--help and --version stand alone");
  } else if (!options.svg.empty() && options.format != Format::Diagrams) {
    refuse("--svg draws diagrams: it does not go with --format");
  } else if (options.format == Format::Fen && options.piece == 0) {
    refuse("--format fen needs --piece: FEN names the piece");
  }
  if (!wrong.empty()) {
    std::cerr << program << ": " << wrong << "; see '" << program << " --help'\n";
    return 2;
  }
  if (seen.find('h') != std::string::npos) {
    std::cout << kUsage;
    return 0;
  }
  if (seen.find('v') != std::string::npos) {
    std::cout << program << " " << NONATTACK_VERSION << "\n";
    return 0;
  }
  return std::nullopt;
}

int terminalWidth() {
  winsize size{};
  // NOLINTNEXTLINE(*-vararg): the terminal's size comes from ioctl
  if (isatty(STDOUT_FILENO) == 1 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
      size.ws_col > 0) {
    return size.ws_col;
  }
  const char* columns = std::getenv("COLUMNS");
  const long width = columns != nullptr ? std::strtol(columns, nullptr, 10) : 0;
  return width > 0 && width < 100'000 ? static_cast<int>(width) : 80;
}

bool colourWanted(const std::string& colour) {
  if (colour != "auto") {
    return colour == "always";
  }
  const char* noColour = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  return isatty(STDOUT_FILENO) == 1 && (noColour == nullptr || *noColour == '\0') &&
         term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

std::string squaresOf(const Arrangement& arrangement) {
  std::string line;
  for (int row = 0; row < arrangement.side; ++row) {
    for (int column = 0; column < arrangement.side; ++column) {
      if (arrangement.has(row, column)) {
        line += (line.empty() ? "" : " ") + squareName(row, column, arrangement.side);
      }
    }
  }
  return line;
}

// The piece placement of FEN: ranks from the 8th down, a letter for each
// piece, a digit for each run of empty squares.
std::string fenOf(const Arrangement& arrangement, int piece) {
  std::string fen;
  for (int row = 0; row < arrangement.side; ++row) {
    int empty = 0;
    for (int column = 0; column < arrangement.side; ++column) {
      if (arrangement.has(row, column)) {
        fen += (empty > 0 ? std::to_string(empty) : "") + pieceLetter(piece);
        empty = 0;
      } else {
        ++empty;
      }
    }
    fen += (empty > 0 ? std::to_string(empty) : "") + (row + 1 < arrangement.side ? "/" : "");
  }
  return fen;
}

std::string counted(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Where the arrangements picked go, in the order they are given.
class Shown {
 public:
  Shown(const Options& options, std::ostream& out)
      : options_(options),
        out_(out),
        diagrams_(out, look(options)),
        svg_(options.piece, options.columns) {}

  // False where the side does not suit the format, or the picture would
  // be too large; `error` says why.
  bool add(const Arrangement& arrangement, long long classSize, std::string& error) {
    ++count_;
    const std::string title = "#" + std::to_string(arrangement.number) +
                              (classSize > 0 ? ", class of " + std::to_string(classSize) : "");
    if (options_.format == Format::Fen && arrangement.side != 8) {
      error = "FEN describes the 8x8 board only, and " + options_.file + " holds boards of " +
              std::to_string(arrangement.side) + "x" + std::to_string(arrangement.side);
      return false;
    }
    if (!options_.svg.empty()) {
      if (!svg_.add(arrangement, title)) {
        error = "a picture holds " + std::to_string(SvgPicture::kMostDiagrams) +
                " diagrams at most; choose fewer with --pick or --unique";
        return false;
      }
    } else if (options_.format == Format::Diagrams) {
      diagrams_.add(arrangement, title);
    } else if (options_.format == Format::Squares) {
      out_ << squaresOf(arrangement) << '\n';
    } else if (options_.format == Format::Fen) {
      out_ << fenOf(arrangement, options_.piece) << '\n';
    }
    return true;
  }

  // Writes what is held; false, with `error`, where the picture cannot be.
  bool finish(std::string& error) {
    diagrams_.finish();
    return options_.svg.empty() || count_ == 0 || svg_.write(options_.svg, error);
  }

  long long count() const { return count_; }

 private:
  static Look look(const Options& options) {
    Look look;
    look.piece = options.piece;
    look.colour = colourWanted(options.colour);
    look.width = terminalWidth();
    look.columns = options.columns;
    return look;
  }

  const Options& options_;
  std::ostream& out_;
  DiagramRows diagrams_;
  SvgPicture svg_;
  long long count_ = 0;
};

struct Class {
  Arrangement first;
  long long size = 0;
};

int failed(const std::string& why) {
  std::cout.flush();
  std::cerr << program << ": " << why << '\n';
  return 1;
}

int show(const Options& options) {
  std::ifstream file;
  std::istream* in = &std::cin;
  std::string name = options.file;
  if (options.file == "-") {
    name = "standard input";
  } else {
    errno = 0;
    file.open(options.file, std::ios::binary);
    if (!file) {
      return failed("cannot read " + options.file + ": " + std::strerror(errno != 0 ? errno : EIO));
    }
    in = &file;
  }
  ArrangementReader reader(*in, name);
  Shown shown(options, std::cout);
  std::unordered_map<CellSet, Class, CellSetHash> classes;
  long long picked = 0;
  std::string error;
  // The stream reports a failed read (a folder, a disk error) by throwing;
  // errno still holds the reason then.
  try {
    for (Arrangement arrangement; reader.next(arrangement);) {
      if (options.picks.has(arrangement.number)) {
        ++picked;
        if (options.unique) {
          Class& seen = classes[classKey(arrangement)];
          if (seen.size++ == 0) {
            seen.first = arrangement;
          }
        } else if (!shown.add(arrangement, 0, error)) {
          return failed(error);
        }
      }
      if (options.picks.doneAfter(arrangement.number)) {
        break;
      }
    }
  } catch (const std::ios_base::failure&) {
    return failed("cannot read " + name + ": " + std::strerror(errno != 0 ? errno : EIO));
  }
  if (!reader.error().empty()) {
    return failed(reader.error());
  }
  if (options.unique) {
    std::vector<const Class*> firsts;
    firsts.reserve(classes.size());
    for (const auto& [key, each] : classes) {
      firsts.push_back(&each);
    }
    std::sort(firsts.begin(), firsts.end(),
              [](const Class* a, const Class* b) { return a->first.number < b->first.number; });
    if (std::find_if(firsts.begin(), firsts.end(), [&](const Class* each) {
          return !shown.add(each->first, each->size, error);
        }) != firsts.end()) {
      return failed(error);
    }
  }
  if (!shown.finish(error)) {
    return failed(error);
  }
  const long long arrangements = options.unique ? picked : shown.count();
  if (options.format == Format::Count) {
    std::cout << arrangements
              << (options.unique ? " " + std::to_string(classes.size()) : std::string()) << '\n';
  } else if (options.format == Format::Diagrams) {
    if (reader.side() == 0) {
      std::cout << name << " holds no arrangements\n";
    } else if (arrangements == 0) {
      std::cout << "no arrangement of " << name << " is picked\n";
    } else if (options.unique) {
      std::cout << counted(arrangements, "arrangement", "arrangements") << " in "
                << counted(static_cast<long long>(classes.size()), "class", "classes") << '\n';
    }
  }
  std::cout.flush();
  if (!std::cout) {
    return failed("cannot write standard output");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  Options options;
  if (const std::optional<int> status = readOptions(argc, argv, options)) {
    return *status;
  }
  return show(options);
}
