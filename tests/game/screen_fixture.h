// Shared set-up for tests of the screens: a fresh recording double, a fresh
// GameState, and a temporary working directory for config.ini and score.dat.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "double/gamelib_double.h"
#include "state.h"
#include "temp_dir.h"

// A sequence of call descriptions, and the same one item a line for a failure message.
using Sequence = std::vector<std::string>;

inline std::string Join(const Sequence& sequence) {
  std::string text;
  for (const std::string& line : sequence) text += "  " + line + "\n";
  return text;
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // One pass of the frame loop's input handling around `step`: the held-frame
  // count and Pad as the loop sets them, then the step, then PadPrevious.
  void Frame(void (*step)(), int pad = 0);
  void Frames(void (*step)(), int count, int pad = 0);

  GameDouble* lib = nullptr;

 private:
  testsupport::TempWorkingDir directory_{"zumbat-game"};
};

// The whole contents of a file in the working directory (empty when missing).
std::vector<uint8_t> ReadBytes(const char* name);
void WriteBytes(const char* name, const std::vector<uint8_t>& bytes);

// score.dat's bytes for these rows: a 4-byte score and three letters each.
struct ScoreRecord {
  int32_t score;
  const char* name;
};
std::vector<uint8_t> ScoreFile(const std::vector<ScoreRecord>& records);
// The 35 bytes score.dat holds for the default table.
std::vector<uint8_t> DefaultScoreFile();

// The calls of one frame whose names are in `names`, each as
// "Name(arg, arg...)" without the frame number, for comparing sequences.
std::vector<std::string> CallSequence(const GameDouble& lib, int frame,
                                      const std::set<std::string>& names);
