// LoadSound: file image -> decoder -> one PCM block -> the handle's buffers.
#include "core/alloc.h"
#include "core/log.h"
#include "files/file_access.h"
#include "sound/sound_decoder.h"
#include "workers.h"

namespace gamelib {
namespace {

// The whole file through the file layer (plain folders or archives).
uint8_t* ReadFileImage(const char* path, size_t* size) {
  Stream file = OpenFileStream(path);
  if (!file.IsOpen()) {
    LogFormat("右記のファイルのオープンに失敗しました：%s", path);
    return nullptr;
  }
  file.Seek(0, 2);
  const int64_t length = file.Tell();
  file.Seek(0, 0);
  auto* image = length >= 0 ? static_cast<uint8_t*>(GL_ALLOC(static_cast<size_t>(length) + 1)) : nullptr;
  if (!image) {
    CloseStream(file);
    LogFormat("右記のファイルのロードに必要なメモリの確保に失敗しました：%s", path);
    return nullptr;
  }
  *size = file.Read(image, 1, static_cast<size_t>(length));
  CloseStream(file);
  return image;
}

// Decodes the image into the handle. -1 when any step fails (logged here).
int DecodeInto(SoundHandle handle, const uint8_t* image, size_t size, int bufferCount) {
  MemoryStreamData memory;
  Stream stream = OpenMemoryStream(memory, image, size);
  SoundDecoder decoder;
  WaveFormatEx format;
  uint8_t* pcm = nullptr;
  int length = 0;
  int result = -1;
  if (OpenSoundDecoder(stream, &decoder) != 0) {
    LogText("音声ファイルのＰＣＭへの変換に失敗しました");
  } else if (DecodeWholeSound(&decoder, &format, &pcm, &length) != 0) {
    LogText("音声ファイルを格納するメモリ領域の確保に失敗しました");
  } else {
    CloseSoundDecoder(&decoder);
    CloseStream(stream);
    if (CreateSoundBuffers(format, length, bufferCount, handle) == 0) {
      // The record owns the block from here, whether the fill succeeds or not.
      result = FillSoundBuffers(handle, format, pcm, length);
      pcm = nullptr;
    }
  }
  if (pcm) GL_FREE(pcm);
  if (decoder.open) CloseSoundDecoder(&decoder);
  if (stream.IsOpen()) CloseStream(stream);
  return result;
}

}  // namespace

SoundHandle DoLoadSound(const char* path, int bufferCount) {
  if (!Sound().open || !path) return -1;
  size_t size = 0;
  uint8_t* image = ReadFileImage(path, &size);
  if (!image) {
    LogFormat("右記の音声ファイルのロードに失敗しました_1：%s", path);
    return -1;
  }
  // A handle needs at least one buffer to be played at all.
  bufferCount = bufferCount > kMaxSoundBuffers ? kMaxSoundBuffers : bufferCount < 1 ? 1 : bufferCount;
  SoundHandle handle = AddSoundData();
  if (handle != -1 && DecodeInto(handle, image, size, bufferCount) != 0) {
    DeleteSoundHandle(handle);
    handle = -1;
  }
  if (handle == -1) LogFormat("右記の音声ファイルのロードに失敗しました_2：%s", path);
  GL_FREE(image);
  return handle;
}

}  // namespace gamelib
