#include <iostream>

#include "chess_desk.h"
#include "console.h"
#include "options.h"
#include "output_file.h"
#include "progress.h"

int main(int argc, char** argv) {
  const char* const program = "nonattack-mini";
  const About about = {program, N, false, "asks, in Russian written in Latin letters,", ""};
  if (const int status = answerRequest(about, readRequest(about, argc, argv)); status >= 0) {
    return status;
  }
  const ChessDesk desk;
  emptyOutput();
  reportOutputError(program);
  int c = 0;
  int mode = 0;

  std::cout << "Vvedite:\n1 - kon\n2 - korol\n3 - koroleva\n4 - slon\n5 - lad";
  if (!readNumber(program, c)) {
    return 0;
  }
  std::cout << "\nVvedite rejim: ";
  if (!readNumber(program, mode)) {
    return 0;
  }

  if (mode == AllArrangements) {
    // The arrangements go to the file only; this program does not print
    // their count.
    std::cout << "\nVvedi kolichestvo figur:";
    int m = 1;
    if (!readNumber(program, m)) {
      return 0;
    }
    {
      const ListingProgress progress(program);
      desk.call(AllArrangements, 0, 0, 0, m, c);
    }
    reportOutputError(program);
  } else if (mode == MaximalNumber) {
    std::cout << "\nMaksimalnoe chislo figur: " << maximalNumber(desk, c);
  }
  return 0;
}
