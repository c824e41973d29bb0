#include "output_file.h"

#include <cerrno>
#include <fstream>

namespace {

int firstError = 0;

// A failed stream operation almost always leaves the reason in errno; when it
// does not, an I/O error is the honest general answer.
void check(const std::ofstream& fout) {
  if (!fout && firstError == 0) {
    firstError = errno != 0 ? errno : EIO;
  }
}

}  // namespace

void emptyOutput() {
  errno = 0;
  std::ofstream fout(OUTPUT_FILE, std::ios::out | std::ios::trunc);
  fout.close();
  check(fout);
}

void appendOutput(const char* text, std::size_t size) {
  errno = 0;
  std::ofstream fout(OUTPUT_FILE, std::ios::out | std::ios::app);
  fout.write(text, static_cast<std::streamsize>(size));
  fout.close();
  check(fout);
}

int outputError() {
  return firstError;
}
