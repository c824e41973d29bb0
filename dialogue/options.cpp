#include "options.h"

#include <iostream>
#include <sstream>
#include <string_view>

namespace {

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

}  // namespace

std::string helpText(const About& about) {
  const std::string program = about.program;
  return "Usage: " + program + " [--help | --version]\n\n" +
         wrapped("Places chess pieces of one kind on a board of " + board(about.side) +
                 " squares so that no two attack each other. Run without arguments, it " +
                 about.asks +
                 " on standard input for the piece (1 knight, 2 king, 3 queen, 4 bishop, "
                 "5 castle), the mode (1 all arrangements, 2 maximal number of figures) and, "
                 "in mode 1, the number of pieces. Mode 1 writes every arrangement to "
                 "output.txt in the working folder" +
                 about.lists + "; mode 2 prints the largest number of pieces that fit.") +
         "\nOptions:\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and the board side and exit\n\n"
         "The manual page tells the rest: man " +
         program + "\n";
}

std::string versionText(const About& about) {
  return std::string(about.program) + " " + NONATTACK_VERSION + " (" + board(about.side) +
         " board)\n";
}

int answerCommandLine(const About& about, int argc, const char* const* argv) {
  // NOLINTBEGIN(*-pointer-arithmetic): argv is a C array
  const std::string_view first = argv[1];
  if (argc == 2 && first == "--help") {
    std::cout << helpText(about);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    std::cout << versionText(about);
    return 0;
  }
  const bool understood = first == "--help" || first == "--version";
  const std::string_view unexpected = understood ? argv[2] : first;
  // NOLINTEND(*-pointer-arithmetic)
  std::cerr << about.program << ": unexpected argument '" << unexpected << "'; see '"
            << about.program << " --help'\n";
  return 2;
}
