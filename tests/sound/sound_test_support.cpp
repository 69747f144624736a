/*
 * Builds WAVE images byte by byte in little-endian order and runs the fixture the sound tests
 * share. The Put helpers append fields, PutChunk wraps a body as a chunk, and the format builders
 * make fmt bodies that Wave and Riff lay out into a whole file. SoundTest::SetUp installs the fake
 * platform with the scratch directory as its working directory and opens the sound device;
 * LoadBytes writes an image there and loads it by its bare name.
 */
#include "sound_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "fake_system.h"
#include "gamelib/gamelib.h"

namespace soundtest {

// Takes a uint32_t so callers can pass wider values; only the low 16 bits are kept, low byte
// first.
void PutU16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Low half first, so 0x12345678 is appended as 78 56 34 12.
void PutU32(Bytes& b, uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

// Copies exactly four characters with no terminator check, so id must hold at least four.
void PutId(Bytes& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}

// The size field counts only the body: a 3-byte body appends 8 + 3 + 1 pad = 12 bytes, keeping the
// next chunk at an even offset.
void PutChunk(Bytes& b, const char* id, const Bytes& body) {
  PutId(b, id);
  PutU32(b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
}

Bytes PcmFmt(int channels, int rate, int bits, int blockAlign) {
  Bytes f;
  // For example, 2 channels of 16 bits give an align of 4 and an average rate of 22050 × 4 =
  // 88200.
  const int align = blockAlign != 0 ? blockAlign : channels * bits / 8;
  PutU16(f, 1);
  PutU16(f, static_cast<uint32_t>(channels));
  PutU32(f, static_cast<uint32_t>(rate));
  PutU32(f, static_cast<uint32_t>(rate * align));
  PutU16(f, static_cast<uint32_t>(align));
  PutU16(f, static_cast<uint32_t>(bits));
  return f;
}

// Unlike PcmFmt, this writes the extra-size field, making 18 bytes plus the extra.
Bytes FormatRecord(int tag, int channels, int rate, int blockAlign, int bits, const Bytes& extra) {
  Bytes f;
  PutU16(f, static_cast<uint32_t>(tag));
  PutU16(f, static_cast<uint32_t>(channels));
  PutU32(f, static_cast<uint32_t>(rate));
  PutU32(f, static_cast<uint32_t>(rate * blockAlign));
  PutU16(f, static_cast<uint32_t>(blockAlign));
  PutU16(f, static_cast<uint32_t>(bits));
  PutU16(f, static_cast<uint32_t>(extra.size()));
  f.insert(f.end(), extra.begin(), extra.end());
  return f;
}

// The extra holds valid bits, mask, subformat and the 14 fixed bytes, 22 in all, so the record is
// 40 bytes.
Bytes ExtensibleFmt(int subformat, int channels, int rate, int containerBits, int validBits, uint32_t mask) {
  Bytes extra;
  PutU16(extra, static_cast<uint32_t>(validBits));
  PutU32(extra, mask);
  PutU16(extra, static_cast<uint32_t>(subformat));
  const Bytes tail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  extra.insert(extra.end(), tail.begin(), tail.end());
  return FormatRecord(0xFFFE, channels, rate, channels * containerBits / 8, containerBits, extra);
}

Bytes Riff(const Bytes& chunks) {
  Bytes b;
  PutId(b, "RIFF");
  // Counts "WAVE" and the chunks, but not the 8 bytes of the RIFF id and size.
  PutU32(b, static_cast<uint32_t>(chunks.size() + 4));
  PutId(b, "WAVE");
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

Bytes Wave(const Bytes& fmt, const Bytes& samples) {
  Bytes chunks;
  PutChunk(chunks, "fmt ", fmt);
  PutChunk(chunks, "data", samples);
  return Riff(chunks);
}

Bytes PcmWave(int channels, int rate, int bits, const Bytes& samples) {
  return Wave(PcmFmt(channels, rate, bits), samples);
}

Bytes Ramp16(int frames, int channels) {
  Bytes b;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) PutU16(b, static_cast<uint16_t>(100 + i * 3 + c * 1000));
  }
  return b;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::vector<int16_t> Samples16(const Bytes& bytes) {
  std::vector<int16_t> s(bytes.size() / 2);
  // A trailing odd byte is dropped by the halving.
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return s;
}

void SoundTest::SetUp() {
  services_ = testsupport::InstallFakePlatform();
  // Relative names the game opens then resolve inside the scratch directory.
  static_cast<platform::FakeSystem*>(services_.system)->directory = dir_.path();
  testsupport::PrepareTestLog(dir_.path());
  ASSERT_EQ(0, gamelib::InitSoundDevice());
}

void SoundTest::TearDown() {
  gamelib::ResetSound();
}

int SoundTest::LoadBytes(const Bytes& bytes, int buffers, const std::string& name) {
  // Written under the full path, but loaded by bare name through that directory.
  WriteFile(Path(name), bytes);
  return LoadSound(name.c_str(), buffers);
}

}  // namespace soundtest
