#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "numbers.h"
#include "signals.h"
#include "terminal.h"

// How far a long listing has come, in one line: the arrangements found so
// far and the bytes written for them, the cell of the first piece now being
// tried out of all cells, and the time spent, as in
// "found 281,571 (20 MB), first piece on cell 2 of 64, 0:03".
std::string progressText(long long found, long long bytes, int firstCell, int cells,
                         std::chrono::steady_clock::duration spent);

// The progress line on a terminal. It is drawn on the line below the cursor,
// and the cursor is put back after every drawing, so that what the program
// printed last stays where it was and goes on from there; once erased, the
// line leaves the screen reading as it did.
class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  ProgressLine(std::ostream& out, Clock::time_point start) : out_(out), start_(start) {}

  // Whether a drawing is due at `now`: once the work has run for a second,
  // and at most four times a second after that.
  bool due(Clock::time_point now) const;

  // Draws `text`, cut to fit `width` columns, if a drawing is due.
  void show(const std::string& text, int width, Clock::time_point now);

  // Takes the line away, if it was drawn.
  void erase();

  bool shown() const { return shown_; }
  Clock::time_point start() const { return start_; }

 private:
  std::ostream& out_;
  Clock::time_point start_;
  Clock::time_point drawn_;
  bool shown_ = false;
};

struct CountWatch;

// What a count's progress line tells.
struct CountingState {
  long long tenths = 0;  // of a percent of the work done
  long long found = 0;   // what it has found so far, where it finds as it goes
  std::chrono::steady_clock::duration spent{};
  std::optional<std::chrono::steady_clock::duration> left;  // once it can be told
};

// How far a count has come: the share of its work done to a tenth of a
// percent, what it has found so far, the time it has left once that is
// steady, and the time spent, as in "counting: 45.3% done, 1,234,567 found
// so far, about 9 min left, 0:07".
std::string countingText(const CountingState& state);

// "about 40 s left", "about 9 min left", "about 3 h left".
std::string timeLeftText(std::chrono::steady_clock::duration left);

// The time a piece of work has left, from the share done and the time
// spent, told once it is steady: once three estimates at least a second
// apart agree within a fifth.
class TimeLeft {
 public:
  using Clock = std::chrono::steady_clock;

  // Takes a reading; the estimate, where it is steady.
  std::optional<Clock::duration> update(Clock::time_point now, Clock::duration spent, double share);
  // Starts afresh, as for the next number of pieces of a table.
  void reset();

 private:
  Clock::time_point last_{};
  int agreeing_ = 0;
  double estimate_ = 0;  // seconds left at the last reading
};

// A progress line on standard error while it lives, if that is a terminal
// that can move its cursor; otherwise nothing is written. Work ended by one
// of the ending signals there leaves one line, in place of the progress
// line where one was drawn, saying how far it got, and then ends by that
// same signal, as the shell expects. A listing's arrangements held for the
// file are written before it ends, on a terminal or not.
class TerminalProgress {
 public:
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;
  TerminalProgress(TerminalProgress&&) = delete;
  TerminalProgress& operator=(TerminalProgress&&) = delete;

 protected:
  // What the line left by a signal says, made as a signal handler may make
  // it: the text goes in `text`, of `size` bytes; returns its length.
  using LastWords = std::size_t (*)(char* text, std::size_t size);

  // `catchAnywhere`: the ending signals are caught off a terminal too.
  TerminalProgress(const char* program, LastWords lastWords, bool catchAnywhere);
  ~TerminalProgress();

  bool onTerminal() const { return terminal_.capable(); }
  ProgressLine& line() { return line_; }

  // Draws `text` if a drawing is due at `now`, with the ending signals held
  // back meanwhile: they never land in the middle of a drawing.
  void show(const std::string& text, ProgressLine::Clock::time_point now);

 private:
  Terminal terminal_;
  ProgressLine line_;
  std::optional<EndingSignals> caught_;
};

// The progress of a listing: the search reports to it as it goes. Its last
// line says how many arrangements the arrangement file holds whole.
class ListingProgress : public TerminalProgress {
 public:
  // `program` names the program in the last line.
  explicit ListingProgress(const char* program);
  ~ListingProgress();
  ListingProgress(const ListingProgress&) = delete;
  ListingProgress& operator=(const ListingProgress&) = delete;
  ListingProgress(ListingProgress&&) = delete;
  ListingProgress& operator=(ListingProgress&&) = delete;

 private:
  // What the search reports every few thousand cells.
  static void report(long long found, int firstCell, int cells);
};

// The progress of a count, read from `watch` by the thread that waits for
// the count, through update(). Its last line says how far the count got.
class CountingProgress : public TerminalProgress {
 public:
  CountingProgress(const char* program, const CountWatch& watch);

  void update();

 private:
  const CountWatch& watch_;
  TimeLeft left_;
};

// The line a listing ended by a signal leaves, without its line end: what
// the arrangement file holds of the `given` arrangements found, `written`
// of them whole, as in
// "nonattack: interrupted after 8,570,361 arrangements, all of them whole in output.txt".
// Safe to make in a signal handler: it fills `text`, of `size` bytes, and
// returns the length.
std::size_t interruptedText(const char* program, long long given, long long written,
                            const char* file, char* text, std::size_t size);

// The line a count ended by a signal leaves, as in
// "nonattack: interrupted while counting, 45.3% done, 1,234,567 found so
// far".
// Safe to make in a signal handler, as above.
std::size_t interruptedCountText(const char* program, const CountWatch& watch, char* text,
                                 std::size_t size);
