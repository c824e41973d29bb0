#pragma once

#include <string>

#include "arrangement_file.h"

// One SVG picture of diagrams in a grid, made in memory and written whole or
// not at all: to a file of its own beside the one named, then renamed.
class SvgPicture {
 public:
  static constexpr long long kMostDiagrams = 10000;

  // `piece` is the code of a file of one kind's piece, or 0 for a neutral
  // mark (a file of several names its pieces' kinds); `columns` the
  // diagrams a row holds, or 0 to choose.
  SvgPicture(int piece, int columns) : piece_(piece), perRow_(columns) {}

  // Adds a diagram; false once there would be more than kMostDiagrams.
  bool add(const Arrangement& arrangement, const std::string& title);

  // Writes the picture to `path`; false, with the reason in `error`, where
  // it cannot, and then nothing is left at `path` that was not there.
  bool write(const std::string& path, std::string& error) const;

  // The picture's text, for standard output.
  std::string picture() const;

  // Whether a picture may be written to `path`: where nothing is there, or a
  // picture that an earlier run wrote. Any other file, such as the
  // arrangement file named by mistake, is kept: false, and `error` says so.
  static bool mayReplace(const std::string& path, std::string& error);

 private:
  int piece_;
  int perRow_;    // diagrams in a row of the picture
  int rows_ = 0;  // of the boards
  int columns_ = 0;
  unsigned kindsUsed_ = 0;  // bit k for a piece of kind k (0 for a plain 1) in a diagram
  long long count_ = 0;
  std::string diagrams_;  // each a group placed by picture()
};
