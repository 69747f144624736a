// WAVE files of 24- and 32-bit integers, 32- and 64-bit floating point and
// the extensible record: made 16-bit at load, refused in plain words where
// they cannot play, and held to the budgets of 16-bit sounds.
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/le_bytes.h"
#include "gamelib/gamelib.h"
#include "sjis_literal.h"
#include "sound/sound_decoder.h"
#include "sound_test_support.h"

using namespace soundtest;

namespace {

const std::string kNotConverted =
    "音声ファイルのＰＣＭへの変換に失敗しました右記の音声ファイルのロードに失敗しました_2：s.wav\r\n"_sjis;
const std::string kNoBuffer =
    "DirectSoundBuffer の作成に失敗しました右記の音声ファイルのロードに失敗しました_2：s.wav\r\n"_sjis;

constexpr uint32_t kStereoMask = 0x3;
constexpr uint32_t kCentreMask = 0x4;

Bytes Floats(const std::vector<float>& v) {
  Bytes b;
  for (float f : v) PutU32(b, std::bit_cast<uint32_t>(f));
  return b;
}

Bytes Doubles(const std::vector<double>& v) {
  Bytes b;
  for (double d : v) {
    const auto bits = std::bit_cast<uint64_t>(d);
    PutU32(b, static_cast<uint32_t>(bits));
    PutU32(b, static_cast<uint32_t>(bits >> 32));
  }
  return b;
}

// Little-endian integers of the given width (the low bytes of each value).
Bytes Integers(int bytes, const std::vector<uint32_t>& v) {
  Bytes b;
  for (uint32_t x : v) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(x >> (8 * i)));
  }
  return b;
}

class WideWaveTest : public SoundTest {
 protected:
  // What the fake device lets one hear of the sound played once from the start.
  std::vector<int16_t> Heard(int handle, int ms) {
    Fake().heard.clear();
    EXPECT_EQ(0, PlaySoundHandle(handle, 1, 1));
    Fake().AdvanceMs(ms);
    return Samples16(Fake().heard);
  }
  std::vector<int16_t> Pcm16(int handle) {
    const gamelib::SoundRecord& r = Record(handle);
    return Samples16(Bytes(r.pcmData, r.pcmData + r.pcmLength));
  }
};

void ExpectPcm16(const platform::WaveFormat& f, int channels, int rate, const std::string& what) {
  EXPECT_EQ(1, f.formatTag) << what;
  EXPECT_EQ(channels, f.channels) << what;
  EXPECT_EQ(static_cast<uint32_t>(rate), f.samplesPerSec) << what;
  EXPECT_EQ(16, f.bitsPerSample) << what;
  EXPECT_EQ(2 * channels, f.blockAlign) << what;
  EXPECT_EQ(static_cast<uint32_t>(2 * channels * rate), f.avgBytesPerSec) << what;
  EXPECT_EQ(0, f.extraSize) << what;
}

TEST_F(WideWaveTest, EachSampleBecomesTheNearest16BitOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    int channels;
    Bytes fmt;
    Bytes data;
    std::vector<int16_t> expected;
  };
  const std::vector<Case> cases = {
      {"float, mono", 1,
       FormatRecord(3, 1, 22050, 4, 32),
       Floats({0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -7.0f, nan, -nan, inf, -inf, 1 / 65536.0f, -1 / 65536.0f,
               3 / 65536.0f}),
       {0, 16384, -16384, 32767, -32768, 32767, -32768, 0, 0, 32767, -32768, 1, 0, 2}},
      {"float, stereo: left and right stay apart", 2,
       FormatRecord(3, 2, 22050, 8, 32),
       Floats({0.25f, -0.75f, 2.0f, 0.001f}),
       {8192, -24576, 32767, 33}},
      {"64-bit float in the extensible record", 1,
       ExtensibleFmt(3, 1, 22050, 64, 64, kCentreMask),
       Doubles({0.999, -0.999, 2.0, std::nan(""), 1e300, -1e300, 5e-324}),
       {32735, -32735, 32767, 0, 32767, -32768, 0}},
      {"24-bit: the top and bottom, and the rounding of the lowest byte", 1,
       FormatRecord(1, 1, 22050, 3, 24),
       Integers(3, {0x7FFFFF, 0x800000, 0x000080, 0x00007F, 0xFFFF80, 0xFFFF7F, 0x123456, 0x1234C0}),
       {32767, -32768, 1, 0, 0, -1, 0x1234, 0x1235}},
      {"32-bit, stereo", 2,
       FormatRecord(1, 2, 22050, 8, 32),
       Integers(4, {0x7FFFFFFF, 0x80000000, 0x00008000, 0xFFFF8000, 0x12348000, 0x12347FFF}),
       {32767, -32768, 1, 0, 0x1235, 0x1234}},
      {"24-bit extensible with 12 valid bits: the padding below them is not sound", 1,
       ExtensibleFmt(1, 1, 22050, 24, 12, kCentreMask),
       Integers(3, {0x123FFF, 0xFFFFFF}),
       {0x1230, -16}},
      {"24 valid bits in a 32-bit container", 1,
       FormatRecord(1, 1, 22050, 4, 24),
       Integers(4, {0x123456FF, 0x7FFFFFFF}),
       {0x1234, 32767}},
  };
  for (const Case& c : cases) {
    const int h = LoadBytes(Wave(c.fmt, c.data), 1);
    ASSERT_NE(-1, h) << c.name;
    ExpectPcm16(Record(h).format, c.channels, 22050, c.name);
    EXPECT_EQ(c.expected, Pcm16(h)) << c.name;
  }
}

TEST_F(WideWaveTest, LayoutsThatPlayAndLayoutsRefusedInPlainWords) {
  const Bytes stereo16 = Ramp16(40, 2);
  const Bytes stereo24 = Integers(3, std::vector<uint32_t>(80, 0x123456));
  const std::string sixChannels =
      "6 チャンネルの WAVE ファイルには対応していません（再生できるのはモノラルとステレオです）\r\n"_sjis + kNotConverted;
  auto samplesLine = [](const std::string& what) {
    return testsupport::ToShiftJis("この WAVE ファイルのサンプル形式には対応していません（" + what + "）\r\n") +
           kNotConverted;
  };
  Bytes wrongGuid = ExtensibleFmt(1, 2, 44100, 16, 16, kStereoMask);
  wrongGuid[39] ^= 0x01;
  Bytes bareExtensible = FormatRecord(0xFFFE, 2, 44100, 4, 16);
  struct Case {
    const char* name;
    Bytes file;
    int channels = 0;  // when it loads: the channels and the PCM it gives
    Bytes pcm = {};
    std::string log = {};  // when it is refused
  };
  const std::vector<Case> cases = {
      {"extensible 16-bit stereo plays as stored", Wave(ExtensibleFmt(1, 2, 44100, 16, 16, kStereoMask), stereo16), 2,
       stereo16},
      {"a pair of speakers at the back is still left and right",
       Wave(ExtensibleFmt(1, 2, 44100, 16, 16, 0x30), stereo16), 2, stereo16},
      {"no speakers named", Wave(ExtensibleFmt(1, 2, 44100, 16, 0, 0), stereo16), 2, stereo16},
      {"extensible 8-bit mono plays as stored",
       Wave(ExtensibleFmt(1, 1, 44100, 8, 8, kCentreMask), {0x80, 0xFF, 0x00, 7}), 1, {0x80, 0xFF, 0x00, 7}},
      {"valid bits 0: the whole container", Wave(ExtensibleFmt(1, 2, 44100, 24, 0, kStereoMask), stereo24), 2,
       Integers(2, std::vector<uint32_t>(80, 0x1234))},
      {"a last frame cut short is left out", Wave(ExtensibleFmt(1, 2, 44100, 24, 24, kStereoMask), Bytes(6 * 5 + 4, 0)),
       2, Bytes(4 * 5, 0)},
      {"six channels", Wave(ExtensibleFmt(1, 6, 44100, 16, 16, 0x3F), Bytes(120, 0)), 0, {}, sixChannels},
      {"six channels of float", Wave(FormatRecord(3, 6, 44100, 24, 32), Bytes(240, 0)), 0, {}, sixChannels},
      {"six channels of 24-bit PCM", Wave(FormatRecord(1, 6, 44100, 18, 24), Bytes(180, 0)), 0, {}, sixChannels},
      {"A-law inside the extensible record", Wave(ExtensibleFmt(6, 1, 8000, 8, 8, kCentreMask), Bytes(100, 0x55)), 0,
       {}, samplesLine("形式 0x0006、8 ビット")},
      {"a subformat outside the common GUID family", Wave(wrongGuid, stereo16), 0, {},
       samplesLine("形式 0xFFFE、16 ビット")},
      {"an extensible tag without its record", Wave(bareExtensible, stereo16), 0, {},
       samplesLine("形式 0xFFFE、16 ビット")},
      {"more valid bits than the container holds", Wave(ExtensibleFmt(1, 2, 44100, 24, 28, kStereoMask), stereo24), 0,
       {}, samplesLine("形式 0x0001、24 ビット")},
      {"16-bit float", Wave(FormatRecord(3, 1, 44100, 2, 16), Bytes(100, 0)), 0, {},
       samplesLine("形式 0x0003、16 ビット")},
      {"32 bits in a 24-bit frame", Wave(FormatRecord(1, 1, 44100, 3, 32), Bytes(99, 1)), 0, {},
       samplesLine("形式 0x0001、32 ビット")},
      {"a block align that splits a sample", Wave(FormatRecord(1, 2, 44100, 7, 24), Bytes(70, 1)), 0, {},
       samplesLine("形式 0x0001、24 ビット")},
      // 8- and 16-bit PCM with the plain record keeps its old way: the device
      // refuses what it cannot play.
      {"six channels of plain 16-bit PCM", Wave(FormatRecord(1, 6, 44100, 12, 16), Bytes(120, 1)), 0, {}, kNoBuffer},
  };
  for (const Case& c : cases) {
    ClearLog();
    const int h = LoadBytes(c.file, 1);
    if (c.channels == 0) {
      EXPECT_EQ(-1, h) << c.name;
      EXPECT_EQ(c.log, Log()) << c.name;
      continue;
    }
    ASSERT_NE(-1, h) << c.name;
    EXPECT_EQ("", Log()) << c.name;
    EXPECT_EQ(c.channels, Record(h).format.channels) << c.name;
    EXPECT_EQ(c.pcm, Bytes(Record(h).pcmData, Record(h).pcmData + Record(h).pcmLength)) << c.name;
  }
}

// Files that sox and ffmpeg write, each played beside its 16-bit twin: the
// same source written by the same tool at 16 bits. At the output's own rate
// the mixer adds the samples as they are, so what is heard differs exactly
// where the samples do. The twin was rounded once from the source; a wide
// integer file is rounded twice (by the tool to its width, by the loader to
// 16 bits), and the tool's tie rule may differ from the loader's halves-up:
// so a sample may be one step off, and only where the source stood within a
// small fraction of a step from a half (a loader that truncated would be off
// in about half of them).
TEST_F(WideWaveTest, FilesOfSoxAndFfmpegSoundLikeTheir16BitTwins) {
  // sox's source: 64-bit floating point, from which sox writes every other width.
  const std::string soxSource = "sox -D -n -r 44100 -e floating-point -b 64 ";
  const std::string stereo = soxSource + "-c 2 src.wav synth 1.5 sine 440 sine 1250 vol 0.9 && sox -D src.wav ";
  const std::string mono = soxSource + "-c 1 src.wav synth 1.5 sine 440 && sox -D src.wav ";
  // Louder than full scale on the left: float files keep it, the others clip.
  const std::string ffmpeg =
      "ffmpeg -v error -y -f lavfi -i 'aevalsrc=1.3*sin(2*PI*440*t)|0.6*sin(2*PI*1250*t):s=44100:d=1.5' ";
  const std::string ffmpegMono = "ffmpeg -v error -y -f lavfi -i 'aevalsrc=0.7*sin(2*PI*440*t):s=44100:d=1.5' ";
  struct Case {
    const char* name;
    const char* tool;
    std::string wide, twin;  // commands writing wide.wav and twin.wav
    int channels;
    uint16_t tag, subformat;  // what the tool writes: the record's tag, the extensible's subformat
    int bits;
  };
  const std::vector<Case> cases = {
      {"sox 24-bit", "sox", stereo + "-b 24 wide.wav", stereo + "-b 16 twin.wav", 2, 0xFFFE, 1, 24},
      {"sox 24-bit mono", "sox", mono + "-b 24 wide.wav", mono + "-b 16 twin.wav", 1, 0xFFFE, 1, 24},
      {"sox 24-bit, plain record", "sox", stereo + "-t wavpcm -b 24 wide.wav", stereo + "-b 16 twin.wav", 2, 1, 0, 24},
      {"sox 32-bit", "sox", stereo + "-e signed-integer -b 32 wide.wav", stereo + "-b 16 twin.wav", 2, 0xFFFE, 1,
       32},
      {"sox 32-bit, plain record", "sox", stereo + "-t wavpcm -e signed-integer -b 32 wide.wav",
       stereo + "-b 16 twin.wav", 2, 1, 0, 32},
      {"sox 32-bit float", "sox", stereo + "-e floating-point -b 32 wide.wav", stereo + "-b 16 twin.wav", 2, 3, 0, 32},
      {"sox 64-bit float", "sox", stereo + "wide.wav", stereo + "-b 16 twin.wav", 2, 3, 0, 64},
      {"ffmpeg 24-bit", "ffmpeg", ffmpeg + "-c:a pcm_s24le wide.wav", ffmpeg + "-c:a pcm_s16le twin.wav", 2, 0xFFFE, 1,
       24},
      {"ffmpeg 24-bit mono", "ffmpeg", ffmpegMono + "-c:a pcm_s24le wide.wav",
       ffmpegMono + "-c:a pcm_s16le twin.wav", 1, 0xFFFE, 1, 24},
      {"ffmpeg 32-bit", "ffmpeg", ffmpeg + "-c:a pcm_s32le wide.wav", ffmpeg + "-c:a pcm_s16le twin.wav", 2, 0xFFFE, 1,
       32},
      {"ffmpeg 32-bit float", "ffmpeg", ffmpeg + "-c:a pcm_f32le wide.wav", ffmpeg + "-c:a pcm_s16le twin.wav", 2,
       0xFFFE, 3, 32},
      {"ffmpeg 64-bit float", "ffmpeg", ffmpeg + "-c:a pcm_f64le wide.wav", ffmpeg + "-c:a pcm_s16le twin.wav", 2,
       0xFFFE, 3, 64},
  };
  for (const Case& c : cases) {
    NEED_TOOL(c.tool);
    ASSERT_TRUE(Shell(c.wide)) << c.name << ": " << c.wide;
    ASSERT_TRUE(Shell(c.twin)) << c.name << ": " << c.twin;
    const Bytes file = ReadFile(Path("wide.wav"));
    ASSERT_GT(file.size(), 46u) << c.name;
    EXPECT_EQ(c.tag, gamelib::LoadLe16(&file[20])) << c.name;
    EXPECT_EQ(c.bits, gamelib::LoadLe16(&file[34])) << c.name;
    if (c.subformat != 0) {
      EXPECT_EQ(c.subformat, gamelib::LoadLe16(&file[44])) << c.name;
    }
    const int wide = LoadSound("wide.wav", 1);
    const int twin = LoadSound("twin.wav", 1);
    ASSERT_NE(-1, wide) << c.name;
    ASSERT_NE(-1, twin) << c.name;
    ExpectPcm16(Record(wide).format, c.channels, 44100, c.name);
    EXPECT_EQ(Record(twin).pcmLength, Record(wide).pcmLength) << c.name;
    const std::vector<int16_t> heardTwin = Heard(twin, 1600);
    const std::vector<int16_t> heardWide = Heard(wide, 1600);
    ASSERT_EQ(heardTwin.size(), heardWide.size()) << c.name;
    int worst = 0;
    size_t off = 0;
    for (size_t i = 0; i < heardTwin.size(); ++i) {
      const int d = std::abs(heardTwin[i] - heardWide[i]);
      worst = std::max(worst, d);
      off += d != 0;
    }
    EXPECT_LE(worst, 1) << c.name;
    EXPECT_LT(off * 100, heardTwin.size()) << c.name << ": " << off << " of " << heardTwin.size() << " samples differ";
    const int16_t loudest = *std::max_element(heardTwin.begin(), heardTwin.end());
    EXPECT_GT(loudest, 16000) << c.name << ": the twin is heard";
  }
}

// The file of `sox -n beep.wav synth 0.2 sine 880`: 32-bit samples at 48 kHz
// in the extensible record, which sox itself reads back to the same 16 bits.
TEST_F(WideWaveTest, SoxsDefaultOutputLoadsAsSoxReadsIt) {
  NEED_TOOL("sox");
  ASSERT_TRUE(Shell("sox -n beep.wav synth 0.2 sine 880"));
  ASSERT_TRUE(Shell("sox -D beep.wav -t raw -e signed -b 16 -L beep.raw"));
  const int h = LoadSound("beep.wav", 1);
  ASSERT_NE(-1, h);
  ExpectPcm16(Record(h).format, 1, 48000, "beep");
  EXPECT_EQ(Samples16(ReadFile(Path("beep.raw"))), Pcm16(h));
}

// The mixer's copy may be 24 times the sound's own bytes: those of its 16-bit
// form, not of the file's. A million frames of 64-bit floating point (8 MB)
// are 2 MB at 16 bits; at 3675 Hz their copy at 44.1 kHz is 12 million
// frames of 4 bytes, 24 times that exactly; at 3674 Hz it is more.
TEST_F(WideWaveTest, TheMixersCopyIsCountedOnThe16BitForm) {
  const Bytes silence(8'000'000, 0);
  const Bytes atTheEdge = Wave(FormatRecord(3, 1, 3675, 8, 64), silence);
  const int h = LoadBytes(atTheEdge, 1);
  ASSERT_NE(-1, h);
  EXPECT_EQ(2'000'000, Record(h).pcmLength);
  ClearLog();
  EXPECT_EQ(-1, LoadBytes(Wave(FormatRecord(3, 1, 3674, 8, 64), silence), 1));
  EXPECT_EQ(kNoBuffer, Log());
}

// A sound may decode to 256 MiB of PCM, counted at 16 bits: 128 Mi frames of
// 24-bit mono (384 MiB of file) load; one frame more is refused before any
// of it is decoded. At 88.2 kHz the mixer's copy is at its own bound too.
TEST_F(WideWaveTest, The256MiBBudgetIsCountedOnThe16BitForm) {
  constexpr uint32_t kFrames = 128u << 20;
  Bytes file = Wave(FormatRecord(1, 1, 88200, 3, 24), {});
  const size_t sizeField = file.size() - 4;
  file.resize(file.size() + size_t{kFrames} * 3 + 3, 0);
  auto setDataSize = [&](uint32_t bytes) {
    for (int i = 0; i < 4; ++i) file[sizeField + i] = static_cast<uint8_t>(bytes >> (8 * i));
  };
  setDataSize(kFrames * 3);
  const int h = gamelib::LoadSoundFromImage(file.data(), file.size(), 1);
  ASSERT_NE(-1, h);
  EXPECT_EQ(int64_t{kFrames} * 2, Record(h).pcmLength);
  EXPECT_EQ(gamelib::kSoundPcmBudget, Record(h).pcmLength);
  gamelib::DeleteSoundHandle(h);
  setDataSize(kFrames * 3 + 3);
  ClearLog();
  EXPECT_EQ(-1, gamelib::LoadSoundFromImage(file.data(), file.size(), 1));
  EXPECT_EQ("音声ファイルを格納するメモリ領域の確保に失敗しました"_sjis, Log());
}

}  // namespace
