/*
 * Turns a set of pieces from text into counts by kind and back. readPieceSet() checks the
 * characters of the whole text first, then takes one count and letter at a time, and stops at the
 * first fault with the reason in `wrong`. What text() writes for a set read this way reads back as
 * the same set.
 */
#include "piece_set.h"

#include <algorithm>
#include <cctype>
#include <numeric>

int PieceSet::total() const {
  return std::accumulate(counts.begin(), counts.end(), 0);
}

int PieceSet::kinds() const {
  return static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int n) { return n > 0; }));
}

std::string PieceSet::text() const {
  std::string text;
  for (int kind = 0; kind < kKinds; ++kind) {
    if (counts[static_cast<std::size_t>(kind)] > 0) {
      text += std::to_string(counts[static_cast<std::size_t>(kind)]) + letter(kind);
    }
  }
  return text;
}

namespace {

// The kind whose letter `c` is, in either case, or -1.
int kindOf(char c) {
  for (int kind = 0; kind < PieceSet::kKinds; ++kind) {
    // Only `c` is raised to upper case, so the letters of the table must be capitals to match.
    if (std::toupper(static_cast<unsigned char>(c)) == PieceSet::letter(kind)) {
      return kind;
    }
  }
  return -1;
}

std::string letterList() {
  std::string list;
  for (int kind = 0; kind < PieceSet::kKinds; ++kind) {
    list += kind == 0 ? "" : kind + 1 == PieceSet::kKinds ? " and " : ", ";
    list += PieceSet::letter(kind);
  }
  return list;
}

bool isDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::optional<PieceSet> readPieceSet(std::string_view text, std::string& wrong) {
  const auto fail = [&](std::string why) {
    wrong = std::move(why);
    return std::nullopt;
  };
  if (text.empty()) {
    return fail("no pieces: give them as 2K2Q2B1N");
  }
  // Whatever is neither a digit nor a letter spoils the whole set; an
  // unknown letter is worth its own word.
  for (const char c : text) {
    // This pass runs before any pair is read, so "2X+" is refused for the plus and not for the X.
    if (!isDigit(c) && std::isalpha(static_cast<unsigned char>(c)) == 0) {
      return fail('"' + std::string(text) + "\" is not a set of pieces such as 2K2Q2B1N");
    }
  }
  PieceSet set;
  std::array<bool, PieceSet::kKinds> given{};
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    int count = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
      // Saturated rather than overflowed: any count past a board is as good
      // as any other.
      count = std::min(PieceSet::kPastAnyBoard, count * 10 + (text[at] - '0'));
    }
    // Tells a count left out from a count of zero: "K" means one king, "0K" is refused below.
    const bool written = at > start;
    if (at == text.size()) {
      return fail('"' + std::string(text.substr(start)) + "\" is not followed by a piece letter");
    }
    const int kind = kindOf(text[at]);
    if (kind < 0) {
      return fail(std::string("'") + text[at] + "' names no piece: the letters are " +
                  letterList());
    }
    ++at;
    if (written && count == 0) {
      return fail("a count of 0 in \"" + std::string(text.substr(start, at - start)) +
                  "\": leave the piece out");
    }
    // A kind given again is refused, not added up, even in the other case: "2K1k" fails.
    if (given[static_cast<std::size_t>(kind)]) {
      return fail(std::string(1, PieceSet::letter(kind)) + " is given twice");
    }
    given[static_cast<std::size_t>(kind)] = true;
    set.counts[static_cast<std::size_t>(kind)] = written ? count : 1;
  }
  return set;
}
