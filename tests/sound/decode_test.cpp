// Real sound files made by other programs decode to the format and length the
// loader promises, and to the samples a reference decoder (sox) produces.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gamelib/gamelib.h"
#include "sound_test_support.h"

using namespace soundtest;

namespace {

// The loaded sound's format and a copy of its PCM bytes, taken from the record that Load finds.
struct Decoded {
  platform::WaveFormat format;
  Bytes pcm;
};

class DecodeTest : public SoundTest {
 protected:
  // The base setup runs before the sox check, because every test needs sox through MakeSource and
  // Reference.
  void SetUp() override {
    SoundTest::SetUp();
    NEED_TOOL("sox");
  }

  // Two tones, so that the channels differ and a slip shows.
  void MakeSource(const std::string& name, int rate, int channels, double seconds = 0.6) {
    const std::string tones = channels == 2 ? "sine 440 sine 1250" : "sine 440";
    // Half volume keeps the 16-bit tones away from clipping.
    ASSERT_TRUE(Shell("sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b 16 " + name +
                    " synth " + std::to_string(seconds) + " " + tones + " vol 0.5"))
        << "sox could not make " << name;
  }

  // sox's own decode of a file as raw samples of the given width.
  Bytes Reference(const std::string& name, int bits) {
    // 8-bit WAV samples are unsigned and 16-bit ones signed; -L forces little-endian, so the bytes
    // compare directly with the loader's PCM.
    const std::string encoding = bits == 8 ? "-e unsigned -b 8" : "-e signed -b 16";
    // Every call overwrites ref.raw. This is an EXPECT, so a failed decode still returns whatever
    // ReadFile gives.
    EXPECT_TRUE(Shell("sox " + name + " -t raw " + encoding + " -L ref.raw")) << "sox could not decode " << name;
    return ReadFile(Path("ref.raw"));
  }

  bool Load(const std::string& name, Decoded* out) {
    // A handle of -1 means the load failed.
    const int h = LoadSound(name.c_str(), 1);
    if (h == -1) return false;
    const gamelib::SoundRecord& r = Record(h);
    out->format = r.format;
    out->pcm.assign(r.pcmData, r.pcmData + r.pcmLength);
    return true;
  }
};

// A plain PCM format (tag 1) whose derived fields agree: 44100 Hz stereo 16-bit needs a blockAlign
// of 4 and 176400 bytes a second.
void ExpectFormat(const platform::WaveFormat& f, int channels, int rate, int bits, const std::string& what) {
  EXPECT_EQ(1, f.formatTag) << what;
  EXPECT_EQ(channels, f.channels) << what;
  EXPECT_EQ(static_cast<uint32_t>(rate), f.samplesPerSec) << what;
  EXPECT_EQ(bits, f.bitsPerSample) << what;
  EXPECT_EQ(channels * bits / 8, f.blockAlign) << what;
  EXPECT_EQ(static_cast<uint32_t>(rate * channels * bits / 8), f.avgBytesPerSec) << what;
}

// Largest difference between the samples both hold, the first `count` of each.
int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t count) {
  int worst = 0;
  // The count stops at the shorter vector. The int16 values promote to int before subtracting, so
  // 32767 - (-32768) = 65535 does not overflow.
  for (size_t i = 0; i < count && i < a.size() && i < b.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

// Root-mean-square difference relative to the reference's level, at the best
// alignment within +-shift frames (decoders differ in their start-up delay).
double BestRelativeError(const std::vector<int16_t>& ours, const std::vector<int16_t>& ref, int channels,
                         int shift, int* bestShift) {
  double refEnergy = 0;
  for (int16_t s : ref) refEnergy += double(s) * s;
  double best = 1e30;
  for (int k = -shift; k <= shift; ++k) {
    double diff = 0;
    size_t n = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
      // Shifts by whole frames, so channels stay matched: k = -1 in stereo compares ref[i] with
      // ours[i - 2].
      const long j = static_cast<long>(i) + static_cast<long>(k) * channels;
      if (j < 0 || j >= static_cast<long>(ours.size())) continue;
      diff += std::pow(double(ours[static_cast<size_t>(j)]) - ref[i], 2);
      ++n;
    }
    // A shift that overlaps less than half the reference is skipped. If none qualify, the result
    // stays 1e30 and bestShift is left as it was.
    if (n < ref.size() / 2) continue;
    // The RMS of the difference over the RMS of the reference, so 0.01 means an error at 1% of the
    // signal's level.
    const double e = std::sqrt(diff / n) / std::sqrt(refEnergy / ref.size());
    if (e < best) {
      best = e;
      *bestShift = k;
    }
  }
  return best;
}

TEST_F(DecodeTest, PcmWaveDecodesToItsOwnSamples) {
  struct Case {
    int rate, channels, bits;
  };
  const std::vector<Case> cases = {{8000, 1, 8}, {11025, 2, 8}, {22050, 1, 16}, {44100, 2, 16}, {48000, 2, 16}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.rate) + " Hz " + std::to_string(c.channels) + " ch " +
                             std::to_string(c.bits) + " bit";
    MakeSource("src.wav", c.rate, c.channels);
    ASSERT_TRUE(Shell("sox src.wav -b " + std::to_string(c.bits) + " pcm.wav")) << what;
    Decoded d;
    ASSERT_TRUE(Load("pcm.wav", &d)) << what;
    ExpectFormat(d.format, c.channels, c.rate, c.bits, what);
    // Plain PCM must come back byte for byte.
    EXPECT_EQ(Reference("pcm.wav", c.bits), d.pcm) << what;
  }
}

TEST_F(DecodeTest, CompressedWaveDecodesThroughTheConverters) {
  struct Case {
    const char* encoding;
    int rate, channels;
    int tolerance;          // largest sample difference allowed against sox
    size_t longerFrames;    // how many frames a padded last block may add
  };
  // The ADPCM cases allow a sample error of 2 and up to 2048 extra frames; a-law and u-law must
  // match exactly and add nothing.
  const std::vector<Case> cases = {
      {"ms-adpcm", 22050, 1, 2, 2048}, {"ms-adpcm", 44100, 2, 2, 2048}, {"ima-adpcm", 22050, 1, 2, 2048},
      {"ima-adpcm", 44100, 2, 2, 2048}, {"a-law", 8000, 1, 0, 0},        {"u-law", 22050, 2, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.encoding) + " " + std::to_string(c.rate) + " Hz " +
                             std::to_string(c.channels) + " ch";
    MakeSource("src.wav", c.rate, c.channels);
    ASSERT_TRUE(Shell(std::string("sox src.wav -e ") + c.encoding + " packed.wav")) << what;
    Decoded d;
    ASSERT_TRUE(Load("packed.wav", &d)) << what;
    // Every compressed encoding loads as 16-bit PCM.
    ExpectFormat(d.format, c.channels, c.rate, 16, what);
    const std::vector<int16_t> ref = Samples16(Reference("packed.wav", 16));
    const std::vector<int16_t> ours = Samples16(d.pcm);
    ASSERT_GE(ours.size(), ref.size()) << what;
    // longerFrames counts frames, so a stereo file may add 2048 * 2 = 4096 samples.
    EXPECT_LE(ours.size(), ref.size() + c.longerFrames * c.channels) << what;
    // Only the reference's length is compared, so padding at the end is not checked.
    EXPECT_LE(MaxDifference(ours, ref, ref.size()), c.tolerance) << what;
  }
}

TEST_F(DecodeTest, OggVorbisDecodesTo16BitWithItsOwnChannelsAndRate) {
  NEED_TOOL("oggenc");
  struct Case {
    int rate, channels;
  };
  for (const Case c : {Case{44100, 2}, Case{22050, 1}}) {
    const std::string what = std::to_string(c.rate) + " Hz " + std::to_string(c.channels) + " ch";
    MakeSource("src.wav", c.rate, c.channels);
    ASSERT_TRUE(Shell("oggenc -Q -q 4 -o music.ogg src.wav")) << what;
    Decoded d;
    ASSERT_TRUE(Load("music.ogg", &d)) << what;
    ExpectFormat(d.format, c.channels, c.rate, 16, what);
    const std::vector<int16_t> ref = Samples16(Reference("music.ogg", 16));
    const std::vector<int16_t> ours = Samples16(d.pcm);
    EXPECT_EQ(ref.size(), ours.size()) << what;
    int shift = 0;
    // A shift of 0 is the only one tried, so the samples must line up with sox's exactly and
    // differ by under 1%.
    EXPECT_LT(BestRelativeError(ours, ref, c.channels, 0, &shift), 0.01) << what;
  }
}

// An ID3v2.4 tag with a footer: header, body, and the footer's 10 bytes.
Bytes Id3v24WithFooter() {
  // "ID3", version 4.0, flags 0x10 (footer present), and a synchsafe size of 20 body bytes. The
  // whole tag is 10 + 20 + 10 = 40 bytes.
  Bytes tag = {'I', 'D', '3', 4, 0, 0x10, 0, 0, 0, 20};
  for (int i = 0; i < 20; ++i) tag.push_back(0);
  // The footer repeats the header, with the identifier written backwards.
  const Bytes footer = {'3', 'D', 'I', 4, 0, 0x10, 0, 0, 0, 20};
  tag.insert(tag.end(), footer.begin(), footer.end());
  return tag;
}

TEST_F(DecodeTest, Mp3DecodesOnlyTheFramesBetweenItsTags) {
  NEED_TOOL("lame");
  MakeSource("src.wav", 44100, 2, 1.0);
  ASSERT_TRUE(Shell("lame --quiet -b 128 -t src.wav plain.mp3"));
  const Bytes plain = ReadFile(Path("plain.mp3"));
  Decoded reference;
  ASSERT_TRUE(Load("plain.mp3", &reference));
  ExpectFormat(reference.format, 2, 44100, 16, "untagged");
  // Every frame holds 1152 samples: the length is a whole number of frames.
  EXPECT_EQ(0u, reference.pcm.size() % (1152 * 4));
  const std::vector<int16_t> ref = Samples16(Reference("plain.mp3", 16));
  int shift = 0;
  // Up to 1200 frames of decoder delay are searched on either side.
  const double error = BestRelativeError(Samples16(reference.pcm), ref, 2, 1200, &shift);
  EXPECT_LT(error, 0.02) << "best alignment " << shift;

  struct Case {
    const char* name;
    std::string command;  // makes tagged.mp3, or empty to build it from plain.mp3
    Bytes prefix;
  };
  const std::vector<Case> cases = {
      {"ID3v2", "lame --quiet -b 128 -t --id3v2-only --tt Title --ta Artist src.wav tagged.mp3", {}},
      {"ID3v1", "lame --quiet -b 128 -t --id3v1-only --tt Title src.wav tagged.mp3", {}},
      {"ID3v2 and ID3v1", "lame --quiet -b 128 -t --add-id3v2 --tt Title src.wav tagged.mp3", {}},
      {"ID3v2.4 with footer", "", Id3v24WithFooter()},
  };
  for (const Case& c : cases) {
    // Prepends the hand-built tag to the untagged file's own bytes, so only the tag differs.
    if (c.command.empty()) {
      Bytes tagged = c.prefix;
      tagged.insert(tagged.end(), plain.begin(), plain.end());
      WriteFile(Path("tagged.mp3"), tagged);
    } else {
      ASSERT_TRUE(Shell(c.command)) << c.name;
    }
    Decoded d;
    ASSERT_TRUE(Load("tagged.mp3", &d)) << c.name;
    ExpectFormat(d.format, 2, 44100, 16, c.name);
    // Every case is compared with the PCM decoded from plain.mp3.
    EXPECT_EQ(reference.pcm, d.pcm) << c.name << ": the tags must not change what is decoded";
  }
}

TEST_F(DecodeTest, MonoLowRateMp3KeepsItsFormat) {
  NEED_TOOL("lame");
  MakeSource("src.wav", 22050, 1, 0.8);
  ASSERT_TRUE(Shell("lame --quiet -b 32 -m m src.wav low.mp3"));
  Decoded d;
  ASSERT_TRUE(Load("low.mp3", &d));
  ExpectFormat(d.format, 1, 22050, 16, "22050 Hz mono");
  // A mono 16-bit frame of 576 samples is 1152 bytes.
  EXPECT_EQ(0u, d.pcm.size() % (576 * 2)) << "MPEG-2 layer III frames hold 576 samples";
  const std::vector<int16_t> ref = Samples16(Reference("low.mp3", 16));
  int shift = 0;
  // A wider window of 1800 frames and a looser 5% bound than the stereo file gets.
  EXPECT_LT(BestRelativeError(Samples16(d.pcm), ref, 1, 1800, &shift), 0.05) << "best alignment " << shift;
}

}  // namespace
