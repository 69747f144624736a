// Any bytes as a sound file image, through the whole load: the WAVE probes
// with their chunk walk, the Ogg probe, the MP3 tag and frame walk, the
// decode, the play buffers and the mixer's conversion of the samples to its
// output rate (the fake device's mixer is the real one), then a little of the
// sound mixed, once and looping.
#include <cstddef>
#include <cstdint>

#include "core/alloc.h"
#include "core/log.h"
#include "fake_audio.h"
#include "files/file_access.h"
#include "lib/fake_platform.h"
#include "sound/sound_decoder.h"
#include "workers.h"

namespace {

constexpr size_t kMixedFrames = 300;

platform::FakeAudio& Device() {
  static platform::FakeAudio* audio = [] {
    gamelib::SetLogEnabled(false);
    const platform::ServiceSet services = testsupport::InstallFakePlatform();
    if (gamelib::InitSoundDevice() != 0) __builtin_trap();
    return static_cast<platform::FakeAudio*>(services.audio);
  }();
  return *audio;
}

// A small read first exercises the refills on their own.
void ReadALittle(const uint8_t* data, size_t size) {
  gamelib::MemoryStreamData memory;
  gamelib::Stream stream = gamelib::OpenMemoryStream(memory, data, size);
  gamelib::SoundDecoder decoder;
  if (gamelib::OpenSoundDecoder(stream, &decoder) != 0) return;
  uint8_t small[333];
  gamelib::ReadDecodedPcm(&decoder, small, sizeof small);
  gamelib::CloseSoundDecoder(&decoder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FakeAudio& audio = Device();
  ReadALittle(data, size);
  // The decoder and the mixer keep to their budgets, whatever the file claims.
  const SoundHandle handle = gamelib::LoadSoundFromImage(data, size, 2);
  if (handle == -1) return 0;
  gamelib::DoPlaySoundHandle(handle, 1, 1);
  gamelib::DoPlaySoundHandle(handle, 3, 1);
  audio.Advance(kMixedFrames);
  audio.heard.clear();
  gamelib::DeleteSoundHandle(handle);
  return 0;
}
