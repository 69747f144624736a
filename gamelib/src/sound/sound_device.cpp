// Opening and closing the sound device, with the capability log.
#include "sound/sound_device.h"

#include <vector>

#include "core/log.h"
#include "platform/services.h"
#include "sound/music.h"
#include "sound_text.h"

namespace gamelib {
namespace {

// The one device record that Sound() hands out; constinit gives it its default state before any
// code runs, and ResetSound puts it back to that state.
constinit SoundDevice g_device;

// The format of the buffer that keeps the output stream running on silence.
constexpr platform::PcmFormat kSilentFormat{2, 44100, 16};
// At the silent format's 4 bytes a frame (2 channels of 16 bits), 400 bytes hold 100 frames.
constexpr uint32_t kSilentBytes = 400;

// Releases the primary buffer only if one was created, then closes the service; both flags are
// cleared so that a later InitSoundDevice can start over.
void ReleaseDevice() {
  SoundDevice& d = Sound();
  if (d.primary) platform::AudioService().ReleasePrimary();
  d.primary = false;
  platform::AudioService().Close();
  d.open = false;
}

// Stereo and 16-bit only when the caps allow them; the rate is capped at 44100, so a maximum of
// 48000 gives 44100 and one of 22050 stays 22050.
platform::PcmFormat PrimaryFormatFor(const platform::AudioCaps& caps) {
  platform::PcmFormat format;
  format.channels = (caps.flags & platform::kCapPrimaryStereo) ? 2 : 1;
  format.sampleRate = caps.maxSecondaryRate >= 44100 ? 44100 : caps.maxSecondaryRate;
  format.bitsPerSample = (caps.flags & platform::kCapPrimary16Bit) ? 16 : 8;
  return format;
}

// On any failure silentBuffer ends as -1 and initialization carries on without it; TermSoundDevice
// stops and releases the buffer only when it is 0 or more.
void StartSilentBuffer() {
  platform::Audio& audio = platform::AudioService();
  SoundDevice& d = Sound();
  d.silentBuffer = audio.CreateBuffer(kSilentFormat, kSilentBytes,
                                      platform::kBufferGlobalFocus | platform::kBufferStatic);
  if (d.silentBuffer < 0) {
    LogText(sound_text::kSilenceFailed);
    return;
  }
  void *part1 = nullptr, *part2 = nullptr;
  uint32_t bytes1 = 0, bytes2 = 0;
  if (!audio.Lock(d.silentBuffer, 0, kSilentBytes, &part1, &bytes1, &part2, &bytes2)) {
    LogText(sound_text::kSilenceLockFailed);
    audio.Release(d.silentBuffer);
    d.silentBuffer = -1;
    return;
  }
  // Lock may split the region in two, so both parts are zeroed before the buffer loops.
  std::fill_n(static_cast<uint8_t*>(part1), bytes1, 0);
  if (part2) std::fill_n(static_cast<uint8_t*>(part2), bytes2, 0);
  audio.Unlock(d.silentBuffer, part1, bytes1, part2, bytes2);
  audio.Play(d.silentBuffer, true);
}

const char* Ok(uint32_t flags, uint32_t bit) { return (flags & bit) ? "OK" : "NO"; }

// Each LogIndent is matched by a LogUnindent, so the early return undoes both indents it has made.
void LogCapabilities() {
  platform::Audio& audio = platform::AudioService();
  platform::AudioCaps caps;
  audio.Caps(&caps);
  LogIndent();
  LogText(sound_text::kListDevices);
  LogIndent();
  std::vector<platform::AudioDeviceName> names;
  if (!audio.EnumerateDevices(&names)) {
    LogText(sound_text::kNoListFunction);
    LogUnindent();
    LogUnindent();
    return;
  }
  for (const platform::AudioDeviceName& name : names) {
    LogFormat(sound_text::kDevice, name.module.c_str(), name.description.c_str());
  }
  LogUnindent();
  // Rates are logged in thousands of hertz and memory in kibibytes.
  LogFormat(sound_text::kRates, caps.maxSecondaryRate / 1000.0,
            caps.minSecondaryRate / 1000.0);
  LogFormat(sound_text::kSoundMemory, caps.totalHardwareBytes / 1024.0,
            caps.freeHardwareBytes / 1024.0);
  LogText(sound_text::kSampleSizes);
  LogFormat(sound_text::kPrimarySizes, Ok(caps.flags, platform::kCapPrimary16Bit),
            Ok(caps.flags, platform::kCapPrimary8Bit));
  LogFormat(sound_text::kSecondarySizes, Ok(caps.flags, platform::kCapSecondary16Bit),
            Ok(caps.flags, platform::kCapSecondary8Bit));
  LogText(sound_text::kChannels);
  LogFormat(sound_text::kPrimaryChannels, Ok(caps.flags, platform::kCapPrimaryMono),
            Ok(caps.flags, platform::kCapPrimaryStereo));
  LogFormat(sound_text::kSecondaryChannels, Ok(caps.flags, platform::kCapSecondaryMono),
            Ok(caps.flags, platform::kCapSecondaryStereo));
  LogUnindent();
}

}  // namespace

SoundDevice& Sound() { return g_device; }

// Returns -1 when the device is already open. After the service opens, each failing step calls
// ReleaseDevice before returning -1, while a refused primary format is only logged.
int InitSoundDevice() {
  SoundDevice& d = Sound();
  if (d.open) return -1;
  LogText(sound_text::kInit);
  LogText(sound_text::kGetInterface);
  if (!platform::Installed<platform::Audio>() || !platform::AudioService().Open()) {
    return LogText(sound_text::kInterfaceFailed);  // the library goes on without sound
  }
  d.open = true;
  LogText(sound_text::kSucceeded);
  LogText(sound_text::kInitInterface);
  if (!platform::AudioService().InitializeDefaultDevice()) {
    LogText(sound_text::kInitFailed);
    ReleaseDevice();
    return -1;
  }
  LogText(sound_text::kSucceeded);
  if (!platform::AudioService().SetPriorityLevel()) {
    LogText(sound_text::kCooperativeLevelFailed);
    ReleaseDevice();
    return -1;
  }
  if (!platform::AudioService().CreatePrimary()) {
    LogText(sound_text::kPrimaryFailed);
    ReleaseDevice();
    return -1;
  }
  d.primary = true;
  platform::AudioCaps caps;
  platform::AudioService().Caps(&caps);
  if (!platform::AudioService().SetPrimaryFormat(PrimaryFormatFor(caps))) {
    LogText(sound_text::kPrimaryFormatFailed);
  }
  StartSilentBuffer();
  d.oggSampleBytes = 2;
  LogCapabilities();
  LogText(sound_text::kInitDone);
  // Runs once open is set, since DeleteAllSoundHandles does nothing on a closed device; it empties
  // any slots still in the table.
  DeleteAllSoundHandles();
  return 0;
}

// Music and handles go first because FindSound finds nothing once ReleaseDevice clears open, so
// handles deleted later would keep their buffers.
int TermSoundDevice() {
  SoundDevice& d = Sound();
  if (!d.open) return -1;
  EndMusic();
  DeleteAllSoundHandles();
  platform::Audio& audio = platform::AudioService();
  if (d.silentBuffer >= 0) {
    audio.Stop(d.silentBuffer);
    audio.Release(d.silentBuffer);
  }
  d.silentBuffer = -1;
  ReleaseDevice();
  LogText(sound_text::kEndDone);
  return 0;
}

// Can be called at any time, because TermSoundDevice only returns -1 when the device is closed.
void ResetSound() {
  TermSoundDevice();
  g_device = SoundDevice{};
}

void SoundEndStep() { EndMusic(); }

}  // namespace gamelib
