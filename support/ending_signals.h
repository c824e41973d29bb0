#pragma once

#include <array>
#include <csignal>

// The signals by which a person or the system ends a run early: SIGINT
// (Ctrl-C), SIGTERM and SIGHUP. A handler for them tidies up what must not
// be left half done and then ends the run by the same signal, so that the
// shell sees how it ended; threads that count keep them off, for the thread
// that waits to take.
inline constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};
