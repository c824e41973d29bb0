#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// What one run of a program did.
struct Outcome {
  bool exited = false;          // ended by itself, not by a signal or the hang guard
  int status = -1;              // its exit status, when it exited
  int signal = 0;               // the signal that ended it, when one did
  std::string out;              // standard output
  std::string err;              // standard error
  std::string file;             // output.txt, if it was left as a regular file
  std::set<std::string> files;  // everything left in the working folder
};

// No file that a run writes may grow past this: a few times the largest
// arrangement file any test expects (16 kings on the chessboard, 21 MB), so
// that a listing that runs away fails its test at once, by SIGXFSZ, instead
// of filling the disk.
constexpr long long kFileSizeLimit = 64LL << 20;

// Runs only tell a hang from a run that ends: every run here takes
// milliseconds to seconds, so one still going after this long has hung, on
// any machine that can run the suite at all.
constexpr std::chrono::minutes kHangGuard{5};

// Runs `program` with `arguments` and with `input` as its standard input, in
// a fresh working folder that `prepare` may fill first.
Outcome runProgram(const std::string& program, const std::string& input,
                   const std::function<void(const std::filesystem::path&)>& prepare = {},
                   const std::vector<std::string>& arguments = {});

// Runs `program` as runProgram does, but with its standard error on a
// terminal whose TERM is `term`: `err` is what the terminal received.
Outcome runOnTerminal(const std::string& program, const std::string& input, const std::string& term,
                      const std::vector<std::string>& arguments = {});

// A run that the test steers while it goes on. Its output.txt is a pipe that
// only the test reads, so the program gets no further in a listing than the
// test lets it: how far it has come by when is up to the test, not to the
// speed of the machine.
class SteeredRun {
 public:
  // Standard error goes to a terminal whose TERM is `term`, or to a file
  // when `term` is empty.
  SteeredRun(const std::string& program, const std::string& input, const std::string& term,
             const std::vector<std::string>& arguments = {});
  ~SteeredRun();
  SteeredRun(const SteeredRun&) = delete;
  SteeredRun& operator=(const SteeredRun&) = delete;
  SteeredRun(SteeredRun&&) = delete;
  SteeredRun& operator=(SteeredRun&&) = delete;

  // Waits until the program has begun to write output.txt, reading none of it.
  void awaitFirstWrite();

  // Reads what the terminal has received so far and at most a pipe's worth
  // of output.txt, which lets the program write on that much; false once the
  // program has ended.
  bool take();

  // What output.txt and the terminal have received so far.
  const std::string& file() const;
  const std::string& err() const;

  void send(int signal);

  // Waits until the program has run on the processor for `spent`, in user
  // and system time together, or has ended; false once it has ended.
  bool awaitWork(std::chrono::milliseconds spent);

  // Waits until the program catches `signal`, as its progress line does
  // while it counts, or has ended; false once it has ended.
  bool awaitCaught(int signal);

  // Reads everything until the program ends.
  Outcome finish();

 private:
  struct Scene;
  std::unique_ptr<Scene> scene_;
};
