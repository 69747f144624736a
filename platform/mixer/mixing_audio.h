// The buffer half of the audio service, shared by the real device and the test
// one: static buffers in any PCM format, each converted once to the output
// rate when its samples are written (duplicates share the conversion), and
// mixed with saturation into the output format. A buffer set to play at
// another rate than its format's plays a copy converted from that rate
// instead, which the buffers of the same samples at that rate share. A buffer whose converted copy
// would be out of proportion to its own bytes (a sound far below the output
// rate) is refused when it is created. The device half (opening the host device, the
// primary format, capabilities) is left to the subclass, which calls Render
// from its audio thread or its virtual clock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio.h"
#include "mixer/resampled_sound.h"

namespace platform {

class StreamVoice;

class MixingAudio : public Audio {
 public:
  MixingAudio();
  ~MixingAudio() override;
#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/audio_buffer_operations.h"
#include "platform/audio_stream_operations.h"
#undef PLATFORM_OPERATION

  // The format Render writes (8 or 16 bits, 1 or 2 channels, any rate).
  void SetOutputFormat(const PcmFormat& format);
  PcmFormat OutputFormat();
  // Mixes the playing buffers into out (bytes of the output format) and
  // advances them. Holds the mixer lock only for the length of the mix.
  void Render(void* out, size_t bytes);
  // Drops every buffer (device closing).
  void ReleaseAllBuffers();
  int LiveBuffers();

  // Amplitude factor of a volume in hundredths of a decibel.
  static float GainOf(int hundredthsDb);

 protected:
  // Runs first in every buffer operation, outside the mixer lock: a device
  // that renders on a clock of its own brings its output up to date here, so
  // that each change lands where that clock stands.
  virtual void CatchUp() {}
  // Whether streams are read as they are mixed, on the thread that renders,
  // instead of ahead on threads of their own: for a device whose output must
  // not depend on how fast the reading goes.
  virtual bool ReadsStreamsInline() const { return false; }

 private:
  // The samples a buffer and its duplicates share, as written and as heard.
  struct SoundData {
    PcmFormat format;
    std::vector<uint8_t> bytes;
    uint64_t digest = 0;  // of bytes, when converted
    ResampledSound heard;
    // As heard when played at another rate, by that rate.
    std::map<int, ResampledSound> retuned;
  };
  struct Voice {
    bool used = false;
    std::shared_ptr<SoundData> data;
    uint32_t position = 0;  // frames of the converted sound
    bool playing = false;
    bool loop = false;
    bool wrapped = false;  // looped back to the start at least once
    int volume = 0;
    int pan = 0;
    int frequency = 0;  // 0: the format's own
    float leftGain = 1.0f;
    float rightGain = 1.0f;
  };

  Voice* Find(AudioBufferId buffer);
  AudioBufferId Store(Voice voice);
  void MixVoice(Voice& voice, float* mix, size_t frames);
  void SetPlaying(AudioBufferId buffer, bool on);
  StreamVoice* FindStream(AudioStreamId stream);
  void MixStreams(float* mix, size_t frames);
  // What the voice plays at its rate. Mixer lock held.
  static const ResampledSound& HeardBy(const Voice& voice);
  // Moves the voice to another rate at the same place in its samples, and
  // lets go of the copies no voice plays any more. Mixer lock held.
  void Retune(Voice& voice, int frequency);
  void DropUnusedCopies(SoundData& data);
  // The channels' gains from the voice's volume and pan.
  static void SetGains(Voice& voice);

  std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<uint32_t> playing_;  // the playing voices, in voice order
  PcmFormat output_;
  std::vector<float> mix_;
  std::vector<std::unique_ptr<StreamVoice>> streams_;
};

}  // namespace platform
