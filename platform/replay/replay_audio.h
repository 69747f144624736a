// The audio service of a replay that is to be heard exactly: no sound card,
// the mixer rendered against the frame clock instead, 1/60 s of output per
// frame (the mix a device would have played), into a WAV file. Each
// operation first renders the frames that have passed since the last one,
// so that every change lands at the start of the frame it was made in.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "mixer/mixing_audio.h"

namespace platform {

class ReplayAudio : public MixingAudio {
 public:
  explicit ReplayAudio(std::string path) : path_(std::move(path)) {}
  ~ReplayAudio() override;

#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/audio_device_operations.h"
#undef PLATFORM_OPERATION

  static constexpr int kFramesPerSecond = 60;

 protected:
  // Renders every frame up to the one being played and brings the file's
  // header up to date.
  void CatchUp() override;

 private:
  void WriteHeader();

  std::string path_;
  FILE* file_ = nullptr;
  bool open_ = false;
  PcmFormat format_;       // of the file, fixed at its first frame
  int renderedFrames_ = 0;  // frames of the frame clock already in the file
  uint32_t dataBytes_ = 0;
  std::vector<uint8_t> block_;
};

}  // namespace platform
