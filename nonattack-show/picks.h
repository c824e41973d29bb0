#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The arrangements picked by their numbers in the file: "3", "1-12",
// "40-", or several of those joined by commas.
class Picks {
 public:
  // Every arrangement.
  Picks() = default;

  // The picks a list names, or nothing where it is not such a list.
  static std::optional<Picks> read(std::string_view list);

  bool has(long long number) const;

  // Whether no arrangement after `number` is picked: reading may stop.
  bool doneAfter(long long number) const;

 private:
  std::vector<std::pair<long long, long long>> ranges_;  // first and last; all if empty
};
