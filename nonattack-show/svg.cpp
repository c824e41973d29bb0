#include "svg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <type_traits>

#include "diagrams.h"
#include "signals.h"

namespace {

// Sizes in the picture's units (pixels at 100%).
constexpr int kSquare = 24;
constexpr int kLabel = 18;   // the column of ranks
constexpr int kTitle = 22;   // the line above a board
constexpr int kFiles = 18;   // the line of files below a board
constexpr int kMargin = 16;  // around and between diagrams

int cellWidth(int columns) {
  return kLabel + columns * kSquare + kMargin;
}

int cellHeight(int rows) {
  return kTitle + rows * kSquare + kFiles + kMargin;
}

// The file being written, for a signal that ends the run to remove. It is
// only ever changed with the ending signals held, so that the handler finds
// either a whole name or none.
std::array<char, 4096> writing{};

void removeAndEnd(int signal) {
  if (writing[0] != '\0') {
    unlink(writing.data());
  }
  endBySignal(signal);
}

// An element's start tag, its attributes added one by one.
class Tag {
 public:
  explicit Tag(const char* name) : text_(std::string("<") + name) {}

  Tag& set(const char* name, const std::string& value) {
    text_ += std::string(" ") + name + "='" + value + "'";
    return *this;
  }
  template <typename Number, typename = std::enable_if_t<std::is_integral_v<Number>>>
  Tag& set(const char* name, Number value) {
    return set(name, std::to_string(value));
  }

  // The element with nothing in it, or the start of one with `content`.
  std::string alone() const { return text_ + "/>"; }
  std::string with(const std::string& content, const char* name) const {
    return text_ + ">" + content + "</" + name + ">";
  }

 private:
  std::string text_;
};

// A piece's glyph, or a dot for a piece left unnamed, within a square at
// the origin.
std::string drawing(int piece) {
  if (*pieceGlyph(piece) == '\0') {
    return Tag("circle")
        .set("cx", kSquare / 2)
        .set("cy", kSquare / 2)
        .set("r", kSquare / 3)
        .set("fill", "#111")
        .alone();
  }
  return Tag("text")
      .set("class", "glyph")
      .set("x", kSquare / 2)
      .set("y", kSquare - 5)
      .set("text-anchor", "middle")
      .with(pieceGlyph(piece), "text");
}

// The id of the drawing of a piece of a file of several kinds, of kind
// `kind`, such as "piece-K"; a file of one kind's piece is "piece".
std::string pieceId(int kind) {
  return kind == 0 ? std::string("piece") : std::string("piece-") + pieceLetter(kind);
}

}  // namespace

bool SvgPicture::add(const Arrangement& arrangement, const std::string& title) {
  if (count_ >= kMostDiagrams) {
    return false;
  }
  rows_ = arrangement.rows();
  columns_ = arrangement.columns();
  const int perRow = perRow_ > 0 ? perRow_ : 8;
  const long long at = count_++;
  const long long x = kMargin + (at % perRow) * cellWidth(columns_);
  const long long y = kMargin + (at / perRow) * cellHeight(rows_);
  std::string inside =
      Tag("text").set("class", "title").set("x", kLabel).set("y", 16).with(title, "text") +
      Tag("use").set("xlink:href", "#board").set("y", kTitle).alone();
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      if (arrangement.has(row, column)) {
        const int kind = arrangement.kind(row, column);
        kindsUsed_ |= 1U << kind;
        inside += Tag("use")
                      .set("xlink:href", "#" + pieceId(kind))
                      .set("x", kLabel + column * kSquare)
                      .set("y", kTitle + row * kSquare)
                      .alone();
      }
    }
  }
  diagrams_ +=
      Tag("g")
          .set("transform", "translate(" + std::to_string(x) + "," + std::to_string(y) + ")")
          .with(inside, "g") +
      "\n";
  return true;
}

std::string SvgPicture::picture() const {
  const int perRow = static_cast<int>(std::min<long long>(perRow_ > 0 ? perRow_ : 8, count_));
  const long long lines = (count_ + perRow - 1) / perRow;
  const long long width = kMargin + static_cast<long long>(perRow) * cellWidth(columns_);
  const long long height = kMargin + lines * cellHeight(rows_);

  std::string board;
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      board += Tag("rect")
                   .set("x", kLabel + column * kSquare)
                   .set("y", row * kSquare)
                   .set("width", kSquare)
                   .set("height", kSquare)
                   .set("fill", lightSquare(row, column, rows_) ? "#f0d9b5" : "#b58863")
                   .alone();
    }
    board += Tag("text")
                 .set("class", "coordinate")
                 .set("x", kLabel - 4)
                 .set("y", row * kSquare + kSquare / 2 + 4)
                 .set("text-anchor", "end")
                 .with(std::to_string(rows_ - row), "text");
  }
  for (int column = 0; column < columns_; ++column) {
    board += Tag("text")
                 .set("class", "coordinate")
                 .set("x", kLabel + column * kSquare + kSquare / 2)
                 .set("y", rows_ * kSquare + 13)
                 .set("text-anchor", "middle")
                 .with(fileName(column), "text");
  }
  const std::string style =
      "text{font-family:'DejaVu Sans','Noto Sans Symbols 2','Segoe UI Symbol',sans-serif;"
      "fill:#333}.title{font-size:14px}.coordinate{font-size:11px}"
      ".glyph{font-size:20px;fill:#111}";
  std::string defs = Tag("g").set("id", "board").with(board, "g") + "\n";
  // The file's one piece even where no diagram holds it, as before there
  // were kinds; each other kind where a diagram holds it.
  for (int kind = 0; kind < (1 << Arrangement::kKindBits); ++kind) {
    if ((kindsUsed_ & (1U << kind)) != 0 || (kind == 0 && (kindsUsed_ & ~1U) == 0)) {
      defs +=
          Tag("g").set("id", pieceId(kind)).with(drawing(kind != 0 ? kind : piece_), "g") + "\n";
    }
  }
  const std::string content =
      "\n" + Tag("style").with(style, "style") + "\n" +
      Tag("rect").set("width", "100%").set("height", "100%").set("fill", "#fff").alone() + "\n" +
      Tag("defs").with("\n" + defs, "defs") + "\n" + diagrams_;
  return R"(<?xml version="1.0" encoding="UTF-8"?>)"
         "\n" +
         Tag("svg")
             .set("xmlns", "http://www.w3.org/2000/svg")
             .set("xmlns:xlink", "http://www.w3.org/1999/xlink")
             .set("width", width)
             .set("height", height)
             .set("viewBox", "0 0 " + std::to_string(width) + " " + std::to_string(height))
             .with(content, "svg") +
         "\n";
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

// The temporary file's name, for the handler; "" for none.
void track(const std::string& path) {
  std::copy(path.begin(), path.end(), writing.begin());
  writing.at(path.size()) = '\0';
}

}  // namespace

bool SvgPicture::write(const std::string& path, std::string& error) const {
  const std::string svg = picture();
  std::string temporary = path + ".XXXXXX";  // beside it, so that renaming moves nothing
  if (temporary.size() >= writing.size()) {
    error = "cannot write " + path + ": " + std::strerror(ENAMETOOLONG);
    return false;
  }
  // While the temporary file exists, a signal that ends the run takes it
  // away first; it is made and named, and renamed or removed, with the
  // signals held, so that it is never left behind nor another file removed.
  const EndingSignals caught(removeAndEnd);
  int fd = -1;
  int reason = 0;
  {
    const SignalsHeld held;
    fd = mkstemp(temporary.data());
    if (fd < 0) {
      reason = errno;
    } else {
      track(temporary);
    }
  }
  if (fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(reason);
    return false;
  }
  reason = fchmod(fd, modeOfNewFiles()) == 0 ? writeAll(fd, svg) : errno;
  if (close(fd) != 0 && reason == 0) {
    reason = errno;
  }
  const SignalsHeld held;
  if (reason == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
    reason = errno;
  }
  if (reason != 0) {
    unlink(temporary.c_str());
  }
  track("");
  if (reason != 0) {
    error = "cannot write " + path + ": " + std::strerror(reason);
    return false;
  }
  return true;
}

bool SvgPicture::mayReplace(const std::string& path, std::string& error) {
  std::ifstream existing(path, std::ios::binary);
  if (!existing) {
    return true;  // nothing there, or nothing that can be read and so lost
  }
  std::string start(5, '\0');
  existing.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<std::size_t>(existing.gcount()));
  if (start.rfind("<?xml", 0) == 0 || start.rfind("<svg", 0) == 0) {
    return true;
  }
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                               ? path.substr(0, dot)
                               : path;
  const std::string other = path != stem + ".svg" ? stem + ".svg" : stem + "-picture.svg";
  error = path + " is there and is not a picture, so it is left as it is; name another file " +
          "for --svg, such as " + other;
  return false;
}
