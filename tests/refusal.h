#pragma once

#include <ostream>
#include <string>
#include <vector>

// A command line that a program must refuse, and what its one line on
// standard error names as wrong.
struct Refusal {
  std::vector<std::string> arguments;
  std::string wrong;  // cppcheck-suppress unusedStructMember ; read through GetParam()
};

inline void PrintTo(const Refusal& refusal, std::ostream* os) {
  for (const std::string& argument : refusal.arguments) {
    *os << argument << ' ';
  }
}
