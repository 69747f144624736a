// Fuzzes the jpeg decoder.
#include "image_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzOneDecoder(gamelib::DecodeJpeg, data, size);
}
