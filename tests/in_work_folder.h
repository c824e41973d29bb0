#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chess_desk.h"
#include "output_file.h"
#include "search.h"
#include "temp_folder.h"

// Each test runs in a fresh working folder with an empty arrangement file and
// the counter at zero, as a new run of a program would.
class InWorkFolder : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    emptyOutput();
    NUM_ARR = 0;
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  static std::string output() { return readFile(OUTPUT_FILE); }

 private:
  TempFolder folder_;
  std::filesystem::path previous_;
};
