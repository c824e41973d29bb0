#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The command lines of the programs, read the way Unix tools read them:
// options in any order, each at most once, "--side 8" or "--side=8", a long
// name cut short where no other starts so, "--" to end them, and the
// arguments that are not options after them. --help and --version are
// answered wherever they stand, unless something wrong comes before them.

// What an option takes after it.
enum class Takes { Nothing, Value, MaybeValue };

// One option, as one table per program gives them: that table drives both
// the reading of the command line and the help's list of options.
struct OptionRule {
  const char* name;  // without its dashes
  char key;          // what the program knows it by; 'h' is also -h
  Takes takes;
  std::string label;  // as the help lists it: "--side N", "-h, --help"
  std::string help;   // its lines in the help, separated by "\n"
};

// The keys of the two options that every program has.
inline constexpr char kHelpKey = 'h';
inline constexpr char kVersionKey = 'v';

// What a command line asked for.
struct CommandLine {
  char answer = 0;                     // kHelpKey or kVersionKey, where asked before any mistake
  std::string wrong;                   // the first mistake, if any
  std::vector<std::string> arguments;  // those that are not options, in order
};

// Reads argv with the options of `options`. Each option given but --help
// and --version is handed to take(key, value) in the order given, value
// nullptr where none was given; it returns what is wrong with it, or "".
CommandLine readCommandLine(int argc, char** argv, const std::vector<OptionRule>& options,
                            const std::function<std::string(char key, const char* value)>& take);

// The help's list of options: each label, then its lines in a column of
// their own.
std::string optionLines(const std::vector<OptionRule>& options);

// "'text'", as the messages quote what was given.
std::string quoted(std::string_view text);

// A piece as the command lines take it, by name or code (pieceCode()): sets
// `piece` to its code and returns "", or returns what was wrong.
std::string takePiece(std::string_view value, int& piece);

// Prints the one line that a refused command line gives, and returns the
// status for it: 2.
int refuseCommandLine(const char* program, const std::string& wrong);
