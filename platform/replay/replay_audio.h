// The audio service of a replay that is to be heard exactly: no sound card,
// the mixer rendered against the frame clock instead, 1/60 s of output per
// frame (the mix a device would have played), into a WAV file. Each
// operation first renders the frames that have passed since the last one,
// so that every change lands at the start of the frame it was made in.
// The file is a row of periods of 1/60 s, one for each frame. Time that the
// program waits on its sounds within a frame (a play that returns at the
// sound's end) is output as it passes, and that frame takes as many periods
// as the wait runs into: live, the sound plays on while the frame waits, and
// the next frame begins at the vertical blank after it.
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
  // The sound written must not depend on how fast a stream is read.
  bool ReadsStreamsInline() const override { return true; }

 private:
  void WriteHeader();
  // Output frames in period p of the file.
  int64_t PeriodFrames(int64_t p);
  // Mixes frames of output onto the end of the file.
  void Write(int64_t frames);

  std::string path_;
  FILE* file_ = nullptr;
  bool open_ = false;
  PcmFormat format_;       // of the file, fixed at its first frame
  int renderedFrames_ = 0;  // frames of the frame clock already in the file
  int64_t period_ = 0;      // the period being written
  int64_t periodDone_ = 0;  // output frames of it written
  uint32_t dataBytes_ = 0;
  // Of the time waited so far, what falls short of a whole output frame, in
  // millionths of one: waits of any length add up to the right count.
  uint64_t waitedFraction_ = 0;
  std::vector<uint8_t> block_;
};

}  // namespace platform
