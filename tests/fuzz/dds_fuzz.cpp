// Fuzzes the dds decoder.
#include "image_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzOneDecoder(gamelib::DecodeDds, data, size);
}
