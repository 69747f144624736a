/*
 * Renders the mixer into a WAV file against the frame clock. Open fixes the file's format and
 * starts at the current frame. CatchUp, called before each change to the mix, writes the rest of
 * every period the clock has passed, and AdvanceWhileWaiting writes waited time at once. The
 * header is rewritten after each write, so the file is a readable WAV at any moment.
 */
#include "replay/replay_audio.h"

#include <algorithm>
#include <cstring>

#include "posix/host_notices.h"
#include "replay/replay.h"

namespace platform {
namespace {

void PutU32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutU16(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

ReplayAudio::~ReplayAudio() { Close(); }

bool ReplayAudio::Open() {
  if (!file_) file_ = std::fopen(path_.c_str(), "wb");
  if (!file_) {
    SayOnStderr("cannot write the sound to " + path_);
    return false;
  }
  open_ = true;
  format_ = OutputFormat();
  // Periods are numbered from the current frame, so period and frame stay equal until a wait adds
  // periods.
  renderedFrames_ = ReplayFrame();
  period_ = renderedFrames_;
  periodDone_ = 0;
  WriteHeader();
  return true;
}

bool ReplayAudio::InitializeDefaultDevice() { return open_; }

void ReplayAudio::Close() {
  if (!file_) return;
  CatchUp();
  ReleaseAllBuffers();
  std::fclose(file_);
  file_ = nullptr;
  open_ = false;
}

bool ReplayAudio::SetPriorityLevel() { return open_; }

bool ReplayAudio::CreatePrimary() { return open_; }

bool ReplayAudio::SetPrimaryFormat(const PcmFormat& format) {
  if (!open_) return false;
  CatchUp();
  SetOutputFormat(format);
  // The file keeps one format: a change before anything was written takes.
  if (dataBytes_ == 0) format_ = format;
  return true;
}

void ReplayAudio::ReleasePrimary() {}

bool ReplayAudio::Caps(AudioCaps* caps) {
  if (!open_) return false;
  caps->flags = kCapPrimaryMono | kCapPrimaryStereo | kCapPrimary8Bit | kCapPrimary16Bit | kCapSecondaryMono |
                kCapSecondaryStereo | kCapSecondary8Bit | kCapSecondary16Bit;
  caps->minSecondaryRate = kMinBufferRate;
  caps->maxSecondaryRate = kMaxBufferRate;
  caps->totalHardwareBytes = 0;
  caps->freeHardwareBytes = 0;
  return true;
}

bool ReplayAudio::EnumerateDevices(std::vector<AudioDeviceName>* names) {
  *names = {{"replay", "Frame clock into " + path_}};
  return true;
}

void ReplayAudio::CatchUp() {
  if (!file_) return;
  const int target = ReplayFrame();
  bool wrote = false;
  for (; renderedFrames_ < target; ++renderedFrames_) {
    // Finishes the period under way, which a wait may already have partly filled.
    Write(PeriodFrames(period_) - periodDone_);
    ++period_;
    periodDone_ = 0;
    wrote = true;
  }
  if (wrote) WriteHeader();
}

// The frame clock stands still while the program waits, so the time waited
// is output at once, into as many periods as it takes; the frame's last
// period is filled when the frame ends.
void ReplayAudio::AdvanceWhileWaiting(uint32_t ms) {
  if (!file_) return;
  CatchUp();
  constexpr uint64_t kMillionths = 1000000;
  // At 22050 Hz a 1 ms wait adds 22,050,000 millionths: 22 frames now and 50,000 (0.05 of a frame)
  // carried to the next wait.
  waitedFraction_ += static_cast<uint64_t>(ms) * 1000 * static_cast<uint64_t>(OutputFormat().sampleRate);
  int64_t frames = static_cast<int64_t>(waitedFraction_ / kMillionths);
  waitedFraction_ %= kMillionths;
  while (frames > 0) {
    if (periodDone_ == PeriodFrames(period_)) {
      ++period_;
      periodDone_ = 0;
    }
    const int64_t part = std::min(frames, PeriodFrames(period_) - periodDone_);
    Write(part);
    periodDone_ += part;
    frames -= part;
  }
  WriteHeader();
}

// Rounding each boundary p*rate/60 down spreads a rate that 60 does not divide: at 22050 Hz period
// 0 has 367 frames and period 1 has 735-367 = 368.
int64_t ReplayAudio::PeriodFrames(int64_t p) {
  const int64_t rate = OutputFormat().sampleRate;
  return (p + 1) * rate / kFramesPerSecond - p * rate / kFramesPerSecond;
}

void ReplayAudio::Write(int64_t frames) {
  // The block is sized to whole output frames of BlockAlign bytes before the mix is rendered into
  // it.
  block_.resize(static_cast<size_t>(frames) * static_cast<size_t>(OutputFormat().BlockAlign()));
  Render(block_.data(), block_.size());
  std::fwrite(block_.data(), 1, block_.size(), file_);
  dataBytes_ += static_cast<uint32_t>(block_.size());
}

// A PCM WAVE header for the data written so far; the data follows it.
void ReplayAudio::WriteHeader() {
  // The fixed bytes are the RIFF and WAVE tags, a 16-byte fmt chunk and format 1 (PCM); the RIFF
  // size counts the 36 header bytes after its own field plus the data.
  uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0};
  const uint32_t align = static_cast<uint32_t>(format_.BlockAlign());
  PutU32(h + 4, 36 + dataBytes_);
  PutU16(h + 22, static_cast<uint32_t>(format_.channels));
  PutU32(h + 24, static_cast<uint32_t>(format_.sampleRate));
  PutU32(h + 28, static_cast<uint32_t>(format_.sampleRate) * align);
  PutU16(h + 32, align);
  PutU16(h + 34, static_cast<uint32_t>(format_.bitsPerSample));
  std::memcpy(h + 36, "data", 4);
  PutU32(h + 40, dataBytes_);
  // Seeking back to the end afterwards keeps the next data after what is written; the flush leaves
  // a complete file after each update.
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, file_);
  std::fseek(file_, 0, SEEK_END);
  std::fflush(file_);
}

}  // namespace platform
