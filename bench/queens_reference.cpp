// The classic count of n queens, as a reference to time counts against: a
// queen a row, the columns and both diagonals of the queens above handed
// down a recursion as three masks, one core, every solution counted where
// the last row is filled.
//   queens_reference N
#include <cstdint>
#include <iostream>
#include <string>

namespace {

std::uint32_t all = 0;
std::uint64_t solutions = 0;

void place(std::uint32_t columns, std::uint32_t left, std::uint32_t right) {
  if (columns == all) {
    ++solutions;
    return;
  }
  for (std::uint32_t free = all & ~(columns | left | right); free != 0;) {
    const std::uint32_t queen = free & (~free + 1);
    free ^= queen;
    place(columns | queen, (left | queen) << 1, (right | queen) >> 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc == 2 ? std::stoi(argv[1]) : 0;  // NOLINT(*-pointer-arithmetic): argv
  if (n < 1 || n > 31) {
    std::cerr << "usage: queens_reference N, N from 1 to 31\n";
    return 2;
  }
  all = (std::uint32_t{1} << n) - 1;
  place(0, 0, 0);
  std::cout << solutions << '\n';
  return 0;
}
