// Audio service: a device with a primary format and static PCM buffers that a
// software mixer plays, in the manner of the DirectSound device of old.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio_stream.h"
#include "platform/operations.h"

namespace platform {

struct PcmFormat {
  int channels = 2;
  int sampleRate = 44100;
  int bitsPerSample = 16;

  int BlockAlign() const { return channels * bitsPerSample / 8; }
};

// Capability bits, same meaning as the old device's capability flags.
enum AudioCapFlag : uint32_t {
  kCapPrimaryMono = 0x1,
  kCapPrimaryStereo = 0x2,
  kCapPrimary8Bit = 0x4,
  kCapPrimary16Bit = 0x8,
  kCapSecondaryMono = 0x100,
  kCapSecondaryStereo = 0x200,
  kCapSecondary8Bit = 0x400,
  kCapSecondary16Bit = 0x800,
};

struct AudioCaps {
  uint32_t flags = 0;
  int minSecondaryRate = 0;
  int maxSecondaryRate = 0;
  uint32_t totalHardwareBytes = 0;
  uint32_t freeHardwareBytes = 0;
};

struct AudioDeviceName {
  std::string module;
  std::string description;
};

// Buffer creation flags (the old buffer description's capability bits).
enum AudioBufferFlag : uint32_t {
  kBufferPrimary = 0x1,
  kBufferStatic = 0x2,
  kBufferCtrlFrequency = 0x20,
  kBufferCtrlPan = 0x40,
  kBufferCtrlVolume = 0x80,
  kBufferGlobalFocus = 0x8000,
};

// Status bits.
enum AudioStatusBit : uint32_t { kStatusPlaying = 0x1, kStatusLooping = 0x4 };

using AudioBufferId = int;  // -1: none

// The smallest and largest rate a buffer may have (the mixer resamples).
constexpr int kMinBufferRate = 100;
constexpr int kMaxBufferRate = 200000;

// Each operation, with what it does, is one line of audio_device_operations.h
// (the device), audio_buffer_operations.h (its buffers) or
// audio_stream_operations.h (its streams).
class Audio {
 public:
  virtual ~Audio() = default;
#define PLATFORM_OPERATION PLATFORM_PURE
#include "platform/audio_device_operations.h"
#include "platform/audio_buffer_operations.h"
#include "platform/audio_stream_operations.h"
#undef PLATFORM_OPERATION
};

}  // namespace platform
