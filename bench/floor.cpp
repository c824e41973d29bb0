// The least work a listing run cannot avoid: empty output.txt, then write
// the bytes of the given arrangement file to it, searching nothing, in
// writes of 64 KiB; or, with --per-board, each block with its own open,
// write and close, as listings once wrote them.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);  // NOLINT(*-pointer-arithmetic): argv
  const bool perBoard = args.size() == 3 && args[1] == "--per-board";
  if (args.size() != 2 && !perBoard) {
    std::cerr << "usage: floor [--per-board] ARRANGEMENT-FILE\n";
    return 2;
  }
  std::ifstream in(args.back(), std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string_view all = text;

  // NOLINTNEXTLINE(*-vararg): POSIX open
  int fd = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    return 1;
  }
  if (!perBoard) {
    constexpr std::size_t kChunk = std::size_t{64} * 1024;
    for (std::size_t at = 0; at < all.size(); at += kChunk) {
      if (!writeAll(fd, all.substr(at, kChunk))) {
        return 1;
      }
    }
    return close(fd) == 0 ? 0 : 1;
  }
  close(fd);
  // Every block ends with an empty line.
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = all.find("\n\n", at);
    const std::size_t next = end == std::string_view::npos ? all.size() : end + 2;
    // NOLINTNEXTLINE(*-vararg): POSIX open
    fd = open("output.txt", O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 || !writeAll(fd, all.substr(at, next - at)) || close(fd) != 0) {
      return 1;
    }
    at = next;
  }
  return 0;
}
