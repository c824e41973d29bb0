#pragma once

#include <cstdint>

// The bits set in a word: the one way the programs count bits. Built for the
// baseline processor, the compiler makes it a call into its own library; the
// loops whose work it is are built a second time, for processors that count
// bits in one instruction, and the program takes that build where it runs
// on one (NONATTACK_COUNTS_BITS).
inline int bitsIn(std::uint64_t word) {
  return __builtin_popcountll(word);
}

// Marks a function whose time goes into counting bits, to be built twice and
// chosen at start by the processor; either way it stays out of line. The
// thread sanitizer's runtime cannot take a function chosen so, so a build
// under it keeps one version, out of line as well.
#if defined(__SANITIZE_THREAD__)
#define NONATTACK_COUNTS_BITS __attribute__((noinline))
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define NONATTACK_COUNTS_BITS __attribute__((noinline))
#endif
#endif
#ifndef NONATTACK_COUNTS_BITS
#define NONATTACK_COUNTS_BITS __attribute__((target_clones("popcnt", "default")))
#endif
