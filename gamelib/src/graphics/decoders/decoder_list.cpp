/*
 * Picks a decoder for a stream. Registered decoders, held in the shared record from AddedDecoders,
 * are tried in registration order, then the built-in list; the stream is rewound before each, and
 * the first decoder to return 0 wins. Also forms companion alpha file names.
 */
#include <cstring>

#include "graphics/decoders/decoders.h"

namespace gamelib {
namespace {

constexpr ImageDecoder kBuiltIn[] = {DecodeBmp, DecodeJpeg, DecodePng, DecodeBgra, DecodeTga, DecodeDds};

bool Try(ImageDecoder decoder, ImageStream& stream, DecodedImage* image) {
  if (stream.Seek(0, 0) != 0) return false;
  return decoder(stream, image) == 0;
}

}  // namespace

bool RegisterImageDecoder(ImageDecoder decoder) {
  RegisteredDecoders& added = AddedDecoders();
  // Null decoders are refused; the same decoder may be stored twice.
  if (!decoder || added.count >= kMaxRegisteredDecoders) return false;
  added.decoders[added.count++] = decoder;
  return true;
}

void ClearRegisteredImageDecoders() { AddedDecoders().count = 0; }

int DecodeImageStream(ImageStream& stream, DecodedImage* image) {
  const RegisteredDecoders& added = AddedDecoders();
  for (int i = 0; i < added.count; ++i) {
    if (Try(added.decoders[i], stream, image)) return 0;
  }
  for (ImageDecoder decoder : kBuiltIn) {
    if (Try(decoder, stream, image)) return 0;
  }
  std::memset(image, 0, sizeof *image);
  return -1;
}

bool CompanionAlphaPath(const char* path, char* out, size_t size) {
  const char* dot = std::strrchr(path, '.');
  const size_t stem = dot ? static_cast<size_t>(dot - path) : std::strlen(path);
  const char* ext = dot ? dot : "";
  // Example: "gfx/tree.bmp" becomes "gfx/tree_a.bmp", 14 characters plus the terminator.
  const size_t total = stem + 2 + std::strlen(ext);
  if (total + 1 > size) return false;
  std::memcpy(out, path, stem);
  std::memcpy(out + stem, "_a", 2);
  std::memcpy(out + stem + 2, ext, std::strlen(ext) + 1);
  return true;
}

}  // namespace gamelib
