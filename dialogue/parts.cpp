/*
 * Writes the count of one part as a line and adds such lines up to the whole count. partLine heads
 * its line with questionOf, a command line in one fixed spelling; sumParts takes the line apart
 * with readLine, reads the first question back through requestOf and then compares the others with
 * it as plain text. Each term goes into a DecimalSum, by its place on the line. When every part
 * from 1 to P has been met once, the sums become the answer; anything else ends in a PartSum with
 * the error as its second value.
 */
#include "parts.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <numeric>
#include <optional>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "exact.h"
#include "pieces.h"
#include "symmetries.h"
#include "tally.h"

namespace {

constexpr std::string_view kPart = "part ";
constexpr std::string_view kOf = " of ";

bool digitsOnly(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A sum of counts in decimal digits, of any size: most parts' counts fit
// in a Tally, which takes them until a sum would pass it.
class DecimalSum {
 public:
  void add(std::string_view digits) {
    constexpr std::size_t kTallyDigits = 38;  // every number of 38 digits is below 2^128
    if (digits.size() <= kTallyDigits) {
      const Tally value = tallyOf(digits);
      const Tally before = low_;
      // The builtin leaves the wrapped sum in low_ when it overflows, so before keeps the old
      // value; both go to high_ and low_ starts from 0 again.
      if (!__builtin_add_overflow(before, value, &low_)) {
        return;
      }
      high_ = high_ + Exact(before) + Exact(value);
      low_ = 0;
      return;
    }
    // Eighteen digits at a time, which a Tally multiplies by 10^18 and more.
    Exact value;
    // Works from the left: 40 digits split into 18, 18 and 4, and the last step multiplies by 10^4
    // only, as scale follows the length of the chunk.
    for (std::size_t at = 0; at < digits.size(); at += 18) {
      const std::string_view chunk = digits.substr(at, 18);
      Tally scale = 1;
      for (std::size_t k = 0; k < chunk.size(); ++k) {
        scale *= 10;
      }
      value = value * Exact(scale) + Exact(tallyOf(chunk));
    }
    high_ = high_ + value;
  }

  Exact total() const { return high_ + Exact(low_); }

 private:
  static Tally tallyOf(std::string_view digits) {
    return std::accumulate(digits.begin(), digits.end(), Tally{0}, [](Tally value, char digit) {
      return value * 10 + static_cast<Tally>(digit - '0');
    });
  }

  Tally low_ = 0;
  Exact high_;
};

// One line of a part, as read.
struct Read {
  std::string question;
  std::uint64_t index = 0;
  std::uint64_t of = 0;
  // These views point into the line given to readLine and are good only while it is; question is a
  // copy and outlasts it.
  std::vector<std::pair<std::string_view, std::string_view>> terms;  // N and F, F empty without
};

// The parts of a line, views into it; nothing where it is not a part line.
std::optional<Read> readLine(std::string_view line) {
  if (line.substr(0, kPart.size()) != kPart) {
    return std::nullopt;
  }
  line.remove_prefix(kPart.size());
  // In 'part 3/64 of --board 8x8 --piece queen --count 8: 40' the marks must stand in the order
  // slash, of, colon; the question is what lies between the last two.
  const std::size_t slash = line.find('/');
  const std::size_t of = line.find(kOf);
  const std::size_t colon = line.find(": ");
  if (slash == std::string_view::npos || of == std::string_view::npos || of < slash ||
      colon == std::string_view::npos || colon < of) {
    return std::nullopt;
  }
  Read read;
  long long index = 0;
  long long parts = 0;
  if (!digitsOnly(line.substr(0, slash)) || !digitsOnly(line.substr(slash + 1, of - slash - 1)) ||
      !wholeNumber(line.substr(0, slash), index) ||
      !wholeNumber(line.substr(slash + 1, of - slash - 1), parts) || index < 1 || index > parts ||
      parts > kMostParts) {
    return std::nullopt;
  }
  read.index = static_cast<std::uint64_t>(index);
  read.of = static_cast<std::uint64_t>(parts);
  read.question = std::string(line.substr(of + kOf.size(), colon - of - kOf.size()));
  std::string_view terms = line.substr(colon + 2);
  while (!terms.empty()) {
    // 40+4 gives 40 and 4, a lone 40 gives 40 and an empty second view. Two spaces in a row make
    // an empty term, which digitsOnly refuses, as it does a plus with nothing after it.
    const std::size_t space = terms.find(' ');
    const std::string_view term = terms.substr(0, space);
    const std::size_t plus = term.find('+');
    const std::string_view all = term.substr(0, plus);
    const std::string_view unchanged =
        plus == std::string_view::npos ? std::string_view() : term.substr(plus + 1);
    if (!digitsOnly(all) || (plus != std::string_view::npos && !digitsOnly(unchanged))) {
      return std::nullopt;
    }
    read.terms.emplace_back(all, unchanged);
    terms = space == std::string_view::npos ? std::string_view() : terms.substr(space + 1);
  }
  if (read.terms.empty()) {
    return std::nullopt;
  }
  return read;
}

// The request that a question asks, read as a command line is.
Request requestOf(const About& about, const std::string& question) {
  // words holds the strings and argv points into them, so both have to live until readRequest
  // returns. The program's name fills place 0, as on a real command line.
  std::vector<std::string> words = {about.program};
  std::istringstream split(question);
  for (std::string word; split >> word;) {
    words.push_back(word);
  }
  std::vector<char*> argv(words.size());
  std::transform(words.begin(), words.end(), argv.begin(),
                 [](std::string& word) { return word.data(); });
  return readRequest(about, static_cast<int>(argv.size()), argv.data());
}

// Names at most three parts: two give '1 and 2', three give '1, 2 and 3', while five give 'parts
// 1, 2, 3 and 2 more of 64 are missing'.
std::string partsText(const std::vector<std::uint64_t>& parts, std::uint64_t of, const char* what) {
  std::string text = parts.size() == 1 ? "part " : "parts ";
  const std::size_t named = std::min<std::size_t>(parts.size(), 3);
  for (std::size_t k = 0; k < named; ++k) {
    text += std::to_string(parts[k]) + (k + 2 == named && named == parts.size() ? " and "
                                        : k + 1 < named                         ? ", "
                                                                                : "");
  }
  if (parts.size() > named) {
    text += " and " + std::to_string(parts.size() - named) + " more";
  }
  return text + " of " + std::to_string(of) + (parts.size() == 1 ? " is " : " are ") + what;
}

// Where a line was read: "parts.txt:12".
struct Place {
  std::size_t file;
  long long line;
};

}  // namespace

// Has to give the same text for every part of one count, as sumParts compares questions character
// by character. So the board is always written as --board, even after --side, and --part and
// --jobs stay out.
std::string questionOf(const Request& request) {
  std::string question =
      "--board " + std::to_string(request.rows) + "x" + std::to_string(request.columns);
  if (request.set) {
    question += " --pieces " + request.set->text();
  } else {
    question += std::string(" --piece ") + pieceFacts(request.piece)->name;
  }
  switch (request.action) {
    case Request::Action::Count:
      question += request.set ? " --count" : " --count " + std::to_string(request.pieces);
      break;
    case Request::Action::Table: question += " --table"; break;
    default: question += " --total"; break;
  }
  return question + (request.unique ? " --unique" : "");
}

std::string partLine(const Request& request, const std::vector<PartTerm>& terms) {
  std::string line = std::string(kPart) + std::to_string(request.part) + "/" +
                     std::to_string(request.parts) + std::string(kOf) + questionOf(request) + ":";
  for (const PartTerm& term : terms) {
    line += " " + term.all + (term.unchanged.empty() ? "" : "+" + term.unchanged);
  }
  return line;
}

PartSum sumParts(const About& about, const std::vector<std::string>& files) {
  const auto named = [&](const Place& place) {
    return (files[place.file] == "-" ? std::string("standard input") : files[place.file]) + ":" +
           std::to_string(place.line);
  };
  std::optional<Read> first;  // the question, as its first line asks it
  Place firstPlace{};
  std::vector<Place> seen;  // where each part was read, line 0 where not
  std::vector<DecimalSum> all;
  std::vector<DecimalSum> unchanged;
  for (std::size_t file = 0; file < files.size(); ++file) {
    std::ifstream opened;
    if (files[file] != "-") {
      opened.open(files[file]);
      if (!opened) {
        return {"", "cannot read " + files[file]};
      }
    }
    std::istream& in = files[file] == "-" ? std::cin : opened;
    long long number = 0;
    for (std::string text; std::getline(in, text);) {
      const Place place{file, ++number};
      std::optional<Read> read = readLine(text);
      if (!read) {
        return {"", named(place) +
                        ": expected a part's line, as 'part 3/64 of --board 8x8 --piece queen "
                        "--count 8: 40', not '" +
                        text.substr(0, 60) + (text.size() > 60 ? "...'" : "'")};
      }
      if (!first) {
        const Request asked = requestOf(about, read->question);
        // requestOf accepts much that no part can ask, so a list, a maximum or a question that has
        // a --part of its own is turned away here.
        if (!asked.wrong.empty() || asked.parts != 0 ||
            (asked.action != Request::Action::Count && asked.action != Request::Action::Table &&
             asked.action != Request::Action::Total)) {
          return {"", named(place) + ": '" + read->question + "' is not a question of parts"};
        }
        // first->terms views text, which the next getline overwrites; from then on only their
        // number and whether they are empty may be asked, never their characters. read is set
        // again because the move took its contents, which the code below still needs.
        first = std::move(*read);
        firstPlace = place;
        seen.assign(first->of, Place{0, 0});
        all.resize(first->terms.size());
        unchanged.resize(first->terms.size());
        read = first;
      } else if (read->question != first->question) {
        return {"", named(place) + " is a part of another question than " + named(firstPlace) +
                        ": " + read->question};
      } else if (read->of != first->of) {
        return {"", named(place) + " is a part of " + std::to_string(read->of) + ", but " +
                        named(firstPlace) + " of " + std::to_string(first->of)};
      }
      if (read->terms.size() != first->terms.size() ||
          read->terms.front().second.empty() != first->terms.front().second.empty()) {
        return {"", named(place) + ": its terms are not those of " + named(firstPlace)};
      }
      Place& was = seen[read->index - 1];
      if (was.line != 0) {
        return {"", "part " + std::to_string(read->index) + " of " + std::to_string(read->of) +
                        " is given twice: " + named(was) + " and " + named(place)};
      }
      was = place;
      // Either all the terms of a line carry a second number or none does: the first term has been
      // compared with that of the first line, and the rest are compared with the first.
      for (std::size_t k = 0; k < read->terms.size(); ++k) {
        if (read->terms[k].second.empty() != read->terms.front().second.empty()) {
          return {"", named(place) + ": its terms are not those of " + named(firstPlace)};
        }
        all[k].add(read->terms[k].first);
        if (!read->terms[k].second.empty()) {
          unchanged[k].add(read->terms[k].second);
        }
      }
    }
  }
  if (!first) {
    return {"", "no part's line to add up"};
  }
  std::vector<std::uint64_t> missing;
  for (std::uint64_t part = 0; part < first->of; ++part) {
    if (seen[part].line == 0) {
      missing.push_back(part + 1);
    }
  }
  if (!missing.empty()) {
    return {"", partsText(missing, first->of, "missing") + ": " + first->question};
  }
  const Request asked = requestOf(about, first->question);
  const bool classes = !first->terms.front().second.empty();
  const auto group = static_cast<std::uint32_t>(symmetriesOf(asked.rows, asked.columns).size());
  std::string answer;
  for (std::size_t k = 0; k < all.size(); ++k) {
    const Exact total = all[k].total();
    std::string line = total.text();
    if (classes) {
      // Counts each arrangement once for every symmetry that leaves it unchanged, the identity
      // included, and divides by the number of symmetries. Eight queens on 8×8 have 92
      // arrangements and 12 classes, so with 8 symmetries unchanged comes to 4: (92 + 4) / 8 = 12.
      // A remainder means the sums cannot be right, hence the check below.
      const Exact fixed = total + unchanged[k].total();
      const Exact mean = fixed / group;
      if (mean * Exact(group) != fixed) {
        return {"", "the parts' arrangements do not share out among the " + std::to_string(group) +
                        " symmetries: " + first->question};
      }
      line += " " + mean.text();
    }
    // In a table, place k holds the count for k + 1 pieces.
    answer += (k > 0 ? "\n" : "") +
              (asked.action == Request::Action::Table ? std::to_string(k + 1) + " " : "") + line;
  }
  return {answer, ""};
}
