#pragma once

#include <cstdint>

// The bits set in a word: the one way the programs count bits. The loops
// whose work it is are built a second time, for processors that count bits
// in one instruction, and the program takes that build where it runs on one
// (NONATTACK_COUNTS_BITS). Built for the baseline processor, g++ makes the
// builtin a call into its own library, so for g++ the count is written as
// sums of ever wider fields: inline on the baseline, and recognized as the
// one instruction where the target has it. clang does both for the builtin.
inline int bitsIn(std::uint64_t word) {
#if defined(__clang__) || defined(__POPCNT__)
  return __builtin_popcountll(word);
#else
  word -= (word >> 1) & 0x5555555555555555U;
  word = (word & 0x3333333333333333U) + ((word >> 2) & 0x3333333333333333U);
  word = (word + (word >> 4)) & 0x0f0f0f0f0f0f0f0fU;
  return static_cast<int>((word * 0x0101010101010101U) >> 56);
#endif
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
