/*
 * Turns the command line into Options, or into an exit status where the program has to stop. One
 * table of rules serves both the parser and the help text. The parser hands each option to take(),
 * which checks its value and stores it; together() then checks what no single option can show.
 * readOptions() runs these steps in order and sets the file name last.
 */
#include "show_options.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "command_line.h"
#include "console.h"
#include "options.h"
#include "pieces.h"

namespace {

const char* const program = "nonattack-show";

// The second entry of each rule is the key that take() switches on, so an option added here needs
// a case there; without one it would be handled as --color.
std::vector<OptionRule> showOptions() {
  return {
      {"piece", 'p', Takes::Value, "--piece P",
       "the piece a file of one kind holds: " + pieceNames() + ", or a code " + pieceCodes() +
           " (a neutral mark without it; a file of several kinds names its own)"},
      {"format", 'f', Takes::Value, "--format F",
       "diagrams (the default); squares, a line of squares such as\n"
       "\"a8 e7 h6\", or \"Ka3 Rb1\" with the pieces' letters, for each\n"
       "arrangement; fen, the piece placement of FEN for each (8x8\n"
       "only, with --piece for a file of one kind); or count, the\n"
       "number of arrangements (and of classes, with --unique)"},
      {"pick", 'k', Takes::Value, "--pick LIST",
       "only the arrangements numbered so: 3, 1-12, 40-, or several\njoined by commas"},
      {"unique", 'u', Takes::Nothing, "--unique",
       "one arrangement of each class that turning or mirroring the\n"
       "board makes of them, with the size of its class"},
      {"svg", 's', Takes::Value, "--svg FILE",
       "draw the diagrams into one SVG picture, FILE, instead (- for\nstandard output)"},
      {"columns", 'c', Takes::Value, "--columns K",
       "diagrams in a row of the picture, or of the text"},
      {"color", 'o', Takes::MaybeValue, "--color[=WHEN]",
       "colour: auto (on a terminal, unless NO_COLOR is set),\nalways or never"},
      {"help", kHelpKey, Takes::Nothing, "-h, --help", "show this help and exit"},
      {"version", kVersionKey, Takes::Nothing, "--version", "show the version and exit"},
  };
}

// "N, K, Q, B and R", from the table of pieces.
std::string pieceLetters() {
  // The separator goes before each letter but the first: a comma in the middle, "and" before the
  // last. The sentence follows the table when pieces are added.
  std::string letters;
  for (std::size_t k = 0; k < kPieces.size(); ++k) {
    letters += std::string(k == 0                   ? ""
                           : k + 1 < kPieces.size() ? ", "
                                                    : " and ") +
               kPieces.at(k).letter;
  }
  return letters;
}

// Takes the same rules as the parser, so the options listed cannot drift from those accepted; the
// prose and examples around them are kept by hand.
std::string usage(const std::vector<OptionRule>& options) {
  return "Usage: nonattack-show [OPTIONS] [FILE]\n"
         "\n"
         "Shows the arrangements of an arrangement file, as nonattack writes them\n"
         "(output.txt unless FILE is given; - for standard input), as chess\n"
         "diagrams: on a terminal with light and dark squares and a glyph per piece,\n"
         "otherwise in plain text, '.' for a square and a letter for a piece. A file\n"
         "of one kind of piece marks them 1; a file of several, by their letters\n" +
         pieceLetters() +
         ".\n"
         "\n"
         "Options:\n" +
         optionLines(options) +
         "\n"
         "Exit status: 0 on success, 1 when the file cannot be read, is not an\n"
         "arrangement file or does not suit the options, or the picture cannot be\n"
         "written, 2 for a wrong command line.\n"
         "\n"
         "Examples:\n"
         "  nonattack --side 8 --piece queen --list 8 && nonattack-show --piece queen --unique\n"
         "  nonattack-show --pick 1-6 --piece queen --svg queens.svg\n"
         "  nonattack-show --format fen --piece queen --pick 1\n"
         "\n"
         "The manual page tells the rest: man nonattack-show\n";
}

// What is wrong with option `key` given `value`, or "".
std::string take(Options& options, char key, const char* given) {
  // A missing value becomes "" here, but `given` itself is still needed below to tell a bare
  // --color from one with an empty value.
  const std::string value = given != nullptr ? given : "";
  switch (key) {
    case 'p': return takePiece(value, options.piece);
    case 'f': {
      const std::pair<const char*, Format> formats[] = {{"diagrams", Format::Diagrams},
                                                        {"squares", Format::Squares},
                                                        {"fen", Format::Fen},
                                                        {"count", Format::Count}};
      // Only a full, exact name matches; "diagram" is refused.
      const auto* found = std::find_if(std::begin(formats), std::end(formats),
                                       [&](const auto& format) { return value == format.first; });
      if (found == std::end(formats)) {
        return "--format takes diagrams, squares, fen or count, not " + quoted(value);
      }
      options.format = found->second;
      return "";
    }
    case 'k':
      // A list that is read holds at least one range, so Picks without ranges keeps its meaning of
      // no --pick at all. A bad list leaves the options as they were.
      if (const std::optional<Picks> picks = Picks::read(value)) {
        options.picks = *picks;
        return "";
      }
      return "--pick takes numbers from 1 and ranges such as 1-12 or 40-, joined by commas, "
             "not " +
             quoted(value);
    case 'u': options.unique = true; return "";
    // An empty name is refused because elsewhere an empty `svg` means that no picture is wanted.
    case 's': options.svg = value; return value.empty() ? "--svg needs the name of a file" : "";
    case 'c': {
      long long columns = 0;
      // The range is checked while the number is still a long long, so the cast to int below
      // cannot lose anything. 0 is refused because in Options it means that --columns was not
      // given.
      if (!wholeNumber(value, columns) || columns < 1 || columns > 1000) {
        return "--columns takes a whole number from 1 to 1000, not " + quoted(value);
      }
      options.columns = static_cast<int>(columns);
      return "";
    }
    default:  // --color
      // A bare --color means "always"; "--color=" gives an empty value, which the test below
      // refuses.
      options.colour = given != nullptr ? value : "always";
      if (options.colour != "auto" && options.colour != "always" && options.colour != "never") {
        return "--color takes auto, always or never, not " + quoted(value);
      }
      return "";
  }
}

// What the options given say together, or "".
std::string together(const Options& options, const CommandLine& line) {
  if (line.arguments.size() > 1) {
    return "unexpected argument " + quoted(line.arguments[1]) + ": one file at most";
  }
  // Compares the format and not whether --format was given, so --svg with --format diagrams
  // passes.
  if (!options.svg.empty() && options.format != Format::Diagrams) {
    return "--svg draws diagrams: it does not go with --format";
  }
  return "";
}

}  // namespace

std::optional<int> readOptions(int argc, char** argv, Options& options) {
  const std::vector<OptionRule> known = showOptions();
  const CommandLine line = readCommandLine(
      argc, argv, known, [&](char key, const char* value) { return take(options, key, value); });
  // Help and version are answered before mistakes are looked at, so they win over a wrong option
  // that the parser also noted.
  if (line.answer == kHelpKey) {
    return printText(program, usage(known));
  }
  if (line.answer == kVersionKey) {
    return printText(program, std::string(program) + " " + NONATTACK_VERSION + "\n");
  }
  // A mistake found by the parser comes first; the options are weighed together only when each was
  // good by itself.
  const std::string wrong = !line.wrong.empty() ? line.wrong : together(options, line);
  if (!wrong.empty()) {
    return refuseCommandLine(program, wrong);
  }
  // At most one argument is left here, as together() refuses more; with none, the default file
  // name in Options stays.
  if (!line.arguments.empty()) {
    options.file = line.arguments.front();
  }
  return std::nullopt;
}
