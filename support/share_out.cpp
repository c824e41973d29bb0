#include "share_out.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "ending_signals.h"

long long CountWatch::tenthsDone() const {
  const long long of = branches;
  const int all = std::max(1, parts.load());
  const long double share =
      of > 0 ? static_cast<long double>(std::min<long long>(done, of)) / of : 0;
  return static_cast<long long>((part + share) * 1000 / all);
}

int coreCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

namespace {

constexpr std::chrono::milliseconds kMeanwhileEvery{100};

// One thread: the calling one, which also does what is due meanwhile.
void alone(long long branches, const std::function<void(long long branch, int thread)>& work,
           const std::function<void()>& meanwhile) {
  auto due = std::chrono::steady_clock::now() + kMeanwhileEvery;
  for (long long branch = 0; branch < branches; ++branch) {
    work(branch, 0);
    if (meanwhile && std::chrono::steady_clock::now() >= due) {
      meanwhile();
      due = std::chrono::steady_clock::now() + kMeanwhileEvery;
    }
  }
}

}  // namespace

void shareOut(long long branches, int jobs,
              const std::function<void(long long branch, int thread)>& work,
              const std::function<void()>& meanwhile) {
  if (jobs <= 1) {
    alone(branches, work, meanwhile);
    return;
  }
  std::atomic<long long> next{0};
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
  const auto take = [&](int thread) {
    for (long long branch = next++; branch < branches; branch = next++) {
      work(branch, thread);
    }
  };
  std::vector<std::thread> threads;
  // The threads start with the ending signals held back, and keep them so:
  // such a signal reaches the thread that waits, whose handler may then
  // tell how far the count got. A fault on a thread (SIGSEGV, SIGBUS,
  // SIGFPE) still reaches its own handler there.
  sigset_t ending;
  sigset_t before;
  sigemptyset(&ending);
  for (const int signal : kEndingSignals) {
    sigaddset(&ending, signal);
  }
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  for (int thread = 0; thread < jobs; ++thread) {
    try {
      const std::lock_guard<std::mutex> lock(mutex);
      threads.emplace_back([&, thread] {
        take(thread);
        const std::lock_guard<std::mutex> done(mutex);
        --running;
        ended.notify_one();
      });
      ++running;
    } catch (const std::system_error&) {
      break;  // the system gives no more threads: count on those it gave
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (threads.empty()) {
    alone(branches, work, meanwhile);
    return;
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (!ended.wait_for(lock, kMeanwhileEvery, [&] { return running == 0; })) {
      lock.unlock();
      if (meanwhile) {
        meanwhile();
      }
      lock.lock();
    }
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
}
