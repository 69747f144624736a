/*
 * Holds the one replay session the wrappers share: the frame count, the input of the frame under
 * way, a replay's virtual clock in microseconds and a recording's tape file. EndFrame ends each
 * loop pass: it writes the frame's line and clears one-frame input. In a replay it also moves the
 * virtual clock on by at least a fixed frame and, when paced, sleeps to match the real clock.
 * SavePicture writes a frame buffer as an RGB PNG.
 */
#include "replay/replay_session.h"

#include <png.h>

#include <algorithm>
#include <vector>

#include "platform/system.h"
#include "platform/window.h"

namespace platform {
namespace {

constexpr uint64_t kFrameUs = 16667;  // the fixed frame clock: 60 frames a second

// Scales a colour field to 0..255: for mask 0xF800, shift is 11 and top 31, so a field of 31 gives
// 255 and 16 gives 131.
uint8_t Expand(uint32_t value, uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!(mask & (1u << shift))) ++shift;
  const uint32_t top = mask >> shift;
  return static_cast<uint8_t>(((value & mask) >> shift) * 255 / top);
}

// A tap is written as one only where the key or button was up at the
// frame's end: one held then shows as held.
TapeFrame AsWritten(const TapeFrame& current) {
  TapeFrame written = current;
  written.taps.clear();
  for (uint8_t k : current.taps) {
    if (std::find(current.keys.begin(), current.keys.end(), k) == current.keys.end()) written.taps.push_back(k);
  }
  written.mouse.taps &= ~written.mouse.held;
  return written;
}

}  // namespace

ReplaySession& Session() {
  static ReplaySession session;
  return session;
}

void ReplaySession::WriteFrame() {
  if (!recording || !out) return;
  Tape line;
  line.Set(frame, AsWritten(current));
  const std::string text = line.Format();
  // Keep only the frame's own line; the header went out at the start.
  const size_t body = text.find('\n', text.find("pads=")) + 1;
  std::fputs(text.c_str() + body, out);
  std::fflush(out);
}

HeldReading& ReplaySession::Held() {
  const unsigned now = looks;
  // When looks has moved on since the last call, the held reading starts afresh.
  if (held.look != now) {
    held = HeldReading{};
    held.look = now;
  }
  return held;
}

void ReplaySession::EndFrame() {
  WriteFrame();
  // Taps and the wheel count for one frame only; held keys carry over.
  current.taps.clear();
  current.mouse.taps = 0;
  current.mouse.wheel = 0;
  frame++;
  if (replaying) {
    KeepUpWithRealClock();
    // A frame lasts at least 16667 virtual µs: from 0 with no reads, frames end at 16667, 33334
    // and so on.
    if (virtualUs < frameStartUs + kFrameUs) virtualUs = frameStartUs + kFrameUs;
    frameStartUs = virtualUs;
    Pace();
  }
  // frame has just passed maxFrames, so the close is posted once.
  if (maxFrames > 0 && frame == maxFrames + 1 && window) {
    WindowEvent close;
    close.kind = WindowEventKind::Close;
    window->PostEvent(close);
  }
}

uint64_t ReplaySession::ReadClock() {
  ++virtualUs;
  KeepUpWithRealClock();
  return virtualUs;
}

void ReplaySession::KeepUpWithRealClock() {
  if (!paceStarted) return;
  const uint64_t hz = realClock->CounterFrequency();
  const uint64_t ticks = realClock->Counter() - paceRealStart;
  // Dividing first keeps ticks*1000000 from overflowing: at 1e9 Hz, 2,500,000,000 ticks give 2 s
  // plus 500,000 µs.
  const uint64_t real = paceVirtualStart + ticks / hz * 1000000 + ticks % hz * 1000000 / hz;
  if (virtualUs < real) virtualUs = real;
}

void ReplaySession::Pace() {
  if (!realClock) return;
  // The first call only sets the origin pair; later ones sleep until the real clock is as far past
  // it as the virtual one.
  if (!paceStarted) {
    paceRealStart = realClock->Counter();
    paceVirtualStart = virtualUs;
    paceStarted = true;
    return;
  }
  const uint64_t hz = realClock->CounterFrequency();
  const uint64_t us = virtualUs - paceVirtualStart;
  const uint64_t due = paceRealStart + us / 1000000 * hz + us % 1000000 * hz / 1000000;
  if (realClock->Counter() < due) realClock->SleepUntil(due);
}

void ReplaySession::EndRecording() {
  WriteFrame();
  if (out) std::fclose(out);
  out = nullptr;
  recording = false;
}

bool SavePicture(const std::string& path, const void* pixels, int pitch, int width, int height, int bits,
                 uint32_t red, uint32_t green, uint32_t blue) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by longjmp to here, which frees both structures and closes the file.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  const int bytes = bits / 8;
  for (int y = 0; y < height; ++y) {
    const auto* src = static_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      uint32_t v = 0;
      for (int b = 0; b < bytes; ++b) v |= static_cast<uint32_t>(src[x * bytes + b]) << (8 * b);
      // A one-byte pixel is written as grey, the same value in all three channels.
      row[x * 3 + 0] = bytes == 1 ? static_cast<uint8_t>(v) : Expand(v, red);
      row[x * 3 + 1] = bytes == 1 ? static_cast<uint8_t>(v) : Expand(v, green);
      row[x * 3 + 2] = bytes == 1 ? static_cast<uint8_t>(v) : Expand(v, blue);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return true;
}

}  // namespace platform
