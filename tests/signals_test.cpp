// The ending signals: caught only where the shell left them to the program,
// given back as they were, and held back while something must not be torn.
#include "signals.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <csignal>

#include "share_out.h"

namespace {

volatile std::sig_atomic_t caught = 0;

void note(int signal) {
  caught = signal;
}

// cppcheck-suppress constParameter ; a handler is a function, not data
bool handledBy(int signal, void (*handler)(int)) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return now.sa_handler == handler;  // NOLINT(*-union-access): how POSIX declares it
}

// Each test starts with the signals as a shell starts a program, and puts
// them back.
class EndingSignalsTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const int signal : kEndingSignals) {
      ASSERT_NE(std::signal(signal, SIG_DFL), SIG_ERR);
    }
    caught = 0;
  }
  void TearDown() override { SetUp(); }
};

// Under nohup, or for a job in the background, the shell has the program
// ignore hang-ups or interrupts; a handler must not take that back.
TEST_F(EndingSignalsTest, OneThatIsIgnoredStaysIgnored) {
  ASSERT_NE(std::signal(SIGHUP, SIG_IGN), SIG_ERR);
  {
    const EndingSignals ending(note);
    EXPECT_TRUE(handledBy(SIGHUP, SIG_IGN));
    EXPECT_TRUE(handledBy(SIGINT, note));
    EXPECT_TRUE(handledBy(SIGTERM, note));
  }
  EXPECT_TRUE(handledBy(SIGHUP, SIG_IGN));
  EXPECT_TRUE(handledBy(SIGINT, SIG_DFL));
  EXPECT_TRUE(handledBy(SIGTERM, SIG_DFL));
}

TEST_F(EndingSignalsTest, AreHeldUntilWhatMustNotBeTornIsDone) {
  const EndingSignals ending(note);
  {
    const SignalsHeld held;
    // cppcheck-suppress unreachableCode ; the signal is held, so raise returns
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(caught, 0);
  }
  EXPECT_EQ(caught, SIGTERM);
}

// The threads that share a count hold the ending signals back for the
// thread that waits, and nothing else: a fault on one of them (here raised
// by hand) reaches its handler there, as a sanitizer's report does.
volatile std::sig_atomic_t faults = 0;

void noteFault(int /*signal*/) {
  faults = faults + 1;
}

TEST(CountThreads, HoldBackTheEndingSignalsOnly) {
  struct sigaction action {};
  struct sigaction before {};
  action.sa_handler = noteFault;  // NOLINT(*-union-access): how POSIX declares it
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGFPE, &action, &before), 0);
  std::atomic<int> held{0};
  std::atomic<int> open{0};
  faults = 0;
  shareOut(4, 2,
           [&](long long /*branch*/, int /*thread*/) {
             sigset_t mask;
             pthread_sigmask(SIG_SETMASK, nullptr, &mask);
             for (const int signal : kEndingSignals) {
               held += sigismember(&mask, signal) == 1 ? 1 : 0;
             }
             for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
               open += sigismember(&mask, signal) == 0 ? 1 : 0;
             }
             pthread_kill(pthread_self(), SIGFPE);
           },
           {});
  sigaction(SIGFPE, &before, nullptr);
  EXPECT_EQ(held, 4 * static_cast<int>(kEndingSignals.size()));
  EXPECT_EQ(open, 4 * 4);
  EXPECT_EQ(faults, 4);
}

}  // namespace
