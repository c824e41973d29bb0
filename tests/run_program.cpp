#include "run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// posix_spawn rather than fork: forking a process that runs under the
// sanitizers copies their huge mappings and is many times slower. The child
// gets standard input, output and error from the given files, or standard
// error from `errFd` when it is not -1.
pid_t start(const std::string& program, const fs::path& work, const fs::path& in,
            const fs::path& out, const fs::path& err, int errFd, char* const* environment) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY, 0);
  if (errFd == -1) {
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  }
  posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
  std::string path = program;  // the argument vector wants it writable
  char* const argv[] = {path.data(), nullptr};
  pid_t child = 0;
  const int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environment);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    throw std::runtime_error("cannot start " + program);
  }
  return child;
}

// Waits for the child, calling `meanwhile` every millisecond, and kills it
// if it outlasts `limit`.
void await(pid_t child, std::chrono::milliseconds limit, const std::function<void()>& meanwhile,
           Outcome& outcome) {
  int wstatus = 0;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  pid_t done = 0;
  while ((done = waitpid(child, &wstatus, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    if (meanwhile) {
      meanwhile();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &wstatus, 0);
  } else if (WIFEXITED(wstatus)) {
    outcome.exited = true;
    outcome.status = WEXITSTATUS(wstatus);
  }
}

// What the run left in its working folder, and on its standard output.
void collect(const fs::path& work, const fs::path& out, Outcome& outcome) {
  outcome.out = readFile(out);
  for (const fs::directory_entry& entry : fs::directory_iterator(work)) {
    outcome.files.insert(entry.path().filename().string());
  }
  if (fs::is_regular_file(fs::symlink_status(work / "output.txt"))) {
    outcome.file = readFile(work / "output.txt");
  }
}

// A pseudo-terminal: the program writes to its slave side, the test reads
// what arrives on the master side. Both ends stay open in the test until it
// has read everything, so nothing is lost when the program exits.
class Terminal {
 public:
  Terminal() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      throw std::runtime_error("cannot open a pseudo-terminal");
    }
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);  // NOLINT(*-vararg)
    if (slave_ < 0 || fcntl(master_, F_SETFD, FD_CLOEXEC) != 0 ||    // NOLINT(*-vararg)
        fcntl(master_, F_SETFL, O_NONBLOCK) != 0) {                  // NOLINT(*-vararg)
      throw std::runtime_error("cannot open a pseudo-terminal");
    }
  }
  ~Terminal() {
    close(slave_);
    close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  Terminal(Terminal&&) = delete;
  Terminal& operator=(Terminal&&) = delete;

  int slave() const { return slave_; }

  // Everything that has arrived so far.
  void drain(std::string& received) const {
    std::array<char, 4096> buffer{};
    ssize_t got = 0;
    while ((got = read(master_, buffer.data(), buffer.size())) > 0) {
      received.append(buffer.data(), static_cast<std::size_t>(got));
    }
  }

 private:
  int master_;
  int slave_ = -1;
};

// The test's own environment with TERM set to `term`.
class Environment {
 public:
  explicit Environment(const std::string& term) {
    // NOLINTNEXTLINE(*-pointer-arithmetic): environ is a C array
    for (char* const* variable = environ; *variable != nullptr; ++variable) {
      if (std::strncmp(*variable, "TERM=", 5) != 0) {
        variables_.emplace_back(*variable);
      }
    }
    variables_.push_back("TERM=" + term);
    std::transform(variables_.begin(), variables_.end(), std::back_inserter(pointers_),
                   [](std::string& variable) { return variable.data(); });
    pointers_.push_back(nullptr);
  }

  char* const* get() const { return pointers_.data(); }

 private:
  std::vector<std::string> variables_;
  std::vector<char*> pointers_;
};

// The folders and files of one run. The captured streams live beside the
// working folder, not in it, so that whatever appears in the working folder
// is the program's own doing.
struct Scene {
  explicit Scene(const std::string& input) {
    fs::create_directory(work);
    writeFile(in, input);
    writeFile(out, "");
    writeFile(err, "");
  }

  TempFolder root;
  fs::path work = root.path() / "work";
  fs::path in = root.path() / "stdin";
  fs::path out = root.path() / "stdout";
  fs::path err = root.path() / "stderr";
};

}  // namespace

Outcome runProgram(const std::string& program, const std::string& input,
                   const std::function<void(const fs::path&)>& prepare,
                   std::chrono::milliseconds limit) {
  const Scene scene(input);
  if (prepare) {
    prepare(scene.work);
  }

  Outcome outcome;
  await(start(program, scene.work, scene.in, scene.out, scene.err, -1, environ), limit, {},
        outcome);
  collect(scene.work, scene.out, outcome);
  outcome.err = readFile(scene.err);
  return outcome;
}

Outcome runOnTerminal(const std::string& program, const std::string& input, const std::string& term,
                      std::chrono::milliseconds limit) {
  const Scene scene(input);
  const Terminal terminal;
  const Environment environment(term);
  Outcome outcome;
  const pid_t child =
      start(program, scene.work, scene.in, scene.out, {}, terminal.slave(), environment.get());
  await(
      child, limit, [&] { terminal.drain(outcome.err); }, outcome);
  terminal.drain(outcome.err);
  collect(scene.work, scene.out, outcome);
  return outcome;
}
