#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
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

// nonattack run with `arguments` under a limit of the shell's, as
// "ulimit -v 500000".
inline Outcome runUnder(const std::string& limit, const std::string& arguments,
                        const std::function<void(const std::filesystem::path&)>& prepare = {}) {
  return runProgram("/bin/sh", "", prepare,
                    {"-c", limit + R"( && exec "$0" )" + arguments, NONATTACK_PROGRAM});
}

// A run that a limit of the machine's holds back before it starts: status
// 1, nothing on standard output, and one line on standard error that
// `said` matches as a pattern.
inline void expectHeldBack(const Outcome& outcome, const std::string& said) {
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(std::regex_match(outcome.err, std::regex(said + "\n"))) << outcome.err;
}
