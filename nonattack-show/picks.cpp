/*
 * Turns a list such as "3,10-12" into inclusive ranges and answers which numbers they cover. The
 * ranges stay in the order given and may overlap, so both queries look through them without
 * relying on order.
 */
#include "picks.h"

#include <algorithm>

#include "options.h"

namespace {

// A whole number of digits alone, from 1 up.
std::optional<long long> number(std::string_view text) {
  long long value = 0;
  return wholeNumber(text, value) && value >= 1 ? std::optional<long long>(value) : std::nullopt;
}

}  // namespace

std::optional<Picks> Picks::read(std::string_view list) {
  Picks picks;
  // The bound is inclusive so that the item after a trailing comma is still read and checked.
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view item = list.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    const std::optional<long long> first = number(item.substr(0, dash));
    // "5" becomes 5 to 5, "1-12" becomes 1 to 12, and "40-" runs from 40 to kBeyond.
    const std::optional<long long> last = dash == std::string_view::npos ? first
                                          : dash + 1 == item.size()
                                              ? std::optional<long long>(kBeyond)
                                              : number(item.substr(dash + 1));
    if (!first || !last || *last < *first) {
      return std::nullopt;
    }
    picks.ranges_.emplace_back(*first, *last);
    start = comma + 1;
  }
  return picks;
}

bool Picks::has(long long number) const {
  return ranges_.empty() || std::any_of(ranges_.begin(), ranges_.end(), [&](const auto& range) {
           return number >= range.first && number <= range.second;
         });
}

// With "40-,1-12", number 12 is not the end, because the first range goes on.
bool Picks::doneAfter(long long number) const {
  return !ranges_.empty() && std::all_of(ranges_.begin(), ranges_.end(),
                                         [&](const auto& range) { return range.second <= number; });
}
