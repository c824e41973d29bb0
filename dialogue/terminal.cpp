/*
 * Judges a stream by its descriptor and the environment: capability is settled once, at
 * construction, while width and NO_COLOR are read afresh at each call.
 */
#include "terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

bool capableTerm() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

}  // namespace

Terminal::Terminal(int fd) : fd_(fd), capable_(isatty(fd) == 1 && capableTerm()) {}

int Terminal::width() const {
  winsize size{};
  // NOLINTNEXTLINE(*-vararg): the terminal's size comes from ioctl
  if (isatty(fd_) == 1 && ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  const char* columns = std::getenv("COLUMNS");
  const long width = columns != nullptr ? std::strtol(columns, nullptr, 10) : 0;
  // COLUMNS of "120x" gives 120, as strtol stops at the x; "abc", "-5" or "100000" gives 80.
  return width > 0 && width < 100'000 ? static_cast<int>(width) : 80;
}

bool Terminal::wantsColour() const {
  const char* noColour = std::getenv("NO_COLOR");
  // An empty NO_COLOR counts as unset.
  return capable_ && (noColour == nullptr || *noColour == '\0');
}
