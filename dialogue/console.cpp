#include "console.h"

#include <cerrno>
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

bool reportOutputError(const char* program) {
  static bool reported = false;
  const int error = outputError();
  if (error != 0 && !reported) {
    std::cerr << program << ": cannot write " << outputName() << ": " << std::strerror(error)
              << '\n';
    reported = true;
  }
  return error != 0;
}

int printResult(const char* program, const std::string& result) {
  return printText(program, result + '\n');
}

int printText(const char* program, const std::string& text) {
  errno = 0;
  std::cout << text << std::flush;
  if (std::cout) {
    return 0;
  }
  std::cerr << program
            << ": cannot write standard output: " << std::strerror(errno != 0 ? errno : EIO)
            << '\n';
  return 1;
}
