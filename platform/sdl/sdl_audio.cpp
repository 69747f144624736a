/*
 * Plays sound through SDL: Open starts the audio subsystem, CreatePrimary opens the default output
 * device, and SetPrimaryFormat reopens it at another format, going back to the old one when that
 * fails. Once a device is unpaused, SDL calls Callback on its own audio thread, which stamps the
 * time and has the mixer's Render fill the buffer. Close releases the device, every buffer and the
 * subsystem, in that order. The hooks run before the subsystem starts, after a device opens and
 * before it closes.
 */
#include "sdl/sdl_audio.h"

#include "posix/host_notices.h"

namespace platform {

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open() {
  // Opening twice is harmless: a started subsystem returns at once.
  if (subsystem_) return true;
  if (hooks_.beforeStart) hooks_.beforeStart();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    NoSoundDevice(SDL_GetError());
    return false;
  }
  subsystem_ = true;
  return true;
}

bool SdlAudio::InitializeDefaultDevice() { return subsystem_ && SDL_GetCurrentAudioDriver() != nullptr; }

void SdlAudio::Close() {
  ReleasePrimary();
  ReleaseAllBuffers();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

bool SdlAudio::SetPriorityLevel() { return subsystem_; }

// SDL calls this on its audio thread; lastCallback_ records when the last buffer was asked for.
void SdlAudio::Callback(void* self, Uint8* stream, int len) {
  auto* audio = static_cast<SdlAudio*>(self);
  audio->lastCallback_ = SDL_GetPerformanceCounter();
  audio->Render(stream, static_cast<size_t>(len));
}

bool SdlAudio::OpenDevice(const PcmFormat& format) {
  SDL_AudioSpec want{};
  want.freq = format.sampleRate;
  // Eight-bit output is unsigned, anything else signed 16-bit little-endian.
  want.format = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  want.channels = static_cast<Uint8>(format.channels);
  want.samples = kCallbackFrames;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  // The mixer must know the output before the first callback runs.
  SetOutputFormat(format);
  // No changes allowed: SDL converts our format to the hardware's.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &obtained_, 0);
  // SDL returns device id 0 on failure.
  if (device == 0) return false;
  device_ = device;
  if (hooks_.opened) hooks_.opened();
  // The device opens paused; unpausing after the opened hook starts the callbacks.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::CloseDevice() {
  if (hooks_.closing) hooks_.closing();
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

bool SdlAudio::CreatePrimary() {
  if (!subsystem_) return false;
  if (device_) return true;
  if (OpenDevice(PcmFormat{2, 44100, 16})) return true;
  NoSoundDevice(SDL_GetError());
  return false;
}

bool SdlAudio::SetPrimaryFormat(const PcmFormat& format) {
  if (!device_) return false;
  // Only mono or stereo, 8 or 16 bits, 8000 to 192000 Hz are accepted.
  if ((format.channels != 1 && format.channels != 2) || (format.bitsPerSample != 8 && format.bitsPerSample != 16) ||
      format.sampleRate < 8000 || format.sampleRate > 192000) {
    return false;
  }
  const PcmFormat current = OutputFormat();
  if (current.channels == format.channels && current.sampleRate == format.sampleRate &&
      current.bitsPerSample == format.bitsPerSample) {
    // An unchanged format keeps the running device rather than reopening it.
    return true;
  }
  CloseDevice();
  if (OpenDevice(format)) return true;
  // When the new format fails, the previous one is reopened and false is still returned.
  OpenDevice(current);
  return false;
}

void SdlAudio::ReleasePrimary() {
  if (device_) CloseDevice();
}

bool SdlAudio::Caps(AudioCaps* caps) {
  if (!subsystem_) return false;
  // SDL converts any of these to the hardware's own format, and the mixer
  // resamples every buffer, so all of them are available.
  caps->flags = kCapPrimaryMono | kCapPrimaryStereo | kCapPrimary8Bit | kCapPrimary16Bit |
                kCapSecondaryMono | kCapSecondaryStereo | kCapSecondary8Bit | kCapSecondary16Bit;
  caps->minSecondaryRate = kMinBufferRate;
  caps->maxSecondaryRate = kMaxBufferRate;
  caps->totalHardwareBytes = 0;  // all mixing is in software
  caps->freeHardwareBytes = 0;
  return true;
}

bool SdlAudio::EnumerateDevices(std::vector<AudioDeviceName>* names) {
  if (!subsystem_) return false;
  const char* driver = SDL_GetCurrentAudioDriver();
  const std::string module = driver ? driver : "";
  names->clear();
  // The first entry names the driver in use as the primary driver, followed by each output device
  // SDL lists.
  names->push_back({module, "Primary Sound Driver"});
  const int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 0);
    if (name) names->push_back({module, name});
  }
  return true;
}

// The device plays in real time while the caller sleeps.
void SdlAudio::AdvanceWhileWaiting(uint32_t) {}

double SdlAudio::OutputLatencyMs() {
  if (!device_ || obtained_.freq <= 0) return 0.0;
  // Latency is one callback buffer: if SDL grants 1024 frames at 44100 Hz, 1000 x 1024 / 44100 =
  // 23.2 ms.
  return 1000.0 * obtained_.samples / obtained_.freq;
}

}  // namespace platform
