/*
 * Encodes an image as a PNG in memory through libpng. A write callback appends each chunk of
 * output to the result vector. The caller's function fills each row in turn before it is written.
 */
#include "png_file.h"

#include <png.h>

namespace testsupport {
namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

}  // namespace

std::vector<uint8_t> PngBytes(int w, int h, int bitDepth, int colorType,
                              const std::function<void(int y, uint8_t* row)>& row) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp. The structs are then freed and an
  // empty vector is returned, which also happens when either struct cannot be created.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return {};
  }
  png_set_write_fn(png, &out, Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), bitDepth, colorType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One buffer is reused for every row; libpng sizes it from the width, bit depth and colour type.
  std::vector<uint8_t> bytes(png_get_rowbytes(png, info));
  for (int y = 0; y < h; ++y) {
    row(y, bytes.data());
    png_write_row(png, bytes.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace testsupport
