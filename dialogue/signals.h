#pragma once

#include <array>
#include <csignal>

#include "ending_signals.h"

// While it lives, `handler` catches each ending signal that the shell had
// not told the program to ignore: one ignored, as under nohup or for a
// background job, stays ignored. A signal does not restart a system call
// that it interrupts (no SA_RESTART), so a write held up gives up at once,
// and a second signal reaches the handler while it runs (SA_NODEFER), to
// break off a write of its own that waits.
class EndingSignals {
 public:
  explicit EndingSignals(void (*handler)(int signal));
  ~EndingSignals();
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;
  EndingSignals(EndingSignals&&) = delete;
  EndingSignals& operator=(EndingSignals&&) = delete;

 private:
  std::array<struct sigaction, kEndingSignals.size()> previous_{};
};

// Holds the ending signals back while it lives, so that none lands in the
// middle of what a handler reads; one that came meanwhile is taken after.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  SignalsHeld(SignalsHeld&&) = delete;
  SignalsHeld& operator=(SignalsHeld&&) = delete;

 private:
  sigset_t previous_{};
};

// Ends the run by `signal`, as though no handler had caught it. Safe to call
// from a signal handler.
void endBySignal(int signal);

// A write past the limit on a file's size (ulimit -f) then fails with
// EFBIG, which the program reports as it does a full disk, rather than
// killing the program by SIGXFSZ, mid-board and without a word.
void failWritesPastTheSizeLimit();
