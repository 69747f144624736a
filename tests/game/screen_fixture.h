// Shared set-up for tests of the screens: a fresh recording double, a fresh
// GameState, and a temporary working directory for config.ini and score.dat.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "double/gamelib_double.h"
#include "state.h"

// A sequence of call descriptions, and the same one item a line for a failure message.
using Sequence = std::vector<std::string>;

inline std::string Join(const Sequence& sequence) {
  std::string text;
  for (const std::string& line : sequence) text += "  " + line + "\n";
  return text;
}

// Moves the process into a fresh temporary directory for its lifetime, so that
// config.ini and score.dat of one test never meet another's.
class TemporaryWorkingDirectory {
 public:
  TemporaryWorkingDirectory();
  ~TemporaryWorkingDirectory();
  TemporaryWorkingDirectory(const TemporaryWorkingDirectory&) = delete;
  TemporaryWorkingDirectory& operator=(const TemporaryWorkingDirectory&) = delete;

 private:
  std::filesystem::path oldDirectory_;
  std::filesystem::path directory_;
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One pass of the frame loop's input handling around `step`: the held-frame
  // count and Pad as the loop sets them, then the step, then PadPrevious.
  void Frame(void (*step)(), int pad = 0);
  void Frames(void (*step)(), int count, int pad = 0);

  GameDouble* lib = nullptr;

 private:
  std::unique_ptr<TemporaryWorkingDirectory> directory_;
};

// The whole contents of a file in the working directory (empty when missing).
std::vector<uint8_t> ReadBytes(const char* name);
void WriteBytes(const char* name, const std::vector<uint8_t>& bytes);

// The 35 bytes score.dat holds for the default table.
std::vector<uint8_t> DefaultScoreFile();
// A score.dat record.
void AppendRecord(std::vector<uint8_t>& bytes, int32_t score, const char* name);

// The calls of one frame whose names are in `names`, each as
// "Name(arg, arg...)" without the frame number, for comparing sequences.
std::vector<std::string> CallSequence(const GameDouble& lib, int frame,
                                      const std::set<std::string>& names);
