// Any bytes as a music file, streamed: the probes, then the decoding a piece
// at a time as the device reads it, looping back to the start (three times at
// most), through the mixer's stream at an odd output rate so that the
// conversion runs too. Damaged data must end the music, never the program.
#include <cstddef>
#include <cstdint>

#include "core/log.h"
#include "fake_audio.h"
#include "files/file_access.h"
#include "lib/fake_platform.h"
#include "sound/music_source.h"
#include "sound/sound_device.h"

namespace {

// Output frames mixed at most: about three passes of a short file, and a
// bound on the time one input takes.
constexpr size_t kMixedFrames = 1 << 17;
constexpr size_t kStep = 4096;

platform::FakeAudio& Device() {
  static platform::FakeAudio* audio = [] {
    gamelib::SetLogEnabled(false);
    const platform::ServiceSet services = testsupport::InstallFakePlatform();
    if (gamelib::InitSoundDevice() != 0) __builtin_trap();
    auto* fake = static_cast<platform::FakeAudio*>(services.audio);
    fake->SetOutputFormat({2, 32000, 16});
    return fake;
  }();
  return *audio;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FakeAudio& audio = Device();
  gamelib::MemoryStreamData memory;
  const gamelib::Stream stream = gamelib::OpenMemoryStream(memory, data, size);
  static gamelib::MusicSource source;
  if (source.OpenStream(stream, true) != gamelib::MusicSource::OpenResult::Opened) return 0;
  const platform::AudioStreamId id = audio.CreateStream(source.Format(), &source, 0);
  bool playing = id >= 0;
  for (size_t mixed = 0; playing && mixed < kMixedFrames; mixed += kStep) {
    audio.Advance(kStep);
    audio.heard.clear();
    audio.IsStreamPlaying(id, &playing);
  }
  if (id >= 0) audio.ReleaseStream(id);
  source.Close();
  return 0;
}
