#include "progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "watch.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kQuietFor = 1s;  // short listings show nothing
constexpr auto kRedrawAfter = 250ms;

// The cursor goes down a line and back for the first drawing, which scrolls
// the screen if the cursor is on its last line; after that, saving and
// restoring the cursor keeps it where the dialogue left it.
constexpr char kMakeRoom[] = "\033D\033M";            // index, reverse index
constexpr char kToLineBelow[] = "\0337\033D\r";       // save, index, line start
constexpr char kClearAndBack[] = "\033[K\0338";       // clear to the end, restore
constexpr char kErase[] = "\0337\033D\r\033[K\0338";  // both, with nothing between

std::string twoDigits(long long n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

ProgressLine* active = nullptr;

// The signals that end a listing early. Their handler may only look at this
// flag and write the erasing bytes, so the line is drawn and erased with them
// held back: they never land in the middle of a drawing.
constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t lineOnScreen = 0;

void takeLineAwayAndEnd(int signal) {
  if (lineOnScreen != 0) {
    const ssize_t ignored = write(STDERR_FILENO, kErase, sizeof kErase - 1);
    static_cast<void>(ignored);  // nothing better can be done while ending
  }
  // The signal is held back while its handler runs; once it returns, the
  // default action ends the process by it.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;  // NOLINT(*-union-access): how POSIX declares it
  sigaction(signal, &byDefault, nullptr);
  static_cast<void>(raise(signal));
}

// Holds the ending signals back while it lives.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : kEndingSignals) {
      sigaddset(&ending, signal);
    }
    sigprocmask(SIG_BLOCK, &ending, &previous_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  SignalsHeld(SignalsHeld&&) = delete;
  SignalsHeld& operator=(SignalsHeld&&) = delete;

 private:
  sigset_t previous_{};
};

int terminalWidth() {
  winsize size{};
  // NOLINTNEXTLINE(*-vararg): the terminal's size comes from ioctl
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  return 80;
}

void report(long long found, int firstCell, int cells) {
  const SignalsHeld held;
  active->show(found, firstCell, cells, terminalWidth(), ProgressLine::Clock::now());
  lineOnScreen = active->shown() ? 1 : 0;
}

bool onCapableTerminal() {
  const char* term = std::getenv("TERM");
  return isatty(STDERR_FILENO) == 1 && term != nullptr && *term != '\0' &&
         std::strcmp(term, "dumb") != 0;
}

}  // namespace

std::string progressText(long long found, int firstCell, int cells,
                         std::chrono::steady_clock::duration spent) {
  const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(spent).count();
  const long long hours = seconds / 3600;
  const std::string minutes = hours > 0 ? std::to_string(hours) + ":" + twoDigits(seconds / 60 % 60)
                                        : std::to_string(seconds / 60);
  return "found " + std::to_string(found) + ", first piece on cell " +
         std::to_string(firstCell + 1) + " of " + std::to_string(cells) + ", " + minutes + ":" +
         twoDigits(seconds % 60);
}

void ProgressLine::show(long long found, int firstCell, int cells, int width,
                        Clock::time_point now) {
  if (now - start_ < kQuietFor || (shown_ && now - drawn_ < kRedrawAfter) || width < 2) {
    return;
  }
  // The last column is left free: writing there makes some terminals wrap.
  const std::string text = progressText(found, firstCell, cells, now - start_).substr(0, width - 1);
  out_ << (shown_ ? "" : kMakeRoom) << kToLineBelow << text << kClearAndBack << std::flush;
  shown_ = true;
  drawn_ = now;
}

void ProgressLine::erase() {
  if (shown_) {
    out_ << kToLineBelow << kClearAndBack << std::flush;
    shown_ = false;
  }
}

ListingProgress::ListingProgress() : line_(std::cerr, ProgressLine::Clock::now()) {
  if (!onCapableTerminal()) {
    return;
  }
  active = &line_;
  watchSearch(report);
  watching_ = true;
  struct sigaction handler {};
  handler.sa_handler = takeLineAwayAndEnd;  // NOLINT(*-union-access): how POSIX declares it
  sigemptyset(&handler.sa_mask);
  for (std::size_t k = 0; k < kEndingSignals.size(); ++k) {
    // A signal that the shell had us ignore, as for a background job, stays ignored.
    sigaction(kEndingSignals.at(k), nullptr, &previous_.at(k));
    if (previous_.at(k).sa_handler != SIG_IGN) {  // NOLINT(*-union-access)
      sigaction(kEndingSignals.at(k), &handler, nullptr);
    }
  }
}

ListingProgress::~ListingProgress() {
  if (!watching_) {
    return;
  }
  const SignalsHeld held;
  watchSearch(nullptr);
  active = nullptr;
  line_.erase();
  lineOnScreen = 0;
  for (std::size_t k = 0; k < kEndingSignals.size(); ++k) {
    sigaction(kEndingSignals.at(k), &previous_.at(k), nullptr);
  }
}
