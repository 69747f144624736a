// Audio service: a mixer of static PCM buffers in the manner of DirectSound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct PcmFormat {
  int channels = 2;
  int sampleRate = 44100;
  int bitsPerSample = 16;
};

struct AudioCaps {
  int minSampleRate = 0;
  int maxSampleRate = 0;
  bool bits8 = false, bits16 = false, mono = false, stereo = false;
  std::vector<std::string> deviceNames;
};

using AudioBufferId = int;

class Audio {
 public:
  virtual ~Audio() = default;
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual AudioCaps Caps() = 0;
  // A static buffer of bytes in format; -1 on failure.
  virtual AudioBufferId CreateBuffer(const PcmFormat& format, uint32_t bytes) = 0;
  // A buffer sharing another's samples.
  virtual AudioBufferId Duplicate(AudioBufferId source) = 0;
  virtual void Release(AudioBufferId buffer) = 0;
  virtual void* Lock(AudioBufferId buffer, uint32_t* bytes) = 0;
  virtual void Unlock(AudioBufferId buffer) = 0;
  virtual bool Play(AudioBufferId buffer, bool loop) = 0;
  virtual bool Stop(AudioBufferId buffer) = 0;
  virtual bool IsPlaying(AudioBufferId buffer) = 0;
  virtual uint32_t PlayCursor(AudioBufferId buffer) = 0;
  virtual bool SetPosition(AudioBufferId buffer, uint32_t byteOffset) = 0;
  // Hundredths of a decibel, -10000 (silence) to 0.
  virtual bool SetVolume(AudioBufferId buffer, int hundredthsDb) = 0;
};

}  // namespace platform
