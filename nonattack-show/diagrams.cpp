/*
 * Draws boards as lines of text and prints them side by side. add() draws each board into a held
 * slot, and finish() joins the slots line by line once the row is full, or earlier when called or
 * on destruction. The first board added fixes how many fit in a row for the life of the object.
 * finish() takes the number of lines from the first slot, so boards that share a row need equally
 * many ranks.
 */
#include "diagrams.h"

#include <algorithm>

#include "pieces.h"

namespace {

constexpr int kGap = 3;  // columns between diagrams side by side

// A dot for a piece left unnamed.
const char* glyph(int piece) {
  return *pieceGlyph(piece) != '\0' ? pieceGlyph(piece) : "\u25cf";
}

// Light and dark squares and black pieces, from the 256 colours that most
// terminals have.
constexpr char kLight[] = "\033[48;5;223m\033[38;5;16m";
constexpr char kDark[] = "\033[48;5;137m\033[38;5;16m";
constexpr char kPlain[] = "\033[0m";

}  // namespace

const char* pieceGlyph(int piece) {
  const PieceFacts* facts = pieceFacts(piece);
  return facts != nullptr ? facts->glyph : "";
}

char pieceLetter(int piece) {
  const PieceFacts* facts = pieceFacts(piece);
  return facts != nullptr ? facts->letter : '*';
}

std::string fileName(int column) {
  const std::string letter(1, static_cast<char>('a' + column % 26));
  // The minus one makes "aa" follow "z": column 26 gives fileName(0) + "a", and column 31 gives
  // "af".
  return column < 26 ? letter : fileName(column / 26 - 1) + letter;
}

std::string squareName(int row, int column, int rows) {
  return fileName(column) + std::to_string(rows - row);
}

void DiagramRows::draw(const Arrangement& arrangement, const std::string& title,
                       Drawn& drawn) const {
  const int rows = arrangement.rows();
  const int columns = arrangement.columns();
  const int label = rows >= 10 ? 2 : 1;
  // A square is as wide as the longest file's name and a space, so that
  // each name stands under its own square.
  const int square = static_cast<int>(fileName(columns - 1).size()) + 1;
  const auto padding = static_cast<std::size_t>(square) - 1;
  const auto count = static_cast<std::size_t>(rows) + 2;
  drawn.lines.resize(count);
  drawn.widths.resize(count);
  drawn.lines[0] = title;
  drawn.widths[0] = static_cast<int>(title.size());
  for (int row = 0; row < rows; ++row) {
    std::string& line = drawn.lines[static_cast<std::size_t>(row) + 1];
    const std::string rank = std::to_string(rows - row);
    line.assign(static_cast<std::size_t>(label) - rank.size(), ' ');
    line += rank;
    line += ' ';
    for (int column = 0; column < columns; ++column) {
      const bool piece = arrangement.has(row, column);
      const int kind = pieceOn(arrangement, row, column, look_.piece);
      // In colour the last square is padded too, so that its whole width is painted; plain text
      // leaves that padding out.
      if (look_.colour) {
        line += lightSquare(row, column, rows) ? kLight : kDark;
        line += piece ? glyph(kind) : " ";
        line.append(padding, ' ');
      } else {
        line += piece ? pieceLetter(kind) : '.';
        if (column + 1 < columns) {
          line.append(padding, ' ');
        }
      }
    }
    if (look_.colour) {
      line += kPlain;
    }
    // Computed, as the colour codes and glyphs take more bytes than columns. An 8x8 board has
    // squares 2 wide: 1 + 1 + 16 = 18 columns in colour, 17 in plain text.
    drawn.widths[static_cast<std::size_t>(row) + 1] =
        label + 1 + square * columns - (look_.colour ? 0 : square - 1);
  }
  std::string& files = drawn.lines.back();
  files.assign(static_cast<std::size_t>(label) + 1, ' ');
  for (int column = 0; column < columns; ++column) {
    const std::string name = fileName(column);
    files += name;
    if (column + 1 < columns) {
      files.append(static_cast<std::size_t>(square) - name.size(), ' ');
    }
  }
  drawn.widths.back() = static_cast<int>(files.size());
  drawn.width = *std::max_element(drawn.widths.begin(), drawn.widths.end());
}

void DiagramRows::add(const Arrangement& arrangement, const std::string& title) {
  if (perRow_ == 0) {
    Drawn first;
    // Measured without its title, so a long title does not lower the number of diagrams per row.
    draw(arrangement, "", first);
    // The last diagram needs no gap after it, hence kGap on both sides: 80 columns and diagrams 17
    // wide give 83 / 20 = 4. A diagram wider than the screen still gets a row of its own.
    perRow_ = std::max(1, (look_.width + kGap) / (first.width + kGap));
    if (look_.columns > 0) {
      perRow_ = std::min(perRow_, look_.columns);
    }
    held_.resize(static_cast<std::size_t>(perRow_));
  }
  draw(arrangement, title, held_[holding_++]);
  if (holding_ == held_.size()) {
    finish();
  }
}

void DiagramRows::finish() {
  // Keeps the destructor from printing a stray blank line after a row that was already printed.
  if (holding_ == 0) {
    return;
  }
  const std::size_t lines = held_.front().lines.size();
  for (std::size_t k = 0; k < lines; ++k) {
    line_.clear();
    for (std::size_t d = 0; d < holding_; ++d) {
      if (d > 0) {
        // Fills the previous diagram up to its widest line, then adds the gap: a title of 5
        // columns over a board of 17 is followed by 15 spaces.
        const int gap = held_[d - 1].width - held_[d - 1].widths[k] + kGap;
        line_.append(static_cast<std::size_t>(gap), ' ');
      }
      line_ += held_[d].lines[k];
    }
    // Coloured ranks end in the reset code, not a space, so their painted padding stays.
    while (!line_.empty() && line_.back() == ' ') {
      line_.pop_back();
    }
    line_ += '\n';
    out_ << line_;
  }
  out_ << '\n';
  // Only the counter is reset; the slots keep their strings for the next row to overwrite.
  holding_ = 0;
}
