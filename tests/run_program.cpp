#include "run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// In the child only calls that are safe between fork and exec.
[[noreturn]] void startChild(const char* program, const char* work, const char* in, const char* out,
                             const char* err) {
  const int streams[] = {open(in, O_RDONLY), open(out, O_WRONLY), open(err, O_WRONLY)};
  for (int fd = 0; fd < 3; ++fd) {
    if (streams[fd] < 0 || dup2(streams[fd], fd) < 0) {
      _exit(127);
    }
  }
  if (chdir(work) != 0) {
    _exit(127);
  }
  execl(program, program, static_cast<char*>(nullptr));
  _exit(127);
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

  const pid_t child = fork();
  if (child < 0) {
    throw std::runtime_error("cannot start " + program);
  }
  if (child == 0) {
    startChild(program.c_str(), work.c_str(), in.c_str(), out.c_str(), err.c_str());
  }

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
