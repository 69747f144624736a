// Image file decoders. Each takes a stream positioned at the start of the file
// and returns 0 with the image filled, or -1 with the image left empty when it
// does not recognise the file (or the file is too damaged to decode).
#pragma once

#include "graphics/decoders/decoded_image.h"
#include "graphics/decoders/image_stream.h"

namespace gamelib {

using ImageDecoder = int (*)(ImageStream& stream, DecodedImage* image);

int DecodeBmp(ImageStream& stream, DecodedImage* image);
int DecodeJpeg(ImageStream& stream, DecodedImage* image);
int DecodePng(ImageStream& stream, DecodedImage* image);
int DecodeBgra(ImageStream& stream, DecodedImage* image);
int DecodeTga(ImageStream& stream, DecodedImage* image);
int DecodeDds(ImageStream& stream, DecodedImage* image);

// Extra decoders tried before the built-in ones; false when the list is full.
bool RegisterImageDecoder(ImageDecoder decoder);
void ClearRegisteredImageDecoders();

constexpr int kMaxRegisteredDecoders = 16;

struct RegisteredDecoders {
  ImageDecoder decoders[kMaxRegisteredDecoders] = {};
  int count = 0;
};

RegisteredDecoders& AddedDecoders();

// Offers the stream to every decoder in turn, rewinding it before each.
int DecodeImageStream(ImageStream& stream, DecodedImage* image);

// What DecodeImageFile decoded.
enum DecodedFiles : int {
  kDecodedNothing = -1,     // no decoder accepts the file
  kDecodedWithAlpha = 0,    // the file and its companion alpha file
  kDecodedWithoutAlpha = 1  // the file only
};

// Decodes a file through the file layer. With reverse both images are mirrored.
DecodedFiles DecodeImageFile(const char* path, bool reverse, DecodedImage* image, DecodedImage* alpha);

// The companion name: "_a" inserted before the extension that starts at the
// last dot of the whole path (appended when there is no dot). False when it
// does not fit in size bytes.
bool CompanionAlphaPath(const char* path, char* out, size_t size);

}  // namespace gamelib
