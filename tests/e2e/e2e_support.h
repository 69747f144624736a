// Running the game binary on a tape in a fresh working directory, and
// reading what it left behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace e2e {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool Load(const std::string& path);
  bool Save(const std::string& path) const;
  // The part from (x1, y1) to (x2, y2), right and bottom exclusive.
  Picture Crop(int x1, int y1, int x2, int y2) const;
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
};

// The text of a tape in the test's folder of tapes.
std::string ReadTape(const std::string& name);

class GameRun {
 public:
  // E2E_KEEP in the environment keeps the working directory for a look.
  GameRun();
  // A tape in the test's folder of tapes, or literal tape text.
  void UseTape(const std::string& name);
  void UseTapeText(const std::string& text);
  void Shots(const std::vector<int>& frames);
  // The game runs with no locale unless a test sets one here.
  void Env(const std::string& assignment) { env_.push_back(assignment); }
  void Arg(const std::string& arg) { args_.push_back(arg); }
  // Runs the game to its end (or maxFrames); returns its exit code.
  int Run(int maxFrames);

  const std::string& Dir() const { return dir_.path(); }
  std::string Shot(int frame) const { return dir_.File("frame_" + std::to_string(frame) + ".png"); }
  std::vector<uint8_t> ReadFile(const std::string& name) const;
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::string Output() const { return output_; }

 private:
  testsupport::TempDir dir_{"zumbat-e2e"};
  std::string tape_;
  std::string shots_;
  std::vector<std::string> env_;
  std::vector<std::string> args_;
  std::string output_;
};

}  // namespace e2e
