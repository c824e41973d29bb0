/*
 * Turns numbers, sizes and times into text for people to read. SafeText writes into a buffer that
 * its caller owns, each add going on where the last one stopped, and grouped borrows it to make a
 * string. No closing zero is written, so the text ends at size() alone.
 */
#include "numbers.h"

#include <array>

SafeText& SafeText::add(const char* part) {
  // NOLINTBEGIN(*-pointer-arithmetic): C strings and a C buffer
  for (; *part != '\0' && used_ < size_; ++part) {
    text_[used_++] = *part;
  }
  // NOLINTEND(*-pointer-arithmetic)
  return *this;
}

SafeText& SafeText::add(long long n) {
  std::array<char, 32> digits{};  // backwards, with the commas
  std::size_t k = 0;
  // Negating as unsigned gives the lowest long long its magnitude too, which the signed type
  // cannot hold.
  unsigned long long rest =
      n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  do {
    // Slots 3, 7 and 11 take commas: 8456089 is stored as 980,654,8 and copied out from its end as
    // 8,456,089.
    if (k % 4 == 3) {
      digits.at(k++) = ',';
    }
    digits.at(k++) = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (n < 0) {
    digits.at(k++) = '-';
  }
  while (k > 0 && used_ < size_) {
    text_[used_++] = digits.at(--k);  // NOLINT(*-pointer-arithmetic): a C buffer
  }
  return *this;
}

std::string grouped(long long n) {
  std::array<char, 32> text{};
  SafeText digits(text.data(), text.size());
  digits.add(n);
  return {text.data(), digits.size()};
}

std::string sizeText(long long bytes) {
  constexpr const char* units[] = {"B", "kB", "MB", "GB", "TB", "PB", "EB"};
  int unit = 0;
  // Each division drops the rest: 625,999,999 becomes 625,999, then 625 MB.
  for (; bytes >= 1000 && unit < 6; ++unit) {
    bytes /= 1000;
  }
  return std::to_string(bytes) + " " + units[unit];
}

namespace {

std::string twoDigits(long long n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

std::string clockText(std::chrono::steady_clock::duration spent) {
  const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(spent).count();
  const long long hours = seconds / 3600;
  const std::string minutes = hours > 0 ? std::to_string(hours) + ":" + twoDigits(seconds / 60 % 60)
                                        : std::to_string(seconds / 60);
  return minutes + ":" + twoDigits(seconds % 60);
}
