#pragma once

#include <SDL.h>

#include "mixer/mixing_audio.h"

namespace platform {

// What a host does around SDL's audio; null: nothing.
struct SdlAudioHooks {
  void (*beforeStart)() = nullptr;  // just before the audio system starts (the desktop quiets ALSA)
  void (*opened)() = nullptr;       // once a device is open, before it plays
  void (*closing)() = nullptr;      // just before the device closes
};

// The audio service over an SDL2 output device: our own mixer renders in SDL's
// callback; SDL converts to whatever the hardware takes.
class SdlAudio : public MixingAudio {
 public:
  explicit SdlAudio(SdlAudioHooks hooks = {}) : hooks_(hooks) {}
  ~SdlAudio() override;
#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/audio_device_operations.h"
#undef PLATFORM_OPERATION

  // Frames per callback: small enough that a play is heard within a few tens
  // of milliseconds, large enough that the callback never starves.
  static constexpr int kCallbackFrames = 512;

  // Milliseconds of output the device queues (callback period plus what SDL
  // reports it holds back); for latency figures.
  double OutputLatencyMs();
  // Counter (SDL performance counter) of the last callback's start.
  uint64_t LastCallbackCounter() const { return lastCallback_; }

 private:
  bool OpenDevice(const PcmFormat& format);
  void CloseDevice();
  static void Callback(void* self, Uint8* stream, int len);

  SdlAudioHooks hooks_;
  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec obtained_{};
  volatile uint64_t lastCallback_ = 0;
};

}  // namespace platform
