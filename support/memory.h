#pragma once

#include <cstdint>

// The most memory a count may hold at its peak, in bytes: the least of what
// the machine has free for it (its available memory, a control group's
// limit) and what the process may still take (RLIMIT_AS, RLIMIT_DATA), and
// never more than kCountMemoryCeiling. A count that would need more is
// refused before it starts, rather than swapping or dying half way.
std::uint64_t countMemory();

// Past this a count's sizes are not trusted to any machine.
inline constexpr std::uint64_t kCountMemoryCeiling = std::uint64_t{1} << 40;

// What a thread takes of the address space: its stack, and the heap that
// the allocator reserves for it, twice that while it makes it. A count
// under a limit of the address space takes no more threads than leave room
// for this each.
inline constexpr std::uint64_t kThreadRoom = std::uint64_t{136} << 20;

// What a refused count says it would have needed where no one can tell how
// much past the bound that is.
inline constexpr std::uint64_t kMemoryUntold = ~std::uint64_t{0};

// Where the process's address space or its data is limited (ulimit -v,
// ulimit -d), makes the threads share the allocator's heaps: each thread's
// own would reserve 64 MB of the address space, which a count on many
// cores spends its limit on before it holds anything.
void shareHeapsWithinLimits();

// Makes room for the stack to grow to `bytes`: raises its soft limit
// (ulimit -s) where that is lower and the hard limit allows. Where the hard
// limit does not, the most the stack may take; else 0.
std::uint64_t roomForStack(std::uint64_t bytes);
