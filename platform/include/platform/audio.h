// Audio service: a device with a primary format and static PCM buffers that a
// software mixer plays, in the manner of the DirectSound device of old.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

class Audio {
 public:
  virtual ~Audio() = default;

  // Device object: reach the host audio system; false when it is missing.
  virtual bool Open() = 0;
  // Binds the object to the default output device.
  virtual bool InitializeDefaultDevice() = 0;
  virtual void Close() = 0;
  virtual bool SetPriorityLevel() = 0;
  // The primary buffer is the output stream itself.
  virtual bool CreatePrimary() = 0;
  virtual bool SetPrimaryFormat(const PcmFormat& format) = 0;
  virtual void ReleasePrimary() = 0;
  virtual bool Caps(AudioCaps* caps) = 0;
  // False when the host cannot list its devices.
  virtual bool EnumerateDevices(std::vector<AudioDeviceName>* names) = 0;

  // Secondary buffers: static PCM of any supported format.
  virtual AudioBufferId CreateBuffer(const PcmFormat& format, uint32_t bytes, uint32_t flags) = 0;
  // A buffer of its own (position, volume, state) over the source's samples.
  virtual AudioBufferId Duplicate(AudioBufferId source) = 0;
  virtual void Release(AudioBufferId buffer) = 0;
  // Gives the writable region [offset, offset+bytes) in up to two parts
  // (the second when the range wraps past the end).
  virtual bool Lock(AudioBufferId buffer, uint32_t offset, uint32_t bytes, void** part1,
                    uint32_t* bytes1, void** part2, uint32_t* bytes2) = 0;
  virtual bool Unlock(AudioBufferId buffer, void* part1, uint32_t bytes1, void* part2,
                      uint32_t bytes2) = 0;
  // Plays from the current position, once or looping.
  virtual bool Play(AudioBufferId buffer, bool loop) = 0;
  // Stops and keeps the position.
  virtual bool Stop(AudioBufferId buffer) = 0;
  virtual bool Status(AudioBufferId buffer, uint32_t* status) = 0;
  // Play cursor in bytes from the start of the buffer.
  virtual bool PlayCursor(AudioBufferId buffer, uint32_t* bytes) = 0;
  virtual bool SetPosition(AudioBufferId buffer, uint32_t bytes) = 0;
  // Hundredths of a decibel, -10000 (silence) to 0.
  virtual bool SetVolume(AudioBufferId buffer, int hundredthsDb) = 0;
};

}  // namespace platform
