// JPEG through libjpeg: errors end the decode by a non-local return; the
// source manager reads the stream 4096 bytes at a time.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "core/alloc.h"
#include "graphics/decoders/decoders.h"

namespace gamelib {
namespace {

constexpr size_t kSourceBuffer = 4096;
// Each scan of a progressive file is a pass over the whole image, and a scan
// can take only a few bytes: a file may not ask for more passes than this
// (encoders write about ten).
constexpr int kMaxScans = 1000;

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf escape;
};

struct SourceManager {
  jpeg_source_mgr base;
  const Stream* stream;
  long remaining;  // bytes of the stream from where decoding started
  JOCTET buffer[kSourceBuffer];
};

void ErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->escape, 1); }
void OutputMessage(j_common_ptr) {}

void CountScans(j_common_ptr cinfo) {
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) ErrorExit(cinfo);
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// A stream that runs dry gets an end-of-image marker, as libjpeg suggests, so
// that a cut file decodes partially instead of waiting for more.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
  size_t want = kSourceBuffer;
  if (src->remaining >= 0 && static_cast<size_t>(src->remaining) < want) want = static_cast<size_t>(src->remaining);
  size_t got = want ? ReadUpTo(*src->stream, src->buffer, want) : 0;
  if (got == 0) {
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    got = 2;
  } else if (src->remaining >= 0) {
    src->remaining -= static_cast<long>(got);
  }
  src->base.next_input_byte = src->buffer;
  src->base.bytes_in_buffer = got;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
  while (count > 0) {
    if (src->base.bytes_in_buffer == 0) FillInputBuffer(cinfo);
    const size_t step = std::min(static_cast<size_t>(count), src->base.bytes_in_buffer);
    src->base.next_input_byte += step;
    src->base.bytes_in_buffer -= step;
    count -= static_cast<long>(step);
  }
}

// Everything that must survive a non-local return lives here, not in locals.
struct JpegJob {
  jpeg_decompress_struct cinfo;
  ErrorManager error;
  SourceManager source;
  jpeg_progress_mgr progress;
  DecodedImage* image;
};

void SetUpSource(JpegJob* job, ImageStream& stream) {
  SourceManager& src = job->source;
  std::memset(&src.base, 0, sizeof src.base);
  src.stream = &stream;
  const long here = stream.Tell();
  const long size = StreamSize(stream);
  src.remaining = (here >= 0 && size >= here) ? size - here : -1;
  src.base.init_source = InitSource;
  src.base.fill_input_buffer = FillInputBuffer;
  src.base.skip_input_data = SkipInputData;
  src.base.resync_to_restart = jpeg_resync_to_restart;
  src.base.term_source = TermSource;
  job->cinfo.src = &src.base;
}

// Runs inside the escape; returns false for a file we do not take.
bool DecodeInside(JpegJob* job) {
  jpeg_decompress_struct& c = job->cinfo;
  jpeg_read_header(&c, TRUE);
  if (c.num_components == 1) {
    c.out_color_space = JCS_GRAYSCALE;
  } else if (c.num_components == 3) {
    c.out_color_space = JCS_EXT_BGR;
  } else {
    return false;
  }
  jpeg_calc_output_dimensions(&c);
  const bool grey = c.output_components == 1;
  if (c.output_width > static_cast<unsigned>(kMaxImageSide) || c.output_height > static_cast<unsigned>(kMaxImageSide)) {
    return false;
  }
  const int width = static_cast<int>(c.output_width);
  if (!AllocateDecodedImage(job->image, grey ? GreyPalette8Format() : Rgb24Format(), width,
                            static_cast<int>(c.output_height), RowBytesAligned4(width, grey ? 8 : 24))) {
    return false;
  }
  jpeg_start_decompress(&c);
  while (c.output_scanline < c.output_height) {
    JSAMPROW row = job->image->pixels + static_cast<size_t>(c.output_scanline) * job->image->pitch;
    if (jpeg_read_scanlines(&c, &row, 1) != 1) break;
  }
  jpeg_finish_decompress(&c);
  return true;
}

}  // namespace

int DecodeJpeg(ImageStream& stream, DecodedImage* image) {
  std::memset(image, 0, sizeof *image);
  auto* job = static_cast<JpegJob*>(GL_ALLOC_ZEROED(sizeof(JpegJob)));
  if (!job) return -1;
  job->image = image;
  job->cinfo.err = jpeg_std_error(&job->error.base);
  job->error.base.error_exit = ErrorExit;
  job->error.base.output_message = OutputMessage;
  volatile bool ok = false;
  if (setjmp(job->error.escape) == 0) {
    jpeg_create_decompress(&job->cinfo);
    // The whole-image buffers of a progressive file count against the budget too.
    job->cinfo.mem->max_memory_to_use = static_cast<long>(kImageMemoryBudget);
    job->progress.progress_monitor = CountScans;
    job->cinfo.progress = &job->progress;
    SetUpSource(job, stream);
    ok = DecodeInside(job);
  }
  jpeg_destroy_decompress(&job->cinfo);
  if (!ok) ReleaseDecodedImage(image);
  GL_FREE(job);
  return ok ? 0 : -1;
}

}  // namespace gamelib
