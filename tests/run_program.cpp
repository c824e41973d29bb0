#include "run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The file-size limit is the child's from its start: set here around the
// spawn, which the child inherits it from, and put back after.
class FileSizeLimit {
 public:
  FileSizeLimit() {
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = std::min<rlim_t>(kFileSizeLimit, previous_.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  FileSizeLimit(FileSizeLimit&&) = delete;
  FileSizeLimit& operator=(FileSizeLimit&&) = delete;

 private:
  rlimit previous_{};
};

// posix_spawn rather than fork: forking a process that runs under the
// sanitizers copies their huge mappings and is many times slower. The child
// gets standard input, output and error from the given files, or standard
// error from `errFd` when it is not -1.
pid_t start(const std::string& program, const fs::path& work, const fs::path& in,
            const fs::path& out, const fs::path& err, int errFd, char* const* environment,
            const std::vector<std::string>& arguments = {}) {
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
  std::vector<std::string> words = {program};  // the argument vector wants them writable
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  std::transform(words.begin(), words.end(), std::back_inserter(argv),
                 [](std::string& word) { return word.data(); });
  argv.push_back(nullptr);
  pid_t child = 0;
  int failed = 0;
  {
    const FileSizeLimit limit;
    failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environment);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    throw std::runtime_error("cannot start " + program);
  }
  return child;
}

// Records how a run that waitpid reported ended.
void ended(int wstatus, Outcome& outcome) {
  // NOLINTBEGIN(*-union-access): the POSIX status macros
  if (WIFEXITED(wstatus)) {
    outcome.exited = true;
    outcome.status = WEXITSTATUS(wstatus);
  } else if (WIFSIGNALED(wstatus)) {
    outcome.signal = WTERMSIG(wstatus);
  }
  // NOLINTEND(*-union-access)
  if (outcome.signal == SIGXFSZ) {
    ADD_FAILURE() << "the program wrote a file past the limit of " << kFileSizeLimit
                  << " bytes, and was stopped";
  }
}

// Whether the child has ended, recording how if it has.
bool hasEnded(pid_t child, Outcome& outcome) {
  int wstatus = 0;
  if (waitpid(child, &wstatus, WNOHANG) != child) {
    return false;
  }
  ended(wstatus, outcome);
  return true;
}

// Waits for the child, calling `meanwhile` every millisecond; a child that
// outlives the hang guard is killed.
void await(pid_t child, const std::function<void()>& meanwhile, Outcome& outcome) {
  const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
  while (!hasEnded(child, outcome)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(child, SIGKILL);
      int wstatus = 0;
      waitpid(child, &wstatus, 0);
      return;
    }
    if (meanwhile) {
      meanwhile();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
struct Folders {
  explicit Folders(const std::string& input) {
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
                   const std::vector<std::string>& arguments) {
  const Folders scene(input);
  if (prepare) {
    prepare(scene.work);
  }

  Outcome outcome;
  await(start(program, scene.work, scene.in, scene.out, scene.err, -1, environ, arguments), {},
        outcome);
  collect(scene.work, scene.out, outcome);
  outcome.err = readFile(scene.err);
  return outcome;
}

Outcome runOnTerminal(const std::string& program, const std::string& input, const std::string& term,
                      const std::vector<std::string>& arguments) {
  const Folders scene(input);
  const Terminal terminal;
  const Environment environment(term);
  Outcome outcome;
  const pid_t child = start(program, scene.work, scene.in, scene.out, {}, terminal.slave(),
                            environment.get(), arguments);
  await(
      child, [&] { terminal.drain(outcome.err); }, outcome);
  terminal.drain(outcome.err);
  collect(scene.work, scene.out, outcome);
  return outcome;
}

struct SteeredRun::Scene {
  Scene(const std::string& input, const std::string& term) : folders(input), environment(term) {
    const fs::path file = folders.work / "output.txt";
    // Held open for reading and writing, the pipe always has a reader, so the
    // program's every open of it goes through at once.
    if (mkfifo(file.c_str(), 0600) != 0 ||
        (pipe = open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) < 0) {  // NOLINT(*-vararg)
      throw std::runtime_error("cannot make output.txt a pipe");
    }
    if (!term.empty()) {
      terminal = std::make_unique<Terminal>();
    }
  }
  ~Scene() { close(pipe); }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  Scene(Scene&&) = delete;
  Scene& operator=(Scene&&) = delete;

  // One read, of at most what the pipe holds, unless `all`: read until the
  // pipe is empty, a fast program would keep it full, and the test would
  // look at the terminal only once the listing had ended.
  void drain(bool all = false) {
    std::array<char, 65536> buffer{};
    ssize_t got = 0;
    while ((got = read(pipe, buffer.data(), buffer.size())) > 0) {
      outcome.file.append(buffer.data(), static_cast<std::size_t>(got));
      if (!all) {
        break;
      }
    }
    if (terminal) {
      terminal->drain(outcome.err);
    }
  }

  Folders folders;
  Environment environment;
  std::unique_ptr<Terminal> terminal;
  int pipe = -1;
  pid_t child = 0;
  bool done = false;
  Outcome outcome;
};

SteeredRun::SteeredRun(const std::string& program, const std::string& input,
                       const std::string& term, const std::vector<std::string>& arguments)
    : scene_(std::make_unique<Scene>(input, term)) {
  const Folders& folders = scene_->folders;
  scene_->child = start(program, folders.work, folders.in, folders.out, folders.err,
                        term.empty() ? -1 : scene_->terminal->slave(),
                        term.empty() ? environ : scene_->environment.get(), arguments);
}

SteeredRun::~SteeredRun() {
  if (!scene_->done) {
    kill(scene_->child, SIGKILL);
    int wstatus = 0;
    waitpid(scene_->child, &wstatus, 0);
  }
}

void SteeredRun::awaitFirstWrite() {
  pollfd waiting{scene_->pipe, POLLIN, 0};
  while (!scene_->done && poll(&waiting, 1, 1) == 0) {
    scene_->done = hasEnded(scene_->child, scene_->outcome);
  }
}

bool SteeredRun::take() {
  scene_->drain();
  if (!scene_->done) {
    scene_->done = hasEnded(scene_->child, scene_->outcome);
  }
  return !scene_->done;
}

const std::string& SteeredRun::file() const {
  return scene_->outcome.file;
}

const std::string& SteeredRun::err() const {
  return scene_->outcome.err;
}

void SteeredRun::send(int signal) {
  kill(scene_->child, signal);
}

bool SteeredRun::awaitCaught(int signal) {
  const std::string status = "/proc/" + std::to_string(scene_->child) + "/status";
  for (;;) {
    take();
    if (scene_->done) {
      return false;
    }
    // "SigCgt:" and the caught signals in hexadecimal, bit n - 1 for n.
    std::istringstream lines(readFile(status));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("SigCgt:", 0) == 0 &&
          ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1U) != 0) {
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool SteeredRun::awaitWork(std::chrono::milliseconds spent) {
  const long ticks = sysconf(_SC_CLK_TCK);
  const std::string stat = "/proc/" + std::to_string(scene_->child) + "/stat";
  for (;;) {
    take();
    if (scene_->done) {
      return false;
    }
    // The fields after the name, which ends at the last ')': the 12th and
    // 13th of them are the user and system time, in clock ticks.
    const std::string fields = readFile(stat);
    std::istringstream after(fields.substr(std::min(fields.size(), fields.rfind(')') + 1)));
    std::string field;
    long long used = 0;
    for (int k = 1; k <= 13 && after >> field; ++k) {
      used += k >= 12 ? std::stoll(field) : 0;
    }
    if (used * 1000 >= spent.count() * ticks) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

Outcome SteeredRun::finish() {
  Scene& scene = *scene_;
  if (!scene.done) {
    await(
        scene.child, [&] { scene.drain(); }, scene.outcome);
    scene.done = true;
  }
  scene.drain(true);
  Outcome outcome = scene.outcome;
  collect(scene.folders.work, scene.folders.out, outcome);
  if (scene.terminal == nullptr) {
    outcome.err = readFile(scene.folders.err);
  }
  return outcome;  // collect leaves what came through the pipe as the file
}
