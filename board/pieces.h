#pragma once

#include <array>
#include <string>
#include <string_view>

// Piece codes as the user types them. Any other code is a piece that attacks
// nothing.
enum PieceType : int { Knight = 1, King = 2, Queen = 3, Bishop = 4, Castle = 5 };

// The modes as the user types them, which are what `call` is asked to do:
// list every arrangement, or only tell whether one exists.
enum Mode : int { AllArrangements = 1, MaximalNumber = 2 };

// What the programs know of a piece besides its moves, which only the
// board's marking operations state.
struct PieceFacts {
  PieceType code;
  const char* name;       // as the dialogue's menu names it
  const char* chessName;  // as chess players name it, where that differs, or nullptr
  char letter;            // in plain diagrams and in FEN
  const char* glyph;      // the solid chess glyph, which reads best on coloured squares
  const char* russian;    // as nonattack-mini's menu names it, in Russian in Latin letters
};

// Every piece, in the order of their codes: the one table that the command
// lines, the menus, the help texts, the completion, the diagrams and the
// engines read.
inline constexpr std::array<PieceFacts, 5> kPieces = {{
    {Knight, "knight", nullptr, 'N', "\u265e", "kon"},
    {King, "king", nullptr, 'K', "\u265a", "korol"},
    {Queen, "queen", nullptr, 'Q', "\u265b", "koroleva"},
    {Bishop, "bishop", nullptr, 'B', "\u265d", "slon"},
    {Castle, "castle", "rook", 'R', "\u265c", "lad"},
}};

// The dialogues' menu of pieces: "1 - knight\n2 - king\n...", each named by
// `nameOf`, without a line end after the last.
template <typename NameOf>
std::string pieceMenu(NameOf nameOf) {
  std::string menu;
  for (const PieceFacts& piece : kPieces) {
    menu += (menu.empty() ? "" : "\n") + std::to_string(piece.code) + " - " + nameOf(piece);
  }
  return menu;
}
inline constexpr int kFirstPiece = kPieces.front().code;
inline constexpr int kLastPiece = kPieces.back().code;

// The facts of the piece of code `code`, or nullptr for a code that names no
// piece (one that attacks nothing). The search asks it at every level, so it
// is inline.
constexpr const PieceFacts* pieceFacts(int code) {
  return code >= kFirstPiece && code <= kLastPiece
             ? &kPieces[static_cast<std::size_t>(code - kFirstPiece)]
             : nullptr;
}

// The code of a piece named as a command line names it: by its name or its
// chess name, in any case, or by its code in digits; 0 for anything else.
int pieceCode(std::string_view text);

// The names a command line takes, as a sentence lists them: "knight, king,
// queen, bishop, rook or castle".
std::string pieceNames();

// The range of the codes, as "1 to 5".
std::string pieceCodes();
