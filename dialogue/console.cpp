#include "console.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <streambuf>

#include "output_file.h"

namespace {

// Standard output through a buffer that writes whole, and keeps the reason
// its first write that failed gave.
class KeptOutput : public std::streambuf {
 public:
  // The buffer is left as it comes: each byte is written before it is read,
  // and zeroing it touched sixteen fresh pages at the start of every run.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
  KeptOutput() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    for (const char* at = pbase(); at < pptr();) {
      const ssize_t done = write(STDOUT_FILENO, at, static_cast<std::size_t>(pptr() - at));
      if (done < 0 && errno == EINTR) {
        continue;
      }
      if (done <= 0) {
        error_ = error_ != 0 ? error_ : (done < 0 ? errno : EIO);
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return false;
      }
      at += done;  // NOLINT(*-pointer-arithmetic): what is left of the buffer
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
  }

  std::array<char, 65536> buffer_;
  int error_ = 0;
};

KeptOutput* kept = nullptr;

}  // namespace

void keepStandardOutput() {
  // Never freed: std::cout is flushed once more as the process ends, after
  // every object of the program's own has gone.
  kept = new KeptOutput;  // NOLINT(cppcoreguidelines-owning-memory)
  std::cout.rdbuf(kept);
}

bool readNumber(const char* program, int& value) {
  if (std::cin >> value) {
    return true;
  }
  std::cerr << program << ": expected a whole number, stopping\n";
  return false;
}

bool reportOutputError(const char* program) {
  static bool reported = false;
  const int error = outputError();
  if (error != 0 && !reported) {
    std::cerr << program << ": cannot write " << outputName() << ": " << std::strerror(error)
              << '\n';
    reported = true;
  }
  return error != 0;
}

int printResult(const char* program, const std::string& result) {
  return printText(program, result + '\n');
}

int printText(const char* program, const std::string& text) {
  errno = 0;
  std::cout << text;
  return standardOutputWritten(program) ? 0 : 1;
}

bool standardOutputWritten(const char* program) {
  if (std::cout.good()) {
    errno = 0;
    std::cout.flush();
  }
  if (std::cout.good()) {
    return true;
  }
  const int error = kept != nullptr && kept->error() != 0 ? kept->error() : errno;
  std::cerr << program
            << ": cannot write standard output: " << std::strerror(error != 0 ? error : EIO)
            << '\n';
  return false;
}
