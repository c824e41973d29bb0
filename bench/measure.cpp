// Runs a program once and prints its wall time in seconds and its peak
// resident memory in KiB. The program is started from this small process,
// so the peak is its own, not that of whatever started the measurement.
//   measure STDIN-FILE FOLDER PROGRAM [ARGUMENT...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);  // NOLINT(*-pointer-arithmetic): argv
  if (args.size() < 4) {
    std::cerr << "usage: measure STDIN-FILE FOLDER PROGRAM [ARGUMENT...]\n";
    return 2;
  }
  std::vector<char*> command;
  for (auto arg = args.begin() + 3; arg != args.end(); ++arg) {
    command.push_back(arg->data());
  }
  command.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(args[1].c_str(), O_RDONLY);  // NOLINT(*-vararg): POSIX open
    const int out = open("/dev/null", O_WRONLY);     // NOLINT(*-vararg): POSIX open
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || chdir(args[2].c_str()) != 0) {
      _exit(127);
    }
    execv(command[0], command.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  const bool ran = child > 0 && wait4(child, &status, 0, &usage) == child;
  // NOLINTNEXTLINE(*-union-access): the POSIX status macros
  if (!ran || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << "measure: " << args[3] << " did not run cleanly\n";
    return 1;
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  const long peak = usage.ru_maxrss;  // NOLINT(*-union-access): how glibc declares it
  std::cout << std::fixed << std::setprecision(9) << wall.count() << ' ' << peak << '\n';
  return 0;
}
