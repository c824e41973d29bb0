#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "dialogues.h"
#include "model.h"
#include "run_program.h"
#include "temp_folder.h"

// One run of a program from the outside: what goes in, and exactly what must
// come out.
struct Session {
  std::string name;
  std::string input;
  std::string out;                                            // standard output
  std::string file;                                           // output.txt afterwards
  std::string err;                                            // standard error
  std::function<void(const std::filesystem::path&)> prepare;  // the working folder beforehand
};

inline void PrintTo(const Session& session, std::ostream* os) {
  *os << session.name;
}

inline void staleFile(const std::filesystem::path& work) {
  writeFile(work / "output.txt", "old\n");
}
inline void fileIsAFolder(const std::filesystem::path& work) {
  std::filesystem::create_directory(work / "output.txt");
}
inline void diskIsFull(const std::filesystem::path& work) {
  std::filesystem::create_symlink("/dev/full", work / "output.txt");
}

// Every run ends by itself with status 0 and leaves nothing but output.txt.
inline void expectSession(const char* program, const Session& session,
                          const std::vector<std::string>& arguments = {}) {
  const Outcome outcome = runProgram(program, session.input, session.prepare, arguments);
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, session.out);
  EXPECT_EQ(outcome.err, session.err);
  EXPECT_EQ(outcome.file, session.file);
  EXPECT_EQ(outcome.files, std::set<std::string>{"output.txt"});
}

// Mode 2 for every piece code, with the model's answer.
inline void addMaximalForEveryCode(const Dialogue& dialogue, std::vector<Session>& sessions) {
  const char* const pieces[] = {"Code0",   "Knights", "Kings", "Queens",
                                "Bishops", "Castles", "Code6"};
  for (int type = 0; type <= 6; ++type) {
    sessions.push_back({std::string("MaximalNumberOf") + pieces[type],
                        std::to_string(type) + " 2",
                        dialogue.askPiece + dialogue.askMode + dialogue.maximalLabel +
                            std::to_string(model::maximal(type, dialogue.side)),
                        "",
                        "",
                        {}});
  }
}

inline std::string sessionName(const testing::TestParamInfo<Session>& info) {
  return info.param.name;
}
