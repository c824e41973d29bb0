#pragma once

#include <optional>
#include <string>

#include "picks.h"

enum class Format { Diagrams, Squares, Fen, Count };

// What nonattack-show is asked to do.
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

// Reads the command line into `options`. Where the program ends there, with
// its help, its version or a mistake said, returns the exit status.
std::optional<int> readOptions(int argc, char** argv, Options& options);
