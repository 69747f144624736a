// PNG through libpng, read through the stream; libpng ends a failed decode
// with a non-local return to the point set up here.
#include <cstring>

#include <png.h>

#include "core/alloc.h"
#include "graphics/decoders/decoders.h"

namespace gamelib {
namespace {

constexpr png_alloc_size_t kMaxPngChunk = 8u << 20;
// Ancillary chunks whose data libpng reads whole into a buffer of the size the
// chunk claims (texts, profiles, suggested palettes, metadata), whatever the
// limit above: none changes the pixels, so they are skipped unread.
constexpr png_byte kSkippedChunks[] = "eXIf\0iCCP\0iTXt\0pCAL\0sCAL\0sPLT\0tEXt\0zTXt";
constexpr int kSkippedChunkCount = 8;

void ReadFn(png_structp png, png_bytep data, png_size_t length) {
  // The stream pointer is the one handed to png_set_read_fn in DecodePng. A short read raises
  // png_error, which reaches ErrorFn and jumps back to the setjmp in DecodePng.
  auto* stream = static_cast<const Stream*>(png_get_io_ptr(png));
  if (!ReadBytes(*stream, data, length)) png_error(png, "read past the end");
}

// No message is kept. libpng expects this handler not to return, so it jumps straight to the
// buffer that DecodePng armed.
void ErrorFn(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Warnings are dropped and decoding goes on.
void WarningFn(png_structp, png_const_charp) {}

// What survives a non-local return.
struct PngJob {
  png_structp png;
  png_infop info;
  png_bytep* rows;
  DecodedImage* image;
};

bool ChooseFormat(int colorType, bool paletteKept, int channels, png_structp png, png_infop info,
                  ColorFormat* f) {
  if (paletteKept) {
    if (channels != 1) return false;
    *f = Palette8Format();
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &palette, &count) == PNG_INFO_PLTE) {
      for (int i = 0; i < count && i < 256; ++i) {
        f->Palette[i][0] = palette[i].blue;
        f->Palette[i][1] = palette[i].green;
        f->Palette[i][2] = palette[i].red;
      }
    }
    return true;
  }
  if (colorType != PNG_COLOR_TYPE_GRAY && colorType != PNG_COLOR_TYPE_GRAY_ALPHA) {
    if (channels == 4) *f = Argb32Format();
    else if (channels == 3) *f = Rgb24Format();
    else return false;
    return true;
  }
  if (channels == 1) *f = GreyPalette8Format();
  else if (channels == 2) *f = GreyAlpha16Format();
  else return false;
  return true;
}

bool DecodeInside(PngJob* job) {
  png_structp png = job->png;
  png_infop info = job->info;
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  // These transforms must all be set before png_read_update_info. Samples of 16 bits become 8, and
  // sub-byte samples get one byte each.
  png_set_strip_16(png);
  png_set_packing(png);
  png_set_packswap(png);
  // Grey images of 8 bits or less and any image with tRNS are expanded. A tRNS chunk gives an
  // alpha channel, so a paletted image with tRNS decodes as true colour and not as indices.
  const bool expand = (colorType == PNG_COLOR_TYPE_GRAY && depth <= 8) || trns;
  if (expand) png_set_expand(png);
  // The output is blue-first, which matches the order the palette is copied in within
  // ChooseFormat.
  png_set_bgr(png);
  png_set_interlace_handling(png);
  // This refreshes info, so the row bytes and channel count below describe the transformed rows
  // rather than the file's own layout.
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const int channels = png_get_channels(png, info);
  ColorFormat format;
  if (!ChooseFormat(colorType, colorType == PNG_COLOR_TYPE_PALETTE && !expand, channels, png, info, &format)) {
    return false;
  }
  // Rows are refused when they exceed 8 bytes per pixel at the largest allowed side, before any
  // pixel memory is allocated.
  if (rowBytes > static_cast<size_t>(kMaxImageSide) * 8) return false;
  if (!AllocateDecodedImage(job->image, format, static_cast<int>(width), static_cast<int>(height),
                            static_cast<int>(rowBytes))) {
    return false;
  }
  // Height was already bounded by png_set_user_limits. The row pointers go in the job, so
  // DecodePng frees them even after a non-local return.
  job->rows = static_cast<png_bytep*>(GL_ALLOC(sizeof(png_bytep) * height));
  if (!job->rows) return false;
  for (png_uint_32 y = 0; y < height; ++y) job->rows[y] = job->image->pixels + y * rowBytes;
  png_read_image(png, job->rows);
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

int DecodePng(ImageStream& stream, DecodedImage* image) {
  std::memset(image, 0, sizeof *image);
  // The job is zeroed, so info and rows stay null until they are set. The cleanup below depends on
  // that.
  auto* job = static_cast<PngJob*>(GL_ALLOC_ZEROED(sizeof(PngJob)));
  if (!job) return -1;
  job->image = image;
  job->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorFn, WarningFn);
  if (job->png) job->info = png_create_info_struct(job->png);
  volatile bool ok = false;
  // setjmp returns nonzero when a libpng error jumps back here. In that case ok is still false and
  // the image is released. ok is volatile because it is read after such a jump.
  if (job->png && job->info && setjmp(png_jmpbuf(job->png)) == 0) {
    png_set_user_limits(job->png, kMaxImageSide, kMaxImageSide);
    // A chunk may claim gigabytes in its length field; libpng would allocate
    // that much before reading it.
    png_set_chunk_malloc_max(job->png, kMaxPngChunk);
    png_set_keep_unknown_chunks(job->png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
    png_set_read_fn(job->png, const_cast<Stream*>(&stream), ReadFn);
    ok = DecodeInside(job);
  }
  // libpng's structures are destroyed on both paths, before the row array they point into is
  // freed.
  if (job->png) png_destroy_read_struct(&job->png, job->info ? &job->info : nullptr, nullptr);
  if (job->rows) GL_FREE(job->rows);
  if (!ok) ReleaseDecodedImage(image);
  GL_FREE(job);
  return ok ? 0 : -1;
}

}  // namespace gamelib
