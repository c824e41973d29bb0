// The least work a listing run cannot avoid: empty output.txt, then append
// each block of the given arrangement file with its own open, write and
// close, searching nothing.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);  // NOLINT(*-pointer-arithmetic): argv
  if (args.size() != 2) {
    std::cerr << "usage: floor ARRANGEMENT-FILE\n";
    return 2;
  }
  std::ifstream in(args[1], std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  std::ofstream fout("output.txt", std::ios::out | std::ios::trunc);
  fout.close();
  // Every block ends with an empty line.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\n\n", at);
    const std::size_t next = end == std::string::npos ? text.size() : end + 2;
    std::ofstream block("output.txt", std::ios::out | std::ios::app);
    const std::string_view piece = std::string_view(text).substr(at, next - at);
    block.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    block.close();
    at = next;
  }
  return 0;
}
