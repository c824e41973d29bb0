#include "signals.h"

#include <pthread.h>

EndingSignals::EndingSignals(void (*handler)(int signal)) {
  struct sigaction action {};
  action.sa_handler = handler;  // NOLINT(*-union-access): how POSIX declares it
  action.sa_flags = SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (std::size_t k = 0; k < kEndingSignals.size(); ++k) {
    sigaction(kEndingSignals.at(k), nullptr, &previous_.at(k));
    if (previous_.at(k).sa_handler != SIG_IGN) {  // NOLINT(*-union-access)
      sigaction(kEndingSignals.at(k), &action, nullptr);
    }
  }
}

EndingSignals::~EndingSignals() {
  for (std::size_t k = 0; k < kEndingSignals.size(); ++k) {
    sigaction(kEndingSignals.at(k), &previous_.at(k), nullptr);
  }
}

SignalsHeld::SignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : kEndingSignals) {
    sigaddset(&ending, signal);
  }
  pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

SignalsHeld::~SignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void endBySignal(int signal) {
  // Where the signal is held back while its handler runs, the default
  // action ends the process by it once the handler returns; otherwise at
  // once.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;  // NOLINT(*-union-access): how POSIX declares it
  sigaction(signal, &byDefault, nullptr);
  static_cast<void>(raise(signal));
}

void failWritesPastTheSizeLimit() {
  static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
}
