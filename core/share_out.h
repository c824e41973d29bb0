#pragma once

#include <atomic>
#include <functional>

// How far a count shared out among threads has come: read by the thread
// that waits for it, and by a signal handler, so lock-free atomics.
struct CountWatch {
  std::atomic<long long> branches{0};  // what the work is split into
  std::atomic<long long> done{0};      // branches counted
  std::atomic<long long> counted{0};   // arrangements found in them
};
static_assert(std::atomic<long long>::is_always_lock_free, "read by a signal handler");

// How a count is made: on how many threads, watched through what, and what
// the thread that waits for them does meanwhile.
struct Counting {
  int jobs = 1;
  CountWatch* watch = nullptr;
  std::function<void()> meanwhile;
};

// Threads to count on when none are asked for: one per core.
int coreCount();

// Calls work(branch, thread) once for every branch from 0 to `branches` - 1,
// on `jobs` threads (numbered from 0) that take the branches in turn through
// one counter. The calling thread waits, calling meanwhile() a few times a
// second; for one job it does the work itself, between branches. Whatever
// the threads share, they share through `work`.
void shareOut(long long branches, int jobs,
              const std::function<void(long long branch, int thread)>& work,
              const std::function<void()>& meanwhile);
