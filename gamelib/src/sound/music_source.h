// The music file as the sound device's stream source. It is opened and
// probed in the call lock (the decoders of LoadSound over a file of its own,
// gamelib/src/files/own_file.h), then decoded as the device reads it, on the
// device's reading thread: nothing there touches the library's state. At the
// end a looping music goes straight back to its start within the same read,
// so that the end and the start meet without a gap.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "files/own_file.h"
#include "platform/audio_stream.h"
#include "sound/sound_decoder.h"

namespace gamelib {

class MusicSource : public platform::StreamSource {
 public:
  enum class OpenResult { Opened, NoFile, NotMusic };
  OpenResult Open(const char* path, bool loop);
  // Over a stream that outlives the source (the fuzz target's bytes).
  OpenResult OpenStream(const Stream& stream, bool loop);
  // After the stream that reads it has been released.
  void Close();
  bool IsOpen() const { return decoder_.open != 0; }

  platform::PcmFormat Format() const;
  // The file turned out damaged or cut short: the music has ended there.
  bool Damaged() const { return damaged_.load(std::memory_order_acquire); }

  size_t Pull(void* out, size_t bytes) override;

 private:
  size_t Decode(uint8_t* out, size_t bytes);
  size_t DecodeOgg(uint8_t* out, size_t bytes);
  bool EndedEarly() const;
  bool Rewind();

  OwnFile file_;
  SoundDecoder decoder_;
  int64_t length_ = 0;         // of the file
  uint32_t claimedData_ = 0;   // the size a WAVE file's data chunk gives
  int64_t oggFrames_ = 0;      // decoded from an Ogg file since its start
  bool loop_ = false;
  bool ended_ = false;
  std::atomic<bool> damaged_{false};
};

}  // namespace gamelib
