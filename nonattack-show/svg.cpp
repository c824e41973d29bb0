#include "svg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// Sizes in the picture's units (pixels at 100%).
constexpr int kSquare = 24;
constexpr int kLabel = 18;   // the column of ranks
constexpr int kTitle = 22;   // the line above a board
constexpr int kFiles = 18;   // the line of files below a board
constexpr int kMargin = 16;  // around and between diagrams

const char* glyph(int piece) {
  switch (piece) {
    case 1: return "\u265e";
    case 2: return "\u265a";
    case 3: return "\u265b";
    case 4: return "\u265d";
    case 5: return "\u265c";
    default: return "";
  }
}

int cellWidth(int side) {
  return kLabel + side * kSquare + kMargin;
}

int cellHeight(int side) {
  return kTitle + side * kSquare + kFiles + kMargin;
}

// The file being written, for a signal that ends the run to remove.
std::array<char, 4096> writing{};

void removeAndEnd(int signal) {
  if (writing[0] != '\0') {
    unlink(writing.data());
  }
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;  // NOLINT(*-union-access): how POSIX declares it
  sigaction(signal, &byDefault, nullptr);
  static_cast<void>(raise(signal));
}

}  // namespace

bool SvgPicture::add(const Arrangement& arrangement, const std::string& title) {
  if (count_ >= kMostDiagrams) {
    return false;
  }
  side_ = arrangement.side;
  const int columns = columns_ > 0 ? columns_ : 8;
  const long long at = count_++;
  const long long x = kMargin + (at % columns) * cellWidth(side_);
  const long long y = kMargin + (at / columns) * cellHeight(side_);
  std::string& out = diagrams_;
  out += "<g transform=\"translate(" + std::to_string(x) + "," + std::to_string(y) + ")\">";
  out += "<text class=\"title\" x=\"" + std::to_string(kLabel) + "\" y=\"16\">" + title +
         "</text><use xlink:href=\"#board\" y=\"" + std::to_string(kTitle) + "\"/>";
  for (int row = 0; row < side_; ++row) {
    for (int column = 0; column < side_; ++column) {
      if (arrangement.has(row, column)) {
        out += "<use xlink:href=\"#piece\" x=\"" + std::to_string(kLabel + column * kSquare) +
               "\" y=\"" + std::to_string(kTitle + row * kSquare) + "\"/>";
      }
    }
  }
  out += "</g>\n";
  return true;
}

std::string SvgPicture::picture() const {
  const int columns = static_cast<int>(std::min<long long>(columns_ > 0 ? columns_ : 8, count_));
  const long long rows = (count_ + columns - 1) / columns;
  const long long width = 2 * kMargin + columns * cellWidth(side_) - kMargin;
  const long long height = 2 * kMargin + rows * cellHeight(side_) - kMargin;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" ";
  svg += "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) + "\">\n";
  svg +=
      "<style>text{font-family:'DejaVu Sans','Noto Sans Symbols 2','Segoe UI Symbol',sans-serif;"
      "fill:#333}.title{font-size:14px}.coordinate{font-size:11px}"
      ".glyph{font-size:20px;fill:#111}</style>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n<defs>\n<g id=\"board\">";
  for (int row = 0; row < side_; ++row) {
    for (int column = 0; column < side_; ++column) {
      svg += "<rect x=\"" + std::to_string(kLabel + column * kSquare) + "\" y=\"" +
             std::to_string(row * kSquare) + "\" width=\"" + std::to_string(kSquare) +
             "\" height=\"" + std::to_string(kSquare) + "\" fill=\"" +
             ((row + column) % 2 == 0 ? "#f0d9b5" : "#b58863") + "\"/>";
    }
    svg += "<text class=\"coordinate\" x=\"" + std::to_string(kLabel - 4) + "\" y=\"" +
           std::to_string(row * kSquare + kSquare / 2 + 4) + "\" text-anchor=\"end\">" +
           std::to_string(side_ - row) + "</text>";
  }
  for (int column = 0; column < side_; ++column) {
    svg += "<text class=\"coordinate\" x=\"" +
           std::to_string(kLabel + column * kSquare + kSquare / 2) + "\" y=\"" +
           std::to_string(side_ * kSquare + 13) + "\" text-anchor=\"middle\">" +
           static_cast<char>('a' + column) + "</text>";
  }
  svg += "</g>\n<g id=\"piece\">";
  if (piece_ >= 1 && piece_ <= 5) {
    svg += "<text class=\"glyph\" x=\"" + std::to_string(kSquare / 2) + "\" y=\"" +
           std::to_string(kSquare - 5) + "\" text-anchor=\"middle\">" + glyph(piece_) + "</text>";
  } else {
    svg += "<circle cx=\"" + std::to_string(kSquare / 2) + "\" cy=\"" +
           std::to_string(kSquare / 2) + "\" r=\"" + std::to_string(kSquare / 3) +
           "\" fill=\"#111\"/>";
  }
  svg += "</g>\n</defs>\n" + diagrams_ + "</svg>\n";
  return svg;
}

namespace {

// The mode a file made in the ordinary way gets: what the umask leaves of
// 0666. (The umask can only be read by setting it.)
mode_t modeOfNewFiles() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// 0 once all of `text` is written, else the reason.
int writeAll(int fd, const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t done = ::write(fd, &text[at], text.size() - at);
    if (done < 0 && errno != EINTR) {
      return errno;
    }
    at += done > 0 ? static_cast<std::size_t>(done) : 0;
  }
  return 0;
}

// While it lives, a signal that ends the run takes the file being written
// away first.
class RemovedIfEnded {
 public:
  RemovedIfEnded() {
    struct sigaction handler {};
    handler.sa_handler = removeAndEnd;  // NOLINT(*-union-access): how POSIX declares it
    sigemptyset(&handler.sa_mask);
    for (std::size_t k = 0; k < kEnding.size(); ++k) {
      sigaction(kEnding.at(k), &handler, &previous_.at(k));
    }
  }
  ~RemovedIfEnded() {
    for (std::size_t k = 0; k < kEnding.size(); ++k) {
      sigaction(kEnding.at(k), &previous_.at(k), nullptr);
    }
    writing[0] = '\0';
  }
  // The file to take away, of fewer characters than `writing` holds.
  static void track(const std::string& path) {
    std::copy(path.begin(), path.end(), writing.begin());
    writing.at(path.size()) = '\0';
  }

  RemovedIfEnded(const RemovedIfEnded&) = delete;
  RemovedIfEnded& operator=(const RemovedIfEnded&) = delete;
  RemovedIfEnded(RemovedIfEnded&&) = delete;
  RemovedIfEnded& operator=(RemovedIfEnded&&) = delete;

 private:
  static constexpr std::array<int, 3> kEnding = {SIGINT, SIGTERM, SIGHUP};
  std::array<struct sigaction, 3> previous_{};
};

}  // namespace

bool SvgPicture::write(const std::string& path, std::string& error) const {
  const std::string svg = picture();
  std::string temporary = path + ".XXXXXX";  // beside it, so that renaming moves nothing
  if (temporary.size() >= writing.size()) {
    error = "cannot write " + path + ": " + std::strerror(ENAMETOOLONG);
    return false;
  }
  const RemovedIfEnded removed;
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  RemovedIfEnded::track(temporary);
  int reason = fchmod(fd, modeOfNewFiles()) == 0 ? writeAll(fd, svg) : errno;
  if (close(fd) != 0 && reason == 0) {
    reason = errno;
  }
  if (reason == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
    reason = errno;
  }
  if (reason != 0) {
    unlink(temporary.c_str());
    error = "cannot write " + path + ": " + std::strerror(reason);
    return false;
  }
  return true;
}
