#include <iostream>

#include "chess_desk.h"
#include "console.h"
#include "options.h"
#include "output_file.h"
#include "progress.h"

int main(int argc, char** argv) {
  const char* const program = "nonattack";
  const About about = {program, N, "asks", " and prints how many there are"};
  if (argc > 1) {
    return answerCommandLine(about, argc, argv);
  }
  const ChessDesk desk;
  emptyOutput();
  reportOutputError(program);
  int c = 0;
  int mode = 0;

  std::cout << "Input:\n1 - knight\n2 - king\n3 - queen\n4 - bishop\n5 - castle"
            << "\nYour choice is ";
  if (!readNumber(program, c)) {
    return 0;
  }
  std::cout << "\nInput mode: 1 - all arrangements, 2 - maximal number of figures"
            << "\nYour choice is ";
  if (!readNumber(program, mode)) {
    return 0;
  }

  if (mode == AllArrangements) {
    std::cout << "\nInput number of figures: ";
    int m = 1;
    if (!readNumber(program, m)) {
      return 0;
    }
    {
      const ListingProgress progress;
      desk.call(AllArrangements, 0, 0, 0, m, c);
    }
    reportOutputError(program);
    std::cout << "\nNumber of arrangements: " << NUM_ARR;
  } else if (mode == MaximalNumber) {
    std::cout << "\nMaximal number of figures: " << maximalNumber(desk, c);
  }
  return 0;
}
