// Turning a sound file image into one PCM block: PCM WAVE, compressed WAVE
// and MP3 through the codec service, Ogg Vorbis through vorbisfile.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>

#include "files/file_access.h"
#include "platform/codec.h"
#include "sound/sound_device.h"
#include "sound/wave_samples.h"

namespace gamelib {

// The largest PCM block one sound decodes to (the size limit of a play
// buffer). A length a file claims beyond it is refused before anything is
// allocated.
constexpr int64_t kSoundPcmBudget = int64_t{256} << 20;

// Widened: WAVE samples made 16-bit as they are read (wave.layout).
enum class DecoderKind : int { Pcm = 0, Acm = 1, Ogg = 2, Widened = 3 };

struct SoundDecoder {
  int open = 0;
  int endFlag = 0;
  DecoderKind kind = DecoderKind::Pcm;
  Stream stream;
  int64_t dataPosition = 0;
  uint32_t dataSize = 0;
  platform::WaveFormat outputFormat;
  // What the WAVE probe found of the samples: their layout when they are
  // widened, and why they were refused when a load fails on them.
  WaveSamples wave;

  uint8_t* chunk = nullptr;
  uint32_t chunkSize = 0;
  uint32_t available = 0;
  uint32_t readOffset = 0;
  uint32_t decodedPosition = 0;

  // Compressed WAVE and MP3.
  platform::CompressedFormat sourceFormat;
  platform::Converter* converter = nullptr;
  uint8_t* sourceData = nullptr;
  uint32_t sourceSize = 0;
  uint32_t sourceReadPosition = 0;
  int64_t knownSampleCount = -1;

  // Ogg Vorbis.
  OggVorbis_File ogg{};
  int oggOpen = 0;
};

struct Mp3FrameHeader {
  int layer = 0;          // 1, 2 or 3
  bool mpeg1 = false;     // else MPEG-2 (low sampling frequencies)
  int bitRateIndex = 0;
  int bitRate = 0;        // kbit/s
  int sampleRateIndex = 0;
  int sampleRate = 0;
  int padding = 0;
  int channelMode = 0;    // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
  int channels = 0;
  int frameLength = 0;    // bytes
  int samplesPerFrame = 0;
};

// A sound file image made into a new handle with bufferCount play buffers
// (held to 1..10): decoded, its buffers created and filled. -1 when any step
// fails (each logs its own line; the caller adds the file's); the image stays
// the caller's.
SoundHandle LoadSoundFromImage(const uint8_t* image, size_t size, int bufferCount);

int OpenSoundDecoder(const Stream& stream, SoundDecoder* decoder);
int ReadDecodedPcm(SoundDecoder* decoder, void* buffer, int bytes);
int DecodeWholeSound(SoundDecoder* decoder, platform::WaveFormat* format, uint8_t** pcm, int* pcmLength);
int CloseSoundDecoder(SoundDecoder* decoder);

// The probes, each leaving the decoder untouched (everything it allocated
// released) when it fails, but for the PCM WAVE probe's note of the samples
// it found (wave).
bool ProbePcmWave(SoundDecoder* decoder);
bool ProbeAcmWave(SoundDecoder* decoder);
bool ProbeOggVorbis(SoundDecoder* decoder);
bool ProbeMp3(SoundDecoder* decoder);

bool ParseMp3FrameHeader(const uint8_t bytes[4], Mp3FrameHeader* header);

// The MPEG audio frames found in [start, end) of a stream: the first one's
// position (-1 when there is none), where the last one ends and how many
// samples they hold. Bytes that only look like a frame header are skipped: a
// stream that had to be searched for counts only from a run of like frames.
struct Mp3FrameWalk {
  int64_t first = -1;
  int64_t end = 0;
  int64_t samples = 0;
};
Mp3FrameWalk WalkMp3Frames(const Stream& stream, int64_t start, int64_t end);

// Shared by the compressed probes: the codec's PCM format for the source,
// the data chunk copied into memory, the converter opened.
bool OpenConversion(SoundDecoder* decoder);
void ReleaseConversion(SoundDecoder* decoder);

}  // namespace gamelib
