// LoadSound: file image -> decoder -> one PCM block -> the handle's buffers.
#include "core/alloc.h"
#include "core/failure.h"
#include "core/log.h"
#include "files/file_access.h"
#include "sound/sound_decoder.h"
#include "sound_text.h"
#include "workers.h"

namespace gamelib {
namespace {

// The whole file through the file layer (plain folders or archives).
uint8_t* ReadFileImage(const char* path, size_t* size) {
  bool opened = false;
  uint8_t* image = ReadWholeFile(path, size, &opened);
  if (!opened) {
    LogFailureFormat(sound_text::kOpenFailed, path);
  } else if (!image) {
    LogFailureFormat(sound_text::kNoFileMemory, path);
  }
  return image;
}

// Why the samples of a WAVE file were refused, when they were.
void LogWaveRefusal(const WaveSamples& wave) {
  if (wave.kind != WaveSampleKind::Refused) return;
  if (wave.channels > kMaxWaveChannels) {
    LogFailureFormat(sound_text::kWaveChannelsRefused, wave.channels);
  } else {
    LogFailureFormat(sound_text::kWaveSamplesRefused, unsigned{wave.tag}, wave.bits);
  }
}

// Decodes the image into the handle. -1 when any step fails (logged here).
int DecodeInto(SoundHandle handle, const uint8_t* image, size_t size, int bufferCount) {
  OwnedStream stream(image, size);
  SoundDecoder decoder;
  platform::WaveFormat format;
  uint8_t* pcm = nullptr;
  int length = 0;
  const bool opened = OpenSoundDecoder(stream, &decoder) == 0;
  const bool decoded = opened && DecodeWholeSound(&decoder, &format, &pcm, &length) == 0;
  if (decoder.open) CloseSoundDecoder(&decoder);
  if (!opened) LogWaveRefusal(decoder.wave);
  if (!decoded) {
    if (pcm) GL_FREE(pcm);
    return opened ? LogFailure(sound_text::kNoPcmMemory) : LogFailure(sound_text::kPcmFailed);
  }
  if (CreateSoundBuffers(format, length, bufferCount, handle) != 0) {
    GL_FREE(pcm);
    return -1;
  }
  // The record owns the block from here, whether the fill succeeds or not.
  return FillSoundBuffers(handle, format, pcm, length);
}

}  // namespace

SoundHandle LoadSoundFromImage(const uint8_t* image, size_t size, int bufferCount) {
  // A handle needs at least one buffer to be played at all.
  bufferCount = bufferCount > kMaxSoundBuffers ? kMaxSoundBuffers : bufferCount < 1 ? 1 : bufferCount;
  SoundHandle handle = AddSoundData();
  if (handle != -1 && DecodeInto(handle, image, size, bufferCount) != 0) {
    DeleteSoundHandle(handle);
    handle = -1;
  }
  return handle;
}

SoundHandle DoLoadSound(const char* path, int bufferCount) {
  if (!Sound().open) return NoteFailure(sound_text::kNoSoundDevice);
  if (!path) return -1;
  size_t size = 0;
  uint8_t* image = ReadFileImage(path, &size);
  if (!image) {
    return LogFailureFormat(sound_text::kLoadFailed1, path);
  }
  const SoundHandle handle = LoadSoundFromImage(image, size, bufferCount);
  if (handle == -1) LogFailureFormat(sound_text::kLoadFailed2, path);
  GL_FREE(image);
  return handle;
}

}  // namespace gamelib
