/*
 * Reads an arrangement file one arrangement at a time, keeps those whose numbers are picked, and
 * writes them as text or collects them into one picture. Without --unique, each pick goes straight
 * from the reader to Shown::add(); with it, picks are first grouped by classKey() and one of each
 * class is added after the reading ends. Shown::finish() comes last, since a picture is written
 * only there. Failures while reading or adding return before finish(), so they leave no picture
 * behind.
 */
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "arrangement_file.h"
#include "command_line.h"
#include "console.h"
#include "diagrams.h"
#include "show_options.h"
#include "signals.h"
#include "svg.h"
#include "symmetry.h"
#include "terminal.h"
#include "text_formats.h"

namespace {

const char* const program = "nonattack-show";

// The name of the picture that goes to standard output.
const char* const kToStandardOutput = "-";

std::string counted(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Where the arrangements picked go, in the order they are given.
class Shown {
 public:
  // `name` names the file read in messages.
  Shown(const Options& options, std::string name, std::ostream& out)
      : options_(options),
        name_(std::move(name)),
        out_(out),
        diagrams_(out, look(options)),
        svg_(options.piece, options.columns) {}

  // False where the board does not suit the format, or the picture would
  // be too large; `error` says why.
  bool add(const Arrangement& arrangement, long long classSize, std::string& error) {
    // Counted before the format is looked at, because Format::Count writes nothing here and needs
    // only this number. A failed add is counted too, but show() then ends without using the count.
    ++count_;
    // A class size of 0 means that classes were not asked for: number 3 gives "#3", and with a
    // size of 8 "#3, class of 8".
    const std::string title = "#" + std::to_string(arrangement.number) +
                              (classSize > 0 ? ", class of " + std::to_string(classSize) : "");
    if (options_.format == Format::Fen && (arrangement.rows() != 8 || arrangement.columns() != 8)) {
      error = "FEN describes the 8x8 board only, and " + name_ + " holds boards of " +
              std::to_string(arrangement.rows()) + "x" + std::to_string(arrangement.columns());
      return false;
    }
    // The picture is tested ahead of the text formats because --svg leaves the format at Diagrams;
    // the other order would print the diagrams as text.
    if (!options_.svg.empty()) {
      if (!svg_.add(arrangement, title)) {
        error = "a picture holds " + std::to_string(SvgPicture::kMostDiagrams) +
                " diagrams at most; choose fewer with --pick or --unique";
        return false;
      }
    } else if (options_.format == Format::Diagrams) {
      diagrams_.add(arrangement, title);
    } else if (options_.format == Format::Squares) {
      out_ << squaresOf(arrangement) << '\n';
    } else if (options_.format == Format::Fen) {
      out_ << fenOf(arrangement, options_.piece) << '\n';
    }
    return true;
  }

  // Writes what is held; false, with `error`, where the picture cannot be.
  bool finish(std::string& error) {
    diagrams_.finish();
    // The tests for a count above 0, here and below, are needed: picture() divides by the smaller
    // of the row length and the count. With nothing picked, no picture is made and this is still a
    // success.
    if (options_.svg == kToStandardOutput && count_ > 0) {
      out_ << svg_.picture();
      return true;
    }
    return options_.svg.empty() || count_ == 0 || svg_.write(options_.svg, error);
  }

  long long count() const { return count_; }

 private:
  // Static, since the constructor calls it while the members are still being initialised; it may
  // use nothing but the options.
  static Look look(const Options& options) {
    const Terminal terminal(STDOUT_FILENO);
    Look look;
    look.piece = options.piece;
    // Only "auto" asks the terminal; "always" gives true and "never" false, whatever standard
    // output is.
    look.colour = options.colour == "auto" ? terminal.wantsColour() : options.colour == "always";
    look.width = terminal.width();
    look.columns = options.columns;
    return look;
  }

  // Held by reference, so the options must outlive this object.
  const Options& options_;
  std::string name_;
  std::ostream& out_;
  DiagramRows diagrams_;
  SvgPicture svg_;
  long long count_ = 0;
};

// A class of arrangements alike under symmetry; a size of 0 marks an entry that the map has just
// made and that has no first arrangement yet.
struct Class {
  Arrangement first;
  long long size = 0;
};

// Flushes standard output first, so that what was already shown comes before the message. Returns
// the exit status, for callers to pass on.
int failed(const std::string& why) {
  std::cout.flush();
  std::cerr << program << ": " << why << '\n';
  return 1;
}

int show(const Options& options) {
  std::string error;
  // Asked before any input is read, so that a file that must not be replaced is refused at once
  // and not after a long read.
  if (!options.svg.empty() && options.svg != kToStandardOutput &&
      !SvgPicture::mayReplace(options.svg, error)) {
    return failed(error);
  }
  std::ifstream file;
  std::istream* in = &std::cin;
  std::string name = options.file;
  if (options.file == "-") {
    name = "standard input";
  } else {
    // Cleared so that an old error is not reported as the reason; if opening fails without setting
    // errno, EIO stands in for it.
    errno = 0;
    file.open(options.file, std::ios::binary);
    if (!file) {
      return failed("cannot read " + options.file + ": " + std::strerror(errno != 0 ? errno : EIO));
    }
    in = &file;
  }
  ArrangementReader reader(*in, name);
  Shown shown(options, name, std::cout);
  std::unordered_map<ClassKey, Class, ClassKeyHash> classes;
  long long picked = 0;
  // The stream reports a failed read (a folder, a disk error) by throwing;
  // errno still holds the reason then.
  try {
    // next() returns false both at the end and on a malformed file; reader.error(), looked at
    // after the loop, tells them apart.
    for (Arrangement arrangement; reader.next(arrangement);) {
      // Only a file's pieces tell whether it names their kinds, so the
      // options that depend on it are weighed as it is read.
      if (reader.marks() == Marks::Letters && options.piece != 0) {
        return failed("--piece names the piece of a file of one kind, and " + name +
                      " names each piece by its letter; leave --piece out");
      }
      if (reader.marks() == Marks::Ones && options.format == Format::Fen && options.piece == 0) {
        std::cout.flush();
        return refuseCommandLine(program, "--format fen needs --piece: FEN names the piece");
      }
      if (options.picks.has(arrangement.number)) {
        ++picked;
        if (options.unique) {
          // The lookup makes an entry of size 0 for a new key, so the increment both counts the
          // arrangement and shows whether it is the first. If numbers 1, 4 and 7 share a key, the
          // entry ends with number 1 and a size of 3.
          Class& seen = classes[classKey(arrangement)];
          if (seen.size++ == 0) {
            seen.first = arrangement;
          }
        } else if (!shown.add(arrangement, 0, error)) {
          return failed(error);
        }
      }
      // With --pick 1-6 the loop ends after number 6, so a mistake further on in the file goes
      // unreported.
      if (options.picks.doneAfter(arrangement.number)) {
        break;
      }
    }
  } catch (const std::ios_base::failure&) {
    return failed("cannot read " + name + ": " + std::strerror(errno != 0 ? errno : EIO));
  }
  if (!reader.error().empty()) {
    return failed(reader.error());
  }
  if (options.unique) {
    // Pointers save copying the arrangements; they stay valid because the map is not changed from
    // here on.
    std::vector<const Class*> firsts;
    firsts.reserve(classes.size());
    for (const auto& [key, each] : classes) {
      firsts.push_back(&each);
    }
    // The map's order is arbitrary; sorting by number brings back the order of the file.
    std::sort(firsts.begin(), firsts.end(),
              [](const Class* a, const Class* b) { return a->first.number < b->first.number; });
    // The search is a loop that stops at the first failure: its predicate adds each class to the
    // output, and finding one means that add() failed and set the error.
    if (std::find_if(firsts.begin(), firsts.end(), [&](const Class* each) {
          return !shown.add(each->first, each->size, error);
        }) != firsts.end()) {
      return failed(error);
    }
  }
  if (!shown.finish(error)) {
    return failed(error);
  }
  // With --unique, shown.count() is the number of classes, so the arrangements are taken from
  // `picked`.
  const long long arrangements = options.unique ? picked : shown.count();
  // A picture on standard output has it to itself: the last line goes to
  // standard error then.
  std::ostream& last = options.svg == kToStandardOutput ? std::cerr : std::cout;
  if (options.format == Format::Count) {
    // With --unique two numbers are printed, arrangements then classes: "92 12" for all the
    // placements of eight queens on the 8x8 board.
    std::cout << arrangements
              << (options.unique ? " " + std::to_string(classes.size()) : std::string()) << '\n';
  } else if (options.format == Format::Diagrams) {
    if (reader.rows() == 0) {
      last << name << " holds no arrangements\n";
    } else if (arrangements == 0) {
      last << "no arrangement of " << name << " is picked\n";
    } else if (options.unique) {
      last << counted(arrangements, "arrangement", "arrangements") << " in "
           << counted(static_cast<long long>(classes.size()), "class", "classes") << '\n';
    }
  }
  return standardOutputWritten(program) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before any input or output on the standard streams, where its effect is no longer
  // certain.
  std::ios::sync_with_stdio(false);
  failWritesPastTheSizeLimit();
  keepStandardOutput();
  Options options;
  // Tests whether there is a status, not its value: a status of 0, as after the help, must end the
  // program too.
  if (const std::optional<int> status = readOptions(argc, argv, options)) {
    return *status;
  }
  return show(options);
}
