// A buffer's samples converted once to the output rate, so that the mixer only
// adds samples. The conversion is a band-limited one (libsoxr, its very high
// quality recipe); the buffer's length in output frames is a whole number, so
// the rate is the exact ratio whenever the length allows and otherwise off by
// at most half an output frame over the whole buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace platform {

struct ResampledSound {
  int channels = 1;           // as the source: 1 or 2
  uint32_t sourceFrames = 0;  // frames of the source buffer
  // Samples in -32768..32767 units, interleaved, as heard when the sound is
  // played once (the filter sees silence before and after it). Empty for a
  // sound of silence alone (a buffer not yet written), which keeps only its
  // length.
  std::vector<float> body;
  uint32_t silentFrames = 0;
  // The first and the last frames as heard when the sound loops: there the
  // filter sees the other end of the sound instead of silence. Either may be
  // shorter than the body; beyond them the body holds.
  std::vector<float> loopHead;
  std::vector<float> loopTail;

  uint32_t Frames() const {
    return body.empty() ? silentFrames : static_cast<uint32_t>(body.size() / static_cast<size_t>(channels));
  }
  uint32_t HeadFrames() const { return static_cast<uint32_t>(loopHead.size() / static_cast<size_t>(channels)); }
  uint32_t TailFrames() const { return static_cast<uint32_t>(loopTail.size() / static_cast<size_t>(channels)); }
  // Output frame of a source frame (rounded up, so that a position set and
  // read back gives the same source frame whenever the output rate is the
  // higher one), and the source frame an output frame plays.
  uint32_t FrameOfSource(uint32_t sourceFrame) const;
  uint32_t SourceOfFrame(uint32_t frame) const;
};

// Bytes the converted samples of a buffer of the given format and size take
// at outputRate (the body; the loop's ends add a little near the join).
uint64_t ResampledBytes(const PcmFormat& format, uint32_t bytes, int outputRate);

// PCM samples (8 or 16 bits) as floats in -32768..32767 units.
std::vector<float> Widen(const uint8_t* data, uint32_t frames, const PcmFormat& format);

// Converts PCM bytes of the given format (8 or 16 bits, 1 or 2 channels) to
// outputRate. A buffer already at that rate is only widened to float.
ResampledSound ResampleSound(const uint8_t* data, uint32_t bytes, const PcmFormat& format, int outputRate);

}  // namespace platform
