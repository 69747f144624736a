// Any bytes as a sound file image: the WAVE probes with their chunk walk, the
// Ogg probe, the MP3 tag and frame walk, and the decode that follows.
#include <cstddef>
#include <cstdint>

#include "core/alloc.h"
#include "files/file_access.h"
#include "sound/sound_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gamelib::MemoryStreamData memory;
  gamelib::Stream stream = gamelib::OpenMemoryStream(memory, data, size);
  gamelib::SoundDecoder decoder;
  if (gamelib::OpenSoundDecoder(stream, &decoder) != 0) return 0;
  // A small read first exercises the refills on their own.
  uint8_t small[333];
  gamelib::ReadDecodedPcm(&decoder, small, sizeof small);
  gamelib::CloseSoundDecoder(&decoder);

  // The decoder keeps to its own budget, whatever the file claims.
  gamelib::SoundDecoder whole;
  if (gamelib::OpenSoundDecoder(stream, &whole) != 0) return 0;
  gamelib::WaveFormatEx format;
  uint8_t* pcm = nullptr;
  int length = 0;
  if (gamelib::DecodeWholeSound(&whole, &format, &pcm, &length) == 0) GL_FREE(pcm);
  gamelib::CloseSoundDecoder(&whole);
  return 0;
}
