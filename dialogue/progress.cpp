#include "progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "output_file.h"
#include "share_out.h"
#include "watch.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kQuietFor = 1s;  // short listings show nothing
constexpr auto kRedrawAfter = 250ms;

// The cursor goes down a line and back for the first drawing, which scrolls
// the screen if the cursor is on its last line; after that, saving and
// restoring the cursor keeps it where the program left it.
constexpr char kMakeRoom[] = "\033D\033M";       // index, reverse index
constexpr char kToLineBelow[] = "\0337\033D\r";  // save, index, line start
constexpr char kClearAndBack[] = "\033[K\0338";  // clear to the end, restore
// The line left by a signal takes the progress line's place for good, and
// the shell's prompt comes after it.
constexpr char kToLineInPlace[] = "\033D\r";  // index, line start
constexpr char kEndInPlace[] = "\033[K\n";    // clear to the end, next line

// Text put together in a buffer of its own, with nothing that a signal
// handler may not do. What does not fit is left out.
class SafeText {
 public:
  SafeText(char* text, std::size_t size) : text_(text), size_(size) {}

  SafeText& add(const char* part) {
    // NOLINTBEGIN(*-pointer-arithmetic): C strings and a C buffer
    for (; *part != '\0' && used_ < size_; ++part) {
      text_[used_++] = *part;
    }
    // NOLINTEND(*-pointer-arithmetic)
    return *this;
  }

  // A whole number in groups of three digits.
  SafeText& add(long long n) {
    std::array<char, 32> digits{};  // backwards, with the commas
    std::size_t k = 0;
    unsigned long long rest =
        n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    do {
      if (k % 4 == 3) {
        digits.at(k++) = ',';
      }
      digits.at(k++) = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    if (n < 0) {
      digits.at(k++) = '-';
    }
    while (k > 0 && used_ < size_) {
      text_[used_++] = digits.at(--k);  // NOLINT(*-pointer-arithmetic): a C buffer
    }
    return *this;
  }

  std::size_t size() const { return used_; }

 private:
  char* text_;
  std::size_t size_;
  std::size_t used_ = 0;
};

std::string twoDigits(long long n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// "0:03", "59:59", "1:00:05".
std::string clockText(std::chrono::steady_clock::duration spent) {
  const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(spent).count();
  const long long hours = seconds / 3600;
  const std::string minutes = hours > 0 ? std::to_string(hours) + ":" + twoDigits(seconds / 60 % 60)
                                        : std::to_string(seconds / 60);
  return minutes + ":" + twoDigits(seconds % 60);
}

// What the signal handler reads: set before it is put in place.
const char* programName = "";
std::size_t (*lastWordsNow)(char* text, std::size_t size) = nullptr;
const CountWatch* countWatch = nullptr;

// The signals that end work early. Their handler may only look at this flag
// and at atomic counts, and write its line, so the progress line is drawn
// and erased with them held back: they never land in the middle of a
// drawing.
constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t lineOnScreen = 0;

// While ending there is nothing better to do than to try.
void tryToWrite(const char* text, std::size_t size) {
  const ssize_t ignored = write(STDERR_FILENO, text, size);
  static_cast<void>(ignored);
}

void endWork(int signal) {
  if (holdWhileWriting(signal)) {
    return;  // raised again once the arrangement being written is whole
  }
  if (lineOnScreen != 0) {
    std::array<char, 512> text{};
    const std::size_t length = lastWordsNow(text.data(), text.size());
    tryToWrite(kToLineInPlace, sizeof kToLineInPlace - 1);
    tryToWrite(text.data(), length);
    tryToWrite(kEndInPlace, sizeof kEndInPlace - 1);
  }
  // The signal is held back while its handler runs; once it returns, the
  // default action ends the process by it.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;  // NOLINT(*-union-access): how POSIX declares it
  sigaction(signal, &byDefault, nullptr);
  static_cast<void>(raise(signal));
}

std::size_t listingWords(char* text, std::size_t size) {
  return interruptedText(programName, arrangementsGiven(), arrangementsWritten(), outputName(),
                         text, size);
}

std::size_t countingWords(char* text, std::size_t size) {
  return interruptedCountText(programName, countWatch->done, countWatch->branches,
                              countWatch->counted, text, size);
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

ListingProgress* listing = nullptr;

bool onCapableTerminal() {
  const char* term = std::getenv("TERM");
  return isatty(STDERR_FILENO) == 1 && term != nullptr && *term != '\0' &&
         std::strcmp(term, "dumb") != 0;
}

}  // namespace

std::string grouped(long long n) {
  std::array<char, 32> text{};
  SafeText digits(text.data(), text.size());
  digits.add(n);
  return {text.data(), digits.size()};
}

std::string sizeText(long long bytes) {
  constexpr const char* units[] = {"B", "kB", "MB", "GB", "TB", "PB", "EB"};
  int unit = 0;
  for (; bytes >= 1000 && unit < 6; ++unit) {
    bytes /= 1000;
  }
  return std::to_string(bytes) + " " + units[unit];
}

std::string progressText(long long found, long long bytes, int firstCell, int cells,
                         std::chrono::steady_clock::duration spent) {
  return "found " + grouped(found) + " (" + sizeText(bytes) + "), first piece on cell " +
         std::to_string(firstCell + 1) + " of " + std::to_string(cells) + ", " + clockText(spent);
}

std::size_t interruptedText(const char* program, long long given, long long written,
                            const char* file, char* text, std::size_t size) {
  SafeText line(text, size);
  line.add(program).add(": interrupted ");
  if (given == 0) {
    line.add("before the first arrangement; ").add(file).add(" is empty");
  } else if (given == 1) {
    line.add("after 1 arrangement, ").add(written == 1 ? "whole in " : "not written to ").add(file);
  } else {
    line.add("after ").add(given).add(" arrangements, ");
    if (written == given) {
      line.add("all of them");
    } else {
      line.add(written).add(" of them");
    }
    line.add(" whole in ").add(file);
  }
  return line.size();
}

std::string countingText(long long done, long long of, long long found,
                         std::chrono::steady_clock::duration spent) {
  return "counting: " + std::to_string(of > 0 ? done * 100 / of : 0) + "% done" +
         (found > 0 ? ", " + grouped(found) + " found so far" : "") + ", " + clockText(spent);
}

std::size_t interruptedCountText(const char* program, long long done, long long of, long long found,
                                 char* text, std::size_t size) {
  SafeText line(text, size);
  line.add(program).add(": interrupted while counting, ").add(of > 0 ? done * 100 / of : 0);
  line.add("% done");
  if (found > 0) {
    line.add(", ").add(found).add(" found so far");
  }
  return line.size();
}

bool ProgressLine::due(Clock::time_point now) const {
  return now - start_ >= kQuietFor && (!shown_ || now - drawn_ >= kRedrawAfter);
}

void ProgressLine::show(const std::string& text, int width, Clock::time_point now) {
  if (!due(now) || width < 2) {
    return;
  }
  // The last column is left free: writing there makes some terminals wrap.
  out_ << (shown_ ? "" : kMakeRoom) << kToLineBelow << text.substr(0, width - 1) << kClearAndBack
       << std::flush;
  shown_ = true;
  drawn_ = now;
}

void ProgressLine::erase() {
  if (shown_) {
    out_ << kToLineBelow << kClearAndBack << std::flush;
    shown_ = false;
  }
}

TerminalProgress::TerminalProgress(const char* program, LastWords lastWords)
    : line_(std::cerr, ProgressLine::Clock::now()), onTerminal_(onCapableTerminal()) {
  if (!onTerminal_) {
    return;
  }
  programName = program;
  lastWordsNow = lastWords;
  struct sigaction handler {};
  handler.sa_handler = endWork;  // NOLINT(*-union-access): how POSIX declares it
  sigemptyset(&handler.sa_mask);
  // No SA_RESTART: a write held up by a signal gives up at once, so that the
  // arrangement file is left whole and the signal ends the run.
  for (std::size_t k = 0; k < kEndingSignals.size(); ++k) {
    // A signal that the shell had us ignore, as for a background job, stays ignored.
    sigaction(kEndingSignals.at(k), nullptr, &previous_.at(k));
    if (previous_.at(k).sa_handler != SIG_IGN) {  // NOLINT(*-union-access)
      sigaction(kEndingSignals.at(k), &handler, nullptr);
    }
  }
}

TerminalProgress::~TerminalProgress() {
  if (!onTerminal_) {
    return;
  }
  const SignalsHeld held;
  line_.erase();
  lineOnScreen = 0;
  for (std::size_t k = 0; k < kEndingSignals.size(); ++k) {
    sigaction(kEndingSignals.at(k), &previous_.at(k), nullptr);
  }
}

void TerminalProgress::show(const std::string& text, ProgressLine::Clock::time_point now) {
  const SignalsHeld held;
  line_.show(text, terminalWidth(), now);
  lineOnScreen = line_.shown() ? 1 : 0;
}

void ListingProgress::report(long long found, int firstCell, int cells) {
  const auto now = ProgressLine::Clock::now();
  if (listing->line().due(now)) {
    listing->show(
        progressText(found, bytesWritten(), firstCell, cells, now - listing->line().start()), now);
  }
}

ListingProgress::ListingProgress(const char* program) : TerminalProgress(program, listingWords) {
  if (onTerminal()) {
    listing = this;
    watchSearch(report);
  }
}

ListingProgress::~ListingProgress() {
  if (onTerminal()) {
    const SignalsHeld held;
    watchSearch(nullptr);
    listing = nullptr;
  }
}

CountingProgress::CountingProgress(const char* program, const CountWatch& watch)
    : TerminalProgress(program, countingWords), watch_(watch) {
  countWatch = &watch;
}

CountingProgress::~CountingProgress() = default;

void CountingProgress::update() {
  const auto now = ProgressLine::Clock::now();
  if (onTerminal() && line().due(now)) {
    show(countingText(watch_.done, watch_.branches, watch_.counted, now - line().start()), now);
  }
}
