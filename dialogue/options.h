#pragma once

#include <string>

// What a program says about itself when asked on its command line.
struct About {
  const char* program;  // its name
  int side;             // the side of its board
  const char* asks;     // how it asks its questions
  const char* lists;    // what it does with the arrangements in mode 1
};

// A program runs its dialogue when it is given no arguments. Otherwise this
// answers its command line and returns the exit status to end with: --help
// and --version are answered on standard output with 0; anything else is
// named on standard error with 2. Either way no file is touched.
int answerCommandLine(const About& about, int argc, const char* const* argv);

// The texts of those answers.
std::string helpText(const About& about);
std::string versionText(const About& about);
