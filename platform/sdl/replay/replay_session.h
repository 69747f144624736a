// The state the replay wrappers share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "sdl/replay/tape.h"

namespace platform {

class Window;

struct ReplaySession {
  bool replaying = false;
  bool recording = false;
  Tape tape;
  TapeFrame current;  // what this frame has read so far (recording)
  int frame = 0;
  std::set<int> shots;
  std::string shotDir;
  int maxFrames = 0;
  FILE* out = nullptr;
  Window* window = nullptr;
  uint64_t virtualUs = 0;
  uint64_t frameStartUs = 0;

  // Called once a picture is presented.
  void EndFrame();
};

ReplaySession& Session();

// Saves a picture in a pixel format given by masks as a PNG file.
bool SavePicture(const std::string& path, const void* pixels, int pitch, int width, int height, int bits,
                 uint32_t red, uint32_t green, uint32_t blue);

}  // namespace platform
