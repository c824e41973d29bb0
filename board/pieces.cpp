/*
 * Matches a typed word to a piece code and words the lists of names and codes, all out of kPieces.
 */
#include "pieces.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// Only `text` is lowered, so the names in kPieces must be in lower case to match.
bool sameName(std::string_view text, const char* name) {
  if (name == nullptr) {
    return false;
  }
  const std::string_view known = name;
  return std::equal(text.begin(), text.end(), known.begin(), known.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

}  // namespace

int pieceCode(std::string_view text) {
  for (const PieceFacts& piece : kPieces) {
    // Digits must be spelled as to_string writes them: "4" gives 4, but "04" gives 0.
    if (sameName(text, piece.name) || sameName(text, piece.chessName) ||
        text == std::to_string(piece.code)) {
      return piece.code;
    }
  }
  return 0;
}

std::string pieceNames() {
  std::vector<const char*> names;
  for (const PieceFacts& piece : kPieces) {
    if (piece.chessName != nullptr) {
      names.push_back(piece.chessName);
    }
    names.push_back(piece.name);
  }
  std::string text = names.front();
  for (std::size_t k = 1; k < names.size(); ++k) {
    // Of six names, the one at k = 5 gets " or ".
    text += (k + 1 < names.size() ? ", " : " or ") + std::string(names[k]);
  }
  return text;
}

std::string pieceCodes() {
  return std::to_string(kFirstPiece) + " to " + std::to_string(kLastPiece);
}
