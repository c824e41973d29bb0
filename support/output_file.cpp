#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

bool listingEnded = false;

namespace {

const char* name = OUTPUT_FILE;
bool standard = false;
bool stopOnFailure = false;
int firstError = 0;
int fd = -1;               // the arrangement file while a listing writes it
off_t startOfOutput = -1;  // where the listing began on standard output, where it can be cut back

// Whole arrangements wait here until a chunk of them is full. A chunk for a
// pipe or a terminal is at most PIPE_BUF bytes, which a pipe takes whole or
// not at all, so that a reader never gets half an arrangement; a file,
// which can be cut back, takes larger ones.
constexpr std::size_t kChunk = std::size_t{64} * 1024;
static_assert(PIPE_BUF >= 512, "a chunk for a pipe holds several arrangements");
std::array<char, kChunk> held{};
std::size_t heldBytes = 0;
std::size_t arrangementBytes = 1;  // of each arrangement: a listing's are all alike
std::size_t chunk = kChunk;

// What a handler of an ending signal reads. A listing runs on one thread,
// which the signal interrupts, so the handler sees its memory as it stands
// wherever the thread stopped: compiler fences keep each change before or
// after the section that `writing` marks, and the handler only holds the
// signal back while it is set.
long long given = 0;
long long written = 0;
long long bytes = 0;
volatile std::sig_atomic_t writing = 0;
volatile std::sig_atomic_t heldSignal = 0;
bool gaveUp = false;  // a write that a held signal broke off: nothing more is written

void enter() {
  writing = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void leave() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  writing = 0;
}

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
    const int opened = open(name, flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (opened >= 0 || errno != EINTR || heldSignal != 0) {
      if (opened < 0 && heldSignal == 0) {
        failed(errno);
      }
      return opened;
    }
  }
}

// Writes all of `text`, as the file takes it, unless it fails (`error`
// then says why) or a held signal ends the run first (a write that a signal
// interrupts has written nothing); returns the bytes written.
std::size_t writeAll(int to, const char* text, std::size_t size, int& error) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t now = write(to, text + done, size - done);  // NOLINT(*-pointer-arithmetic)
    if (now < 0) {
      if (errno != EINTR) {
        error = errno;
        break;
      }
      if (heldSignal != 0) {
        gaveUp = true;
        break;
      }
      continue;
    }
    done += static_cast<std::size_t>(now);
  }
  return done;
}

bool closeOutput(int open) {
  if (close(open) != 0 && errno != EINTR) {  // after EINTR the file is closed all the same
    failed(errno);
    return false;
  }
  return true;
}

// A chunk cut short may have left part of an arrangement in: the file goes
// back to the last whole one, and goes on from there. (A pipe takes a chunk
// whole or not at all.)
void cutBack() {
  if (!standard || startOfOutput >= 0) {
    static_cast<void>(ftruncate(fd, (standard ? startOfOutput : 0) + bytes));
    static_cast<void>(lseek(fd, 0, SEEK_END));
  }
}

// Writes the arrangements held. Those that cannot be written whole are
// lost to the file, never written in part.
void writeHeld() {
  if (heldBytes == 0 || gaveUp) {
    return;
  }
  if (fd < 0 && firstError == 0) {
    fd = standard ? STDOUT_FILENO : openOutput(O_APPEND);
  }
  if (fd >= 0 && firstError == 0) {
    int error = 0;
    const std::size_t done = writeAll(fd, held.data(), heldBytes, error);
    std::size_t whole = done / arrangementBytes;
    written += static_cast<long long>(whole);
    bytes += static_cast<long long>(whole * arrangementBytes);
    if (done < heldBytes) {
      cutBack();
    }
    if (error != 0) {
      // A file that takes no more than a limit or its disk allows may still
      // have room for some: it gets as many whole arrangements as fit.
      for (whole *= arrangementBytes; whole < heldBytes; whole += arrangementBytes) {
        const char* const next = held.data() + whole;  // NOLINT(*-pointer-arithmetic)
        if (writeAll(fd, next, arrangementBytes, error) < arrangementBytes) {
          cutBack();
          break;
        }
        ++written;
        bytes += static_cast<long long>(arrangementBytes);
      }
      failed(error);
    }
  }
  heldBytes = 0;
}

// Raises the signal that came while an arrangement was written, now that
// the file holds whole arrangements only.
void raiseHeld() {
  if (const int signal = heldSignal; signal != 0) {
    heldSignal = 0;
    static_cast<void>(std::raise(signal));
  }
}

}  // namespace

void chooseOutput(const char* path) {
  standard = std::strcmp(path, STANDARD_OUTPUT) == 0;
  name = standard ? "standard output" : path;
  if (!standard) {
    return;
  }
  // Opened for appending, as by >>, the listing starts at the end of what
  // the file holds, whatever the offset says; a file can be cut back to
  // there, nothing else can.
  struct stat about {};
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);  // NOLINT(*-vararg): POSIX fcntl
  if (fstat(STDOUT_FILENO, &about) == 0 && S_ISREG(about.st_mode)) {
    startOfOutput = flags >= 0 && (static_cast<unsigned>(flags) & O_APPEND) != 0
                        ? about.st_size
                        : lseek(STDOUT_FILENO, 0, SEEK_CUR);
  } else {
    startOfOutput = -1;
    chunk = PIPE_BUF;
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
  const int emptied = openOutput(O_TRUNC);
  if (emptied < 0) {
    return;
  }
  // A pipe, a terminal or a device by that name takes chunks a pipe takes
  // whole.
  struct stat about {};
  chunk = fstat(emptied, &about) == 0 && !S_ISREG(about.st_mode) ? PIPE_BUF : kChunk;
  bytes = 0;
  closeOutput(emptied);
}

void appendOutput(const char* text, std::size_t size) {
  enter();
  ++given;
  if (heldBytes + size > chunk) {
    writeHeld();
  }
  if (firstError == 0 && !gaveUp) {
    std::memcpy(held.data() + heldBytes, text, size);
    heldBytes += size;
    arrangementBytes = size;
  }
  leave();
  raiseHeld();
}

void finishOutput() {
  enter();
  writeHeld();
  if (fd >= 0 && !standard) {
    closeOutput(fd);
  }
  fd = -1;
  leave();
  raiseHeld();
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

long long bytesGiven() {
  return bytes + static_cast<long long>(heldBytes);
}

bool holdWhileWriting(int signal) {
  if (writing == 0) {
    return false;
  }
  heldSignal = signal;
  return true;
}

void writeHeldBeforeEnd() {
  enter();  // a second ending signal meanwhile is held: this one ends the run
  writeHeld();
}
