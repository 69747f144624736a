// Any bytes through the MP3 probe alone: ID3v2 sizes, the ID3v1 tail, the
// frame sync search and the frame-length walk.
#include <cstddef>
#include <cstdint>

#include "files/file_access.h"
#include "sound/sound_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 4) {
    gamelib::Mp3FrameHeader header;
    gamelib::ParseMp3FrameHeader(data, &header);
  }
  gamelib::MemoryStreamData memory;
  gamelib::Stream stream = gamelib::OpenMemoryStream(memory, data, size);
  gamelib::SoundDecoder decoder;
  decoder.stream = stream;
  if (gamelib::ProbeMp3(&decoder)) gamelib::ReleaseConversion(&decoder);
  return 0;
}
