#include "output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

bool listingEnded = false;

namespace {

const char* name = OUTPUT_FILE;
bool standard = false;
bool stopOnFailure = false;
int firstError = 0;
off_t startOfOutput = -1;  // where standard output stood, where it can be cut back

// Read by signal handlers, so lock-free atomics.
std::atomic<long long> given{0};
std::atomic<long long> written{0};
std::atomic<long long> bytes{0};
std::atomic<bool> writing{false};
std::atomic<int> held{0};
static_assert(std::atomic<long long>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler may only read lock-free atomics");

void failed(int error) {
  if (firstError == 0) {
    firstError = error;
    listingEnded = stopOnFailure;
  }
}

// Opens the arrangement file as `flags` say, giving up where a held signal
// ends the run.
int openOutput(int flags) {
  for (;;) {
    // NOLINTNEXTLINE(*-vararg): POSIX open
    const int fd = open(name, flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EINTR || held != 0) {
      if (fd < 0 && held == 0) {
        failed(errno);
      }
      return fd;
    }
  }
}

// Writes all of `text`, as the file takes it, unless a held signal ends the
// run first: a write that a signal interrupts has written nothing.
bool writeWhole(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t done = write(fd, text, size);
    if (done < 0) {
      if (errno != EINTR) {
        failed(errno);
        return false;
      }
      if (held != 0) {
        return false;
      }
      continue;
    }
    text += done;  // NOLINT(*-pointer-arithmetic): what is left of the buffer
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

bool closeOutput(int fd) {
  if (close(fd) != 0 && errno != EINTR) {  // after EINTR the file is closed all the same
    failed(errno);
    return false;
  }
  return true;
}

}  // namespace

void chooseOutput(const char* path) {
  standard = std::strcmp(path, STANDARD_OUTPUT) == 0;
  name = standard ? "standard output" : path;
  if (standard) {
    startOfOutput = lseek(STDOUT_FILENO, 0, SEEK_CUR);
  }
}

const char* outputName() {
  return name;
}

bool outputIsStandard() {
  return standard;
}

void stopListingOnFailure() {
  stopOnFailure = true;
}

void emptyOutput() {
  if (standard) {
    return;  // what came before on standard output is not the listing's
  }
  const int fd = openOutput(O_TRUNC);
  if (fd >= 0) {
    closeOutput(fd);
  }
}

namespace {

// Part of the arrangement may be in after a failed write: the file goes back
// to the last whole one. (A pipe takes a write this short whole or not at
// all.)
[[gnu::noinline, gnu::cold]] void cutBack(int fd) {
  if (firstError != 0 && (!standard || startOfOutput >= 0)) {
    static_cast<void>(ftruncate(fd, (standard ? startOfOutput : 0) + bytes.load()));
  }
}

}  // namespace

void appendOutput(const char* text, std::size_t size) {
  if (firstError != 0) {
    ++given;  // found, though no longer written
    return;
  }
  writing = true;
  const int fd = standard ? STDOUT_FILENO : openOutput(O_APPEND);
  bool whole = fd >= 0 && writeWhole(fd, text, size);
  if (!whole && fd >= 0) {
    cutBack(fd);
  }
  whole = fd >= 0 && (standard || closeOutput(fd)) && whole;
  if (whole) {
    ++written;
    bytes += static_cast<long long>(size);
  }
  // An arrangement cut off by the end of the run was never given.
  if (whole || held == 0) {
    ++given;
  }
  writing = false;
  if (const int signal = held.exchange(0); signal != 0) {
    static_cast<void>(std::raise(signal));
  }
}

int outputError() {
  return firstError;
}

bool outputReaderGone() {
  return firstError == EPIPE;
}

long long arrangementsGiven() {
  return given;
}

long long arrangementsWritten() {
  return written;
}

long long bytesWritten() {
  return bytes;
}

bool holdWhileWriting(int signal) {
  if (!writing) {
    return false;
  }
  held = signal;
  return true;
}
