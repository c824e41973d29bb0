#include "diagrams.h"

#include <algorithm>

namespace {

constexpr int kGap = 3;  // columns between diagrams side by side

// Glyphs of the solid set, which read best on coloured squares; a dot for
// a piece left unnamed.
const char* glyph(int piece) {
  switch (piece) {
    case 1: return "\u265e";
    case 2: return "\u265a";
    case 3: return "\u265b";
    case 4: return "\u265d";
    case 5: return "\u265c";
    default: return "\u25cf";
  }
}

// Light and dark squares and black pieces, from the 256 colours that most
// terminals have.
constexpr char kLight[] = "\033[48;5;223m\033[38;5;16m";
constexpr char kDark[] = "\033[48;5;137m\033[38;5;16m";
constexpr char kPlain[] = "\033[0m";

std::string padded(const std::string& text, int width) {
  return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))),
                     ' ') +
         text;
}

}  // namespace

char pieceLetter(int piece) {
  constexpr char letters[] = "*NKQBR";
  return piece >= 1 && piece <= 5 ? letters[piece] : '*';
}

std::string squareName(int row, int column, int side) {
  return static_cast<char>('a' + column) + std::to_string(side - row);
}

DiagramRows::Drawn DiagramRows::draw(const Arrangement& arrangement,
                                     const std::string& title) const {
  const int side = arrangement.side;
  const int label = side >= 10 ? 2 : 1;
  Drawn drawn;
  drawn.lines.push_back(title);
  drawn.widths.push_back(static_cast<int>(title.size()));
  for (int row = 0; row < side; ++row) {
    std::string line = padded(std::to_string(side - row), label) + " ";
    for (int column = 0; column < side; ++column) {
      const bool piece = arrangement.has(row, column);
      if (look_.colour) {
        line += (row + column) % 2 == 0 ? kLight : kDark;
        line += piece ? glyph(look_.piece) : " ";
        line += " ";
      } else {
        line += piece ? pieceLetter(look_.piece) : '.';
        line += column + 1 < side ? " " : "";
      }
    }
    drawn.lines.push_back(line + (look_.colour ? kPlain : ""));
    drawn.widths.push_back(label + 1 + 2 * side - (look_.colour ? 0 : 1));
  }
  std::string files = std::string(static_cast<std::size_t>(label + 1), ' ');
  for (int column = 0; column < side; ++column) {
    files += static_cast<char>('a' + column);
    files += column + 1 < side ? " " : "";
  }
  drawn.lines.push_back(files);
  drawn.widths.push_back(label + 2 * side);
  return drawn;
}

void DiagramRows::add(const Arrangement& arrangement, const std::string& title) {
  if (perRow_ == 0) {
    const Drawn first = draw(arrangement, "");
    const int width = *std::max_element(first.widths.begin(), first.widths.end());
    perRow_ = std::max(1, (look_.width + kGap) / (width + kGap));
    if (look_.columns > 0) {
      perRow_ = std::min(perRow_, look_.columns);
    }
  }
  held_.push_back(draw(arrangement, title));
  if (static_cast<int>(held_.size()) == perRow_) {
    finish();
  }
}

void DiagramRows::finish() {
  if (held_.empty()) {
    return;
  }
  std::vector<int> widths(held_.size());
  std::transform(held_.begin(), held_.end(), widths.begin(), [](const Drawn& drawn) {
    return *std::max_element(drawn.widths.begin(), drawn.widths.end());
  });
  const std::size_t lines = held_.front().lines.size();
  for (std::size_t k = 0; k < lines; ++k) {
    std::string line;
    for (std::size_t d = 0; d < held_.size(); ++d) {
      if (d > 0) {
        line += std::string(static_cast<std::size_t>(widths[d - 1] - held_[d - 1].widths[k] + kGap),
                            ' ');
      }
      line += held_[d].lines[k];
    }
    while (!line.empty() && line.back() == ' ') {
      line.pop_back();
    }
    out_ << line << '\n';
  }
  out_ << '\n';
  held_.clear();
}
