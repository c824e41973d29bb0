#pragma once

#include <array>
#include <chrono>
#include <csignal>
#include <ostream>
#include <string>

// How far a long listing has come, in one line: the arrangements found so
// far, the cell of the first piece now being tried out of all cells, and the
// time spent, as in "found 281571, first piece on cell 2 of 64, 0:03".
std::string progressText(long long found, int firstCell, int cells,
                         std::chrono::steady_clock::duration spent);

// The progress line on a terminal. It is drawn on the line below the cursor,
// and the cursor is put back after every drawing, so that what the dialogue
// printed last stays where it was and goes on from there; once erased, the
// line leaves the screen reading as it did.
class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  ProgressLine(std::ostream& out, Clock::time_point start) : out_(out), start_(start) {}

  // Draws the line once the listing has run for a second, and redraws it at
  // most four times a second after that, cut to fit `width` columns.
  void show(long long found, int firstCell, int cells, int width, Clock::time_point now);

  // Takes the line away, if it was drawn.
  void erase();

  bool shown() const { return shown_; }

 private:
  std::ostream& out_;
  Clock::time_point start_;
  Clock::time_point drawn_;
  bool shown_ = false;
};

// While it lives, standard error shows a progress line for the search, if it
// is a terminal that can move its cursor; otherwise nothing is written. A
// listing ended by SIGINT, SIGTERM or SIGHUP takes its line away first and
// then ends by that same signal, as the shell expects.
class ListingProgress {
 public:
  ListingProgress();
  ~ListingProgress();
  ListingProgress(const ListingProgress&) = delete;
  ListingProgress& operator=(const ListingProgress&) = delete;
  ListingProgress(ListingProgress&&) = delete;
  ListingProgress& operator=(ListingProgress&&) = delete;

 private:
  ProgressLine line_;
  bool watching_ = false;
  std::array<struct sigaction, 3> previous_{};  // what SIGINT, SIGTERM and SIGHUP did before
};
