// Shared set-up for tests of the screens: a fresh recording double, a fresh
// GameState, and a temporary working directory for config.ini and score.dat.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "double/gamelib_double.h"
#include "state.h"

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One pass of the frame loop's input handling around `step`: the held-frame
  // count and Pad as the loop sets them, then the step, then PadPrevious.
  void Frame(void (*step)(), int pad = 0);
  void Frames(void (*step)(), int count, int pad = 0);

  // The whole contents of a file in the working directory ("" when missing).
  static std::vector<uint8_t> ReadBytes(const char* name);
  static void WriteBytes(const char* name, const std::vector<uint8_t>& bytes);

  GameDouble* lib = nullptr;

 private:
  std::filesystem::path oldDirectory_;
  std::filesystem::path directory_;
};

// The 35 bytes score.dat holds for the default table.
std::vector<uint8_t> DefaultScoreFile();
// A score.dat record.
void AppendRecord(std::vector<uint8_t>& bytes, int32_t score, const char* name);

// The calls of one frame whose names are in `names`, each as
// "Name(arg, arg...)" without the frame number, for comparing sequences.
std::vector<std::string> CallSequence(const GameDouble& lib, int frame,
                                      const std::set<std::string>& names);
