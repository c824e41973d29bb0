#pragma once

#include <chrono>
#include <cstddef>
#include <string>

// A whole number with its digits in groups of three: "8,456,089".
std::string grouped(long long n);

// A size in bytes as a person reads it, rounded down: "730 B", "12 kB",
// "625 MB", "3 GB".
std::string sizeText(long long bytes);

// A time spent, as a clock shows it: "0:03", "59:59", "1:00:05".
std::string clockText(std::chrono::steady_clock::duration spent);

// Text put together in a buffer of its own, with nothing that a signal
// handler may not do. What does not fit is left out.
class SafeText {
 public:
  SafeText(char* text, std::size_t size) : text_(text), size_(size) {}

  SafeText& add(const char* part);
  // A whole number in groups of three digits.
  SafeText& add(long long n);

  std::size_t size() const { return used_; }

 private:
  char* text_;
  std::size_t size_;
  std::size_t used_ = 0;
};
