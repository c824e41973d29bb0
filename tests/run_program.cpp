#include "run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <thread>

#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// posix_spawn rather than fork: forking a process that runs under the
// sanitizers copies their huge mappings and is many times slower. The child
// inherits the environment, sanitizer options included.
pid_t start(const std::string& program, const fs::path& work, const fs::path& in,
            const fs::path& out, const fs::path& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
  std::string path = program;  // the argument vector wants it writable
  char* const argv[] = {path.data(), nullptr};
  pid_t child = 0;
  const int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    throw std::runtime_error("cannot start " + program);
  }
  return child;
}

}  // namespace

Outcome runProgram(const std::string& program, const std::string& input,
                   const std::function<void(const fs::path&)>& prepare,
                   std::chrono::milliseconds limit) {
  // The captured streams live beside the working folder, not in it, so that
  // whatever appears in the working folder is the program's own doing.
  const TempFolder root;
  const fs::path work = root.path() / "work";
  const fs::path in = root.path() / "stdin";
  const fs::path out = root.path() / "stdout";
  const fs::path err = root.path() / "stderr";
  fs::create_directory(work);
  writeFile(in, input);
  writeFile(out, "");
  writeFile(err, "");
  if (prepare) {
    prepare(work);
  }

  const pid_t child = start(program, work, in, out, err);

  Outcome outcome;
  int wstatus = 0;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  pid_t done = 0;
  while ((done = waitpid(child, &wstatus, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &wstatus, 0);
  } else if (WIFEXITED(wstatus)) {
    outcome.exited = true;
    outcome.status = WEXITSTATUS(wstatus);
  }

  outcome.out = readFile(out);
  outcome.err = readFile(err);
  for (const fs::directory_entry& entry : fs::directory_iterator(work)) {
    outcome.files.insert(entry.path().filename().string());
  }
  if (fs::is_regular_file(fs::symlink_status(work / "output.txt"))) {
    outcome.file = readFile(work / "output.txt");
  }
  return outcome;
}
