#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "piece_set.h"

// What a program says about itself when asked on its command line.
struct About {
  const char* program;  // its name
  int side;             // the side of its board, unless --side says otherwise
  bool everySide;       // whether it takes --side and the options for scripts
  const char* asks;     // how it asks its questions
  const char* lists;    // what it does with the arrangements in mode 1
};

// What a command line asks for. Without arguments a program runs its
// dialogue; the options for scripts answer without one.
struct Request {
  enum class Action { Dialogue, Help, Version, List, Count, Max, Table, Total, Sum };

  Action action = Action::Dialogue;
  int rows = 0;  // the board's, from --side or --board
  int columns = 0;
  int piece = 0;
  int pieces = 0;  // K of --list and --count; larger numbers stand as INT_MAX
  // The pieces of several kinds of --pieces, in place of the two above.
  std::optional<PieceSet> set;
  std::string output;   // the arrangement file of --list
  int jobs = 0;         // threads to count on; 0 for one per core
  bool unique = false;  // the classes of arrangements too
  // Of a count in parts, --part I/P: part I, from 1, of P; 0 of 0 for the
  // whole count.
  std::uint64_t part = 0;
  std::uint64_t parts = 0;
  std::vector<std::string> files;  // of --sum
  std::string wrong;               // what was wrong with the command line, if anything
};

// The value of a whole number written in decimal digits alone; false for
// anything else. Numbers past anything a board or a file holds stand as
// kBeyond.
constexpr long long kBeyond = 1'000'000'000'000'000LL;

// The most parts a count is made in.
constexpr long long kMostParts = 1'000'000;
bool wholeNumber(std::string_view text, long long& value);

// Reads the command line of nonattack or nonattack-mini.
Request readRequest(const About& about, int argc, char** argv);

// Answers --help and --version on standard output, or names what was wrong
// on standard error, and returns the exit status to end with: 0, 1 where
// standard output cannot take the answer, or 2 for a wrong command line.
// Returns -1 for a request that is the program's to carry out.
int answerRequest(const About& about, const Request& request);

// The texts of those answers.
std::string helpText(const About& about);
std::string versionText(const About& about);
