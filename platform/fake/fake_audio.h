// The test audio service: the real mixer over a virtual clock. Nothing plays
// until a test advances the clock; what would have been heard collects in
// `heard` (samples of the primary format). Every device step and buffer
// operation can be told to fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mixer/mixing_audio.h"

namespace platform {

class FakeAudio : public MixingAudio {
 public:
  FakeAudio();

#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/audio_device_operations.h"
#undef PLATFORM_OPERATION

  // The buffer operations a test scripts or watches.
  AudioBufferId CreateBuffer(const PcmFormat& format, uint32_t bytes, uint32_t flags) override;
  AudioBufferId Duplicate(AudioBufferId source) override;
  bool Lock(AudioBufferId buffer, uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1,
            void** part2, uint32_t* bytes2) override;
  bool Unlock(AudioBufferId buffer, void* part1, uint32_t bytes1, void* part2,
              uint32_t bytes2) override;
  bool Play(AudioBufferId buffer, bool loop) override;
  bool Status(AudioBufferId buffer, uint32_t* status) override;

  // Moves the virtual clock on by frames of the output, appending the mix to heard.
  void Advance(size_t frames);
  void AdvanceMs(int ms) { Advance(static_cast<size_t>(OutputFormat().sampleRate) * ms / 1000); }

  // Scripted device.
  bool failOpen = false, failInitialize = false, failPriority = false, failPrimary = false, failPrimaryFormat = false;
  bool failEnumerate = false;
  AudioCaps caps;
  std::vector<AudioDeviceName> devices{{"fake", "Fake mixer"}};
  // Buffer creation with exactly these flags fails.
  std::vector<uint32_t> refusedBufferFlags;
  int duplicatesLeft = -1;  // -1: unlimited
  bool failLock = false, failUnlock = false, failStatus = false, failPlay = false;
  // Streams are read as the clock moves (as a replay reads them), or ahead
  // on threads of their own (as a sound card's device reads them).
  bool streamsReadInline = true;
  // Status queries move the clock on by this many frames each (for waits).
  size_t framesPerStatus = 0;

  // What happened.
  bool open = false, primary = false;
  PcmFormat primaryFormat;
  std::vector<uint32_t> createdFlags;  // flags of every successful creation
  std::vector<uint8_t> heard;

 protected:
  bool ReadsStreamsInline() const override { return streamsReadInline; }
};

}  // namespace platform
