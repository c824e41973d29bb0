#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "run_program.h"
#include "session.h"

// A build under the sanitizers checks what the programs do with memory;
// it leaves out the largest runs, which take it minutes.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

// A run for a script: status 0, its answer alone on standard output, nothing
// on standard error.
inline void expectAnswer(const Outcome& outcome, const std::string& answer) {
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, answer + "\n");
  EXPECT_EQ(outcome.err, "");
}

// A refusal ends with status 2 and `err`, one line, with nothing touched.
inline void expectRefused(const std::vector<std::string>& arguments, const std::string& err) {
  const Outcome outcome = runProgram(NONATTACK_PROGRAM, "3 1 1", staleFile, arguments);
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, err);
  EXPECT_EQ(outcome.file, "old\n");
  EXPECT_EQ(outcome.files, std::set<std::string>{"output.txt"});
}
