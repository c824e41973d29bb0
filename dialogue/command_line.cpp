#include "command_line.h"

#include <getopt.h>

#include <algorithm>
#include <iostream>
#include <sstream>

#include "pieces.h"

namespace {

// getopt_long tells a long option by a value of its own, past every
// character, so that a short option it does not know is never taken for
// one; -h keeps its letter.
constexpr int kLongOnly = 1000;

int valueOf(const OptionRule& rule, std::size_t index) {
  return rule.key == kHelpKey ? kHelpKey : kLongOnly + static_cast<int>(index);
}

// The columns a text takes on a terminal: a character of UTF-8 takes one,
// whatever its bytes.
std::size_t columnsOf(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xc0U) != 0x80U;
  }));
}

int argumentOf(Takes takes) {
  switch (takes) {
    case Takes::Value: return required_argument;
    case Takes::MaybeValue: return optional_argument;
    default: return no_argument;
  }
}

}  // namespace

std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

std::string takePiece(std::string_view value, int& piece) {
  piece = pieceCode(value);
  if (piece == 0) {
    return "unknown piece " + quoted(value) + ": name a " + pieceNames() + ", or give its code " +
           pieceCodes();
  }
  return "";
}

CommandLine readCommandLine(int argc, char** argv, const std::vector<OptionRule>& options,
                            const std::function<std::string(char key, const char* value)>& take) {
  std::vector<option> known;
  for (std::size_t k = 0; k < options.size(); ++k) {
    known.push_back(
        {options[k].name, argumentOf(options[k].takes), nullptr, valueOf(options[k], k)});
  }
  known.push_back({nullptr, 0, nullptr, 0});
  const auto find = [&](int value) -> const OptionRule* {
    for (std::size_t k = 0; k < options.size(); ++k) {
      if (valueOf(options[k], k) == value) {
        return &options[k];
      }
    }
    return nullptr;
  };

  CommandLine line;
  const auto refuse = [&line](const std::string& wrong) {
    if (line.wrong.empty() && line.answer == 0) {
      line.wrong = wrong;
    }
  };
  std::string seen;
  opterr = 0;  // this reader says what was wrong
  optind = 0;  // from the first argument, afresh
  for (int value = 0; (value = getopt_long(argc, argv, ":h", known.data(), nullptr)) != -1;) {
    const OptionRule* rule = find(value == '?' || value == ':' ? optopt : value);
    if (value == '?' && rule != nullptr) {
      refuse("--" + std::string(rule->name) + " takes no value");
    } else if (value == '?' && optopt != 0) {
      refuse("unknown option " + quoted("-" + std::string(1, static_cast<char>(optopt))));
    } else if (rule == nullptr) {
      refuse("unknown option " + quoted(argv[optind - 1]));  // NOLINT(*-pointer-arithmetic)
    } else if (value == ':') {
      refuse("--" + std::string(rule->name) + " needs a value");
    } else if (seen.find(rule->key) != std::string::npos) {
      refuse("--" + std::string(rule->name) + " is given twice");
    } else {
      seen += rule->key;
      if (rule->key != kHelpKey && rule->key != kVersionKey) {
        refuse(take(rule->key, optarg));
      } else if (line.wrong.empty() && line.answer == 0) {
        line.answer = rule->key;
      }
    }
  }
  for (int k = optind; k < argc; ++k) {
    line.arguments.emplace_back(argv[k]);  // NOLINT(*-pointer-arithmetic): argv is a C array
  }
  return line;
}

std::string optionLines(const std::vector<OptionRule>& options) {
  constexpr std::size_t kWidth = 79;  // the columns a line of the help takes at most
  std::size_t column = 0;
  for (const OptionRule& rule : options) {
    column = std::max(column, rule.label.size() + 4);
  }
  std::string text;
  for (const OptionRule& rule : options) {
    std::string line = "  " + rule.label;
    // Each of the lines given, its words wrapped where it runs past the width.
    std::istringstream given(rule.help);
    for (std::string part; std::getline(given, part);) {
      std::istringstream words(part);
      std::string word;
      bool first = true;
      while (words >> word) {
        if (!first && columnsOf(line) + 1 + columnsOf(word) > kWidth) {
          text += line + "\n";
          line.clear();
          first = true;
        }
        line.resize(std::max(line.size(), first ? column : 0), ' ');
        line += (first ? "" : " ") + word;
        first = false;
      }
      text += line + "\n";
      line.clear();
    }
  }
  return text;
}

int refuseCommandLine(const char* program, const std::string& wrong) {
  std::cerr << program << ": " << wrong << "; see '" << program << " --help'\n";
  return 2;
}
