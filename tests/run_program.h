#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

// What one run of a program did.
struct Outcome {
  bool exited = false;          // ended by itself, not by a signal or the time limit
  int status = -1;              // its exit status, when it exited
  std::string out;              // standard output
  std::string err;              // standard error
  std::string file;             // output.txt, if it was left as a regular file
  std::set<std::string> files;  // everything left in the working folder
};

// Runs `program` with `input` as its standard input, in a fresh working
// folder that `prepare` may fill first. A run that outlasts `limit` is killed.
Outcome runProgram(const std::string& program, const std::string& input,
                   const std::function<void(const std::filesystem::path&)>& prepare = {},
                   std::chrono::milliseconds limit = std::chrono::seconds(20));

// Runs `program` as runProgram does, but with its standard error on a
// terminal whose TERM is `term`: `err` is what the terminal received.
Outcome runOnTerminal(const std::string& program, const std::string& input, const std::string& term,
                      std::chrono::milliseconds limit = std::chrono::seconds(20));
