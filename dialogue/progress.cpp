#include "progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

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
constexpr char kMakeRoom[] = "\033D\033M";       // index, reverse index
constexpr char kToLineBelow[] = "\0337\033D\r";  // save, index, line start
constexpr char kClearAndBack[] = "\033[K\0338";  // clear to the end, restore

std::string twoDigits(long long n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

ProgressLine* active = nullptr;

int terminalWidth() {
  winsize size{};
  // NOLINTNEXTLINE(*-vararg): the terminal's size comes from ioctl
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  return 80;
}

void report(long long found, int firstCell, int cells) {
  active->show(found, firstCell, cells, terminalWidth(), ProgressLine::Clock::now());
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
  if (onCapableTerminal()) {
    active = &line_;
    watchSearch(report);
    watching_ = true;
  }
}

ListingProgress::~ListingProgress() {
  if (watching_) {
    watchSearch(nullptr);
    active = nullptr;
    line_.erase();
  }
}
