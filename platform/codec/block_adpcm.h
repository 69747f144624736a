// The ADPCM formats of WAVE files code their samples in blocks of blockAlign
// bytes, each decoding on its own to samplesPerBlock frames (a short last
// block to fewer). One converter walks the blocks for every such format; a
// format supplies its layout and how one block decodes:
//
//   struct Format {
//     struct Layout : BlockLayout { ... };
//     static bool ParseLayout(const CompressedFormat& source, Layout* layout);
//     static size_t FramesIn(const Layout& layout, size_t bytes);
//     static bool DecodeBlock(const Layout& layout, const uint8_t* in, size_t frames, uint8_t* out);
//   };
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "codec/converters.h"

namespace platform {

struct BlockLayout {
  int channels = 0;
  size_t blockAlign = 0;
  size_t samplesPerBlock = 0;  // frames a whole block holds
};

template <typename Format>
class BlockAdpcmConverter : public Converter {
 public:
  using Layout = typename Format::Layout;
  explicit BlockAdpcmConverter(Layout layout) : l_(std::move(layout)) {}

  bool Convert(const uint8_t* src, size_t srcBytes, size_t* srcUsed, uint8_t* dst, size_t dstBytes,
               size_t* dstUsed) override {
    *srcUsed = 0;
    *dstUsed = 0;
    const size_t frameBytes = 2u * static_cast<size_t>(l_.channels);
    while (srcBytes - *srcUsed > 0) {
      const size_t block = std::min(l_.blockAlign, srcBytes - *srcUsed);
      // Only whole blocks, unless this short remainder is all there is.
      if (block < l_.blockAlign && *srcUsed > 0) break;
      const size_t frames = Format::FramesIn(l_, block);
      if (frames * frameBytes > dstBytes - *dstUsed) break;
      if (frames > 0 && !Format::DecodeBlock(l_, src + *srcUsed, frames, dst + *dstUsed)) return false;
      *srcUsed += block;
      *dstUsed += frames * frameBytes;
    }
    return true;
  }

  size_t EstimateOutput(size_t srcBytes) override {
    const size_t whole = srcBytes / l_.blockAlign;
    const size_t frames = whole * l_.samplesPerBlock + Format::FramesIn(l_, srcBytes % l_.blockAlign);
    return frames * 2u * static_cast<size_t>(l_.channels);
  }

 private:
  Layout l_;
};

// Suggest* and Open* of a block format: 16-bit PCM, for a source whose
// layout parses.
template <typename Format>
bool SuggestBlockAdpcm(const CompressedFormat& source, WaveFormat* pcm) {
  typename Format::Layout layout;
  if (!Format::ParseLayout(source, &layout)) return false;
  *pcm = Pcm16Like(source);
  return true;
}

template <typename Format>
Converter* OpenBlockAdpcm(const CompressedFormat& source) {
  typename Format::Layout layout;
  if (!Format::ParseLayout(source, &layout)) return nullptr;
  return new BlockAdpcmConverter<Format>(std::move(layout));
}

}  // namespace platform
