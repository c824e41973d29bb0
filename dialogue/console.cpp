#include "console.h"

#include <cstring>
#include <iostream>

#include "output_file.h"

bool readNumber(const char* program, int& value) {
  if (std::cin >> value) {
    return true;
  }
  std::cerr << program << ": expected a whole number, stopping\n";
  return false;
}

void reportOutputError(const char* program) {
  static bool reported = false;
  const int error = outputError();
  if (error != 0 && !reported) {
    std::cerr << program << ": cannot write " << OUTPUT_FILE << ": " << std::strerror(error)
              << '\n';
    reported = true;
  }
}
