// A stream's PCM made float samples at the output rate as it arrives: widened
// only when the rates agree, else converted by libsoxr (the recipe the
// buffers' conversion uses) as one continuous stream, so that nothing is
// lost or added between pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

typedef struct soxr* soxr_t;

namespace platform {

class StreamConverter {
 public:
  StreamConverter(const PcmFormat& format, int outputRate);
  ~StreamConverter();
  StreamConverter(const StreamConverter&) = delete;
  StreamConverter& operator=(const StreamConverter&) = delete;

  // Appends the converted samples of frames of PCM to out.
  void Add(const uint8_t* pcm, size_t frames, std::vector<float>* out);
  // Appends what the filter still holds once the stream has ended.
  void Finish(std::vector<float>* out);

 private:
  void Drain(const float* in, size_t frames, std::vector<float>* out);

  PcmFormat format_;
  double ratio_;
  soxr_t soxr_ = nullptr;  // none: the rates agree
};

}  // namespace platform
