// A process that only starts and prints the text it is given: the floor of a
// run that prints a result.
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);  // NOLINT(*-pointer-arithmetic): argv
  if (args.size() == 2) {
    std::cout << args[1];
  }
  return 0;
}
