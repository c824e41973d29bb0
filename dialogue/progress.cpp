#include "progress.h"

#include <unistd.h>

#include <array>
#include <iostream>

#include "output_file.h"
#include "share_out.h"
#include "watch.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kQuietFor = std::chrono::seconds{1};  // short listings show nothing
constexpr auto kRedrawAfter = 250ms;

// The cursor goes down a line and back for the first drawing, which scrolls
// the screen if the cursor is on its last line; after that, saving and
// restoring the cursor keeps it where the program left it.
constexpr char kMakeRoom[] = "\033D\033M";       // index, reverse index
constexpr char kToLineBelow[] = "\0337\033D\r";  // save, index, line start
constexpr char kClearAndBack[] = "\033[K\0338";  // clear to the end, restore
// The line left by a signal takes the progress line's place for good, and
// the shell's prompt comes after it.
constexpr char kToLineInPlace[] = "\033D\r";  // index, line start
constexpr char kEndInPlace[] = "\033[K\n";    // clear to the end, next line

// What the signal handler reads: set before it is put in place.
const char* programName = "";
std::size_t (*lastWordsNow)(char* text, std::size_t size) = nullptr;
const CountWatch* countWatch = nullptr;

// The ending signals' handler may only look at these flags and at atomic
// counts, and write its line, so the progress line is drawn and erased with
// them held back: they never land in the middle of a drawing.
volatile std::sig_atomic_t onTerminal = 0;
volatile std::sig_atomic_t ending = 0;

// While ending there is nothing better to do than to try.
void tryToWrite(const char* text, std::size_t size) {
  const ssize_t ignored = write(STDERR_FILENO, text, size);
  static_cast<void>(ignored);
}

// A listing's arrangements held for the file are written first, so that
// the line tells what the file holds. A second signal meanwhile only breaks
// off a write that waits, on a pipe whose reader does not read.
void endWork(int signal) {
  if (holdWhileWriting(signal) || ending != 0) {
    return;  // raised again once the file holds whole arrangements only
  }
  ending = 1;
  writeHeldBeforeEnd();
  if (onTerminal != 0) {
    // On the line below, where the progress line is or would have been.
    std::array<char, 512> text{};
    const std::size_t length = lastWordsNow(text.data(), text.size());
    tryToWrite(kToLineInPlace, sizeof kToLineInPlace - 1);
    tryToWrite(text.data(), length);
    tryToWrite(kEndInPlace, sizeof kEndInPlace - 1);
  }
  endBySignal(signal);
}

std::size_t listingWords(char* text, std::size_t size) {
  return interruptedText(programName, arrangementsGiven(), arrangementsWritten(), outputName(),
                         text, size);
}

std::size_t countingWords(char* text, std::size_t size) {
  return interruptedCountText(programName, *countWatch, text, size);
}

ListingProgress* listing = nullptr;

}  // namespace

std::string progressText(long long found, long long bytes, int firstCell, int cells,
                         std::chrono::steady_clock::duration spent) {
  return "found " + grouped(found) + " (" + sizeText(bytes) + "), first piece on cell " +
         std::to_string(firstCell + 1) + " of " + std::to_string(cells) + ", " + clockText(spent);
}

std::size_t interruptedText(const char* program, long long given, long long written,
                            const char* file, char* text, std::size_t size) {
  SafeText line(text, size);
  line.add(program).add(": interrupted ");
  if (given == 0) {
    line.add("before the first arrangement; ").add(file).add(" is empty");
  } else if (given == 1) {
    line.add("after 1 arrangement, ").add(written == 1 ? "whole in " : "not written to ").add(file);
  } else {
    line.add("after ").add(given).add(" arrangements, ");
    if (written == given) {
      line.add("all of them");
    } else {
      line.add(written).add(" of them");
    }
    line.add(" whole in ").add(file);
  }
  return line.size();
}

namespace {

std::string percentText(long long tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

}  // namespace

std::string countingText(const CountingState& state) {
  std::string text = "counting: " + percentText(state.tenths) + " done";
  if (state.found > 0) {
    text += ", " + grouped(state.found) + " found so far";
  }
  if (state.left) {
    text += ", " + timeLeftText(*state.left);
  }
  return text + ", " + clockText(state.spent);
}

std::string timeLeftText(std::chrono::steady_clock::duration left) {
  const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
  if (seconds < 90) {
    return "about " + std::to_string(std::max(1LL, seconds)) + " s left";
  }
  if (seconds < 90LL * 60) {
    return "about " + std::to_string((seconds + 30) / 60) + " min left";
  }
  return "about " + std::to_string((seconds + 1800) / 3600) + " h left";
}

std::optional<TimeLeft::Clock::duration> TimeLeft::update(Clock::time_point now,
                                                          Clock::duration spent, double share) {
  if (share <= 0 || share >= 1 || now - last_ < std::chrono::seconds{1}) {
    return agreeing_ >= 3
               ? std::optional<Clock::duration>(std::chrono::duration_cast<Clock::duration>(
                     std::chrono::duration<double>(estimate_)))
               : std::nullopt;
  }
  const double seconds = std::chrono::duration<double>(spent).count() * (1 - share) / share;
  const bool agrees = agreeing_ > 0 && seconds <= estimate_ * 1.2 && seconds >= estimate_ / 1.2;
  agreeing_ = agrees ? agreeing_ + 1 : 1;
  estimate_ = seconds;
  last_ = now;
  if (agreeing_ < 3) {
    return std::nullopt;
  }
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void TimeLeft::reset() {
  *this = TimeLeft();
}

std::size_t interruptedCountText(const char* program, const CountWatch& watch, char* text,
                                 std::size_t size) {
  SafeText line(text, size);
  line.add(program).add(": interrupted while counting, ");
  const long long tenths = watch.tenthsDone();
  line.add(tenths / 10).add(".").add(tenths % 10).add("% done");
  if (watch.counted > 0) {
    line.add(", ").add(watch.counted).add(" found so far");
  }
  return line.size();
}

bool ProgressLine::due(Clock::time_point now) const {
  return now - start_ >= kQuietFor && (!shown_ || now - drawn_ >= kRedrawAfter);
}

void ProgressLine::show(const std::string& text, int width, Clock::time_point now) {
  if (!due(now) || width < 2) {
    return;
  }
  // The last column is left free: writing there makes some terminals wrap.
  out_ << (shown_ ? "" : kMakeRoom) << kToLineBelow << text.substr(0, width - 1) << kClearAndBack
       << std::flush;
  shown_ = true;
  drawn_ = now;
}

void ProgressLine::erase() {
  if (shown_) {
    out_ << kToLineBelow << kClearAndBack << std::flush;
    shown_ = false;
  }
}

TerminalProgress::TerminalProgress(const char* program, LastWords lastWords, bool catchAnywhere)
    : terminal_(STDERR_FILENO), line_(std::cerr, ProgressLine::Clock::now()) {
  if (!onTerminal() && !catchAnywhere) {
    return;
  }
  programName = program;
  lastWordsNow = lastWords;
  ::onTerminal = onTerminal() ? 1 : 0;
  caught_.emplace(endWork);
}

TerminalProgress::~TerminalProgress() {
  if (!caught_) {
    return;
  }
  const SignalsHeld held;
  line_.erase();
  ::onTerminal = 0;
  caught_.reset();
}

void TerminalProgress::show(const std::string& text, ProgressLine::Clock::time_point now) {
  const SignalsHeld held;
  line_.show(text, terminal_.width(), now);
}

void ListingProgress::report(long long found, int firstCell, int cells) {
  const auto now = ProgressLine::Clock::now();
  if (listing->line().due(now)) {
    listing->show(
        progressText(found, bytesGiven(), firstCell, cells, now - listing->line().start()), now);
  }
}

ListingProgress::ListingProgress(const char* program)
    : TerminalProgress(program, listingWords, true) {
  if (onTerminal()) {
    listing = this;
    watchSearch(report);
  }
}

ListingProgress::~ListingProgress() {
  if (onTerminal()) {
    const SignalsHeld held;
    watchSearch(nullptr);
    listing = nullptr;
  }
}

CountingProgress::CountingProgress(const char* program, const CountWatch& watch)
    : TerminalProgress(program, countingWords, false), watch_(watch) {
  countWatch = &watch;
}

void CountingProgress::update() {
  const auto now = ProgressLine::Clock::now();
  if (!onTerminal()) {
    return;
  }
  CountingState state;
  state.tenths = watch_.tenthsDone();
  state.found = watch_.counted;
  state.spent = now - line().start();
  state.left = left_.update(now, state.spent, static_cast<double>(state.tenths) / 1000);
  if (line().due(now)) {
    show(countingText(state), now);
  }
}
