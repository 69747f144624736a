// The table of sound handles and the play buffers each handle owns.
#include <cmath>
#include <cstring>

#include "core/alloc.h"
#include "core/failure.h"
#include "core/handles.h"
#include "core/log.h"
#include "platform/services.h"
#include "sound/sound_device.h"
#include "sound_text.h"
#include "workers.h"

namespace gamelib {
namespace {

// The full set asks for global focus and frequency control; the plain set is the fallback when the
// device refuses those.
constexpr uint32_t kFullBufferFlags = platform::kBufferGlobalFocus | platform::kBufferCtrlVolume |
                                      platform::kBufferCtrlPan | platform::kBufferCtrlFrequency |
                                      platform::kBufferStatic;
constexpr uint32_t kPlainBufferFlags = platform::kBufferCtrlVolume | platform::kBufferCtrlPan | platform::kBufferStatic;

}  // namespace

// Every handle stops resolving once the device closes, even though its slot may still be filled.
SoundRecord* FindSound(SoundHandle handle) {
  SoundDevice& d = Sound();
  return d.open ? d.table.Find(handle) : nullptr;
}

SoundRecord* GivenSound(SoundHandle sound) {
  SoundRecord* record = FindSound(sound);
  if (record) return record;
  // The failure noted tells a closed device apart from a handle that is not in the table.
  NoteFailure(Sound().open ? sound_text::kBadSoundHandle : sound_text::kNoSoundDevice);
  return nullptr;
}

SoundHandle AddSoundData() {
  SoundDevice& d = Sound();
  if (d.table.Full()) return LogFailure(sound_text::kTooManySounds);
  // The record is zeroed so that bufferCount is 0 and pcmData is null until the buffers are
  // filled, which DeleteSoundHandle relies on.
  auto* record = static_cast<SoundRecord*>(GL_ALLOC_ZEROED(sizeof(SoundRecord)));
  if (!record) return LogFailure(sound_text::kNoSoundRecord);
  return d.table.Add(record);
}

int CreateSoundBuffers(const platform::WaveFormat& format, int pcmLength, int bufferCount, SoundHandle handle) {
  SoundRecord* record = FindSound(handle);
  if (!record) return -1;
  platform::Audio& audio = platform::AudioService();
  platform::PcmFormat pcm{format.channels, static_cast<int>(format.samplesPerSec), format.bitsPerSample};
  if (format.formatTag != 1) pcm.channels = 0;  // only PCM can be played
  // A negative length asks for a buffer of 0 bytes.
  const uint32_t bytes = pcmLength > 0 ? static_cast<uint32_t>(pcmLength) : 0;
  platform::AudioBufferId first = audio.CreateBuffer(pcm, bytes, kFullBufferFlags);
  if (first < 0) first = audio.CreateBuffer(pcm, bytes, kPlainBufferFlags);
  if (first < 0) return LogFailure(sound_text::kBufferFailed);
  record->buffers[0] = first;
  int count = 1;
  // The count is capped at kMaxSoundBuffers, and a failed Duplicate keeps what was made. For
  // example, with bufferCount 4 and the third duplicate failing, bufferCount becomes 3. A
  // bufferCount of 0 or less still yields one buffer.
  for (; count < bufferCount && count < kMaxSoundBuffers; ++count) {
    const platform::AudioBufferId copy = audio.Duplicate(first);
    if (copy < 0) break;
    record->buffers[count] = copy;
  }
  record->bufferCount = count;
  return 0;
}

int FillSoundBuffers(SoundHandle handle, const platform::WaveFormat& format, uint8_t* pcm, int pcmLength) {
  SoundRecord* record = FindSound(handle);
  if (!record) {
    GL_FREE(pcm);
    return -1;
  }
  // The pcm block is stored before any lock, so when a transfer fails the record still owns it and
  // DeleteSoundHandle frees it.
  record->format = format;
  record->pcmLength = pcmLength;
  record->pcmData = pcm;
  platform::Audio& audio = platform::AudioService();
  for (int i = 0; i < record->bufferCount; ++i) {
    void *part1 = nullptr, *part2 = nullptr;
    uint32_t bytes1 = 0, bytes2 = 0;
    if (!audio.Lock(record->buffers[i], 0, static_cast<uint32_t>(pcmLength), &part1, &bytes1, &part2, &bytes2)) {
      return LogFailure(sound_text::kTransferFailed1);
    }
    std::memcpy(part1, pcm, bytes1);
    if (part2) std::memcpy(part2, pcm + bytes1, bytes2);
    if (!audio.Unlock(record->buffers[i], part1, bytes1, part2, bytes2)) {
      return LogFailure(sound_text::kTransferFailed2);
    }
  }
  return 0;
}

int DeleteSoundHandle(SoundHandle handle) {
  SoundRecord* record = FindSound(handle);
  if (!record) return -1;
  // Playback is stopped before the buffers are released, and the slot is removed last, after the
  // memory has been freed.
  if (record->bufferCount > 0) DoStopSoundHandle(handle);
  platform::Audio& audio = platform::AudioService();
  for (int i = 0; i < record->bufferCount; ++i) audio.Release(record->buffers[i]);
  record->bufferCount = 0;
  if (record->pcmData) GL_FREE(record->pcmData);
  GL_FREE(record);
  Sound().table.Remove(HandleIndex(handle));
  return 0;
}

// The mixer lets go of a buffer only between two mixes, so a sound deleted
// while it plays ends there.
int DoDeleteSound(SoundHandle sound) {
  if (!GivenSound(sound)) return -1;
  return DeleteSoundHandle(sound);
}

int DeleteAllSoundHandles() {
  SoundDevice& d = Sound();
  if (!d.open) return -1;
  // Scans all 4096 slots, because filled slots can lie anywhere in the table.
  for (int i = 0; i < kMaxSoundHandles; ++i) {
    if (d.table.slots[i]) DeleteSoundHandle(d.table.HandleAt(i));
  }
  return 0;
}

int SoundVolumeToHundredthsDb(int volume) {
  if (volume > 255) volume = 255;
  if (volume <= 0) return -10000;
  // Volume is converted to hundredths of a decibel and truncated toward zero. For example, 128
  // gives 10·log10(0.502) ≈ -2.99 dB, which is -299, and 255 gives 0.
  const int db = static_cast<int>(10.0 * std::log10(volume / 255.0) * 100.0);
  return db < -10000 ? -10000 : db;
}

}  // namespace gamelib
