#include <iostream>

#include "chess_desk.h"
#include "console.h"
#include "options.h"
#include "output_file.h"
#include "progress.h"
#include "search.h"
#include "signals.h"

namespace {

const char* const program = "nonattack-mini";

// The program's dialogue, on its 2x2 board.
void dialogue() {
  const ChessDesk desk;
  emptyOutput();
  reportOutputError(program);
  int c = 0;
  int mode = 0;

  std::cout << "Vvedite:\n" << pieceMenu([](const PieceFacts& piece) { return piece.russian; });
  if (!readNumber(program, c)) {
    return;
  }
  std::cout << "\nVvedite rejim: ";
  if (!readNumber(program, mode)) {
    return;
  }

  if (mode == AllArrangements) {
    // The arrangements go to the file only; this program does not print
    // their count.
    std::cout << "\nVvedi kolichestvo figur:";
    int m = 1;
    if (!readNumber(program, m)) {
      return;
    }
    {
      const ListingProgress progress(program);
      desk.call(AllArrangements, 0, 0, 0, m, c);
    }
    reportOutputError(program);
  } else if (mode == MaximalNumber) {
    std::cout << "\nMaksimalnoe chislo figur: " << maximalNumber(desk, c);
  }
}

}  // namespace

int main(int argc, char** argv) {
  failWritesPastTheSizeLimit();
  keepStandardOutput();
  const About about = {program, N, false, "asks, in Russian written in Latin letters,", ""};
  if (const int status = answerRequest(about, readRequest(about, argc, argv)); status >= 0) {
    return status;
  }
  // The dialogue ends with status 0 whatever happens; a standard output that
  // could not take it is only said.
  dialogue();
  standardOutputWritten(program);
  return 0;
}
