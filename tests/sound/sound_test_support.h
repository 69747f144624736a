// Shared by the sound tests: the fake device opened in a scratch directory,
// WAVE images built in memory, and fixtures made by the command-line tools.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fake_audio.h"
#include "lib/fake_platform.h"
#include "lib/log_capture.h"
#include "lib/tools.h"
#include "sound/sound_device.h"
#include "temp_dir.h"

namespace soundtest {

using Bytes = std::vector<uint8_t>;

void PutU16(Bytes& b, uint32_t v);
void PutU32(Bytes& b, uint32_t v);
void PutId(Bytes& b, const char* id);
// A chunk with its pad byte when the size is odd.
void PutChunk(Bytes& b, const char* id, const Bytes& body);
// The 16-byte PCM format body (bits per sample as given), its block align
// the one channels and bits make unless one is given.
Bytes PcmFmt(int channels, int rate, int bits, int blockAlign = 0);
// An 18-byte format record of any tag, followed by extra (whose size it
// gives), its average byte rate the one rate and block align make.
Bytes FormatRecord(int tag, int channels, int rate, int blockAlign, int bits, const Bytes& extra = {});
// The 40-byte extensible record: containerBits a sample, of which validBits
// count, the speakers in mask, and the subformat of the given tag.
Bytes ExtensibleFmt(int subformat, int channels, int rate, int containerBits, int validBits, uint32_t mask);
// RIFF WAVE around the chunks given (already laid out).
Bytes Riff(const Bytes& chunks);
// fmt then data.
Bytes Wave(const Bytes& fmt, const Bytes& samples);
// A plain PCM WAVE: fmt then data.
Bytes PcmWave(int channels, int rate, int bits, const Bytes& samples);
// n frames of a 16-bit ramp (distinct, non-zero values) in the layout given.
Bytes Ramp16(int frames, int channels);

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

// Runs a shell command quietly; true when it exits with 0.
bool Shell(const std::string& command);

// 16-bit samples of a raw little-endian file.
std::vector<int16_t> Samples16(const Bytes& bytes);

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  platform::FakeAudio& Fake() { return *static_cast<platform::FakeAudio*>(services_.audio); }
  std::string Log() { return testsupport::WithoutStamps(testsupport::ReadFileBytes(dir_.File("AppLog.txt"))); }
  void ClearLog() { testsupport::PrepareTestLog(dir_.path()); }
  std::string Path(const std::string& name) { return dir_.File(name); }
  // Writes bytes into the scratch directory and loads them.
  int LoadBytes(const Bytes& bytes, int buffers = 3, const std::string& name = "s.wav");
  gamelib::SoundRecord& Record(int handle) { return *gamelib::FindSound(handle); }

  // Files are named relative to the scratch directory, as the game names its own.
  testsupport::TempWorkingDir dir_{"zumbat-sound"};
  platform::ServiceSet services_;
};

}  // namespace soundtest
