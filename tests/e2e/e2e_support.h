// Running the game binary on a tape in a fresh working directory, and
// reading what it left behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool Load(const std::string& path);
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
};

class GameRun {
 public:
  GameRun();
  ~GameRun();
  // A tape in the test's folder of tapes, or literal tape text.
  void UseTape(const std::string& name);
  void UseTapeText(const std::string& text);
  void Shots(const std::vector<int>& frames);
  void Env(const std::string& assignment) { env_.push_back(assignment); }
  // Runs the game to its end (or maxFrames); returns its exit code.
  int Run(int maxFrames);

  std::string Dir() const { return dir_; }
  std::string Shot(int frame) const { return dir_ + "/frame_" + std::to_string(frame) + ".png"; }
  std::vector<uint8_t> ReadFile(const std::string& name) const;
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::string Output() const { return output_; }

 private:
  std::string dir_;
  std::string tape_;
  std::string shots_;
  std::vector<std::string> env_;
  std::string output_;
};

}  // namespace e2e
