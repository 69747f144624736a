// The sound device and the table of sound handles. Every operation here runs
// inside the library lock.
#pragma once

#include <cstdint>

#include "core/slot_table.h"
#include "gamelib/gamelib.h"
#include "platform/audio.h"
#include "platform/wave_format.h"

namespace gamelib {

constexpr int kMaxSoundHandles = 4096;
constexpr int kMaxSoundBuffers = 10;

struct SoundRecord {
  int check;
  platform::AudioBufferId buffers[kMaxSoundBuffers];
  int bufferCount;
  int currentBuffer;
  platform::WaveFormat format;  // format tag 1 for everything playable
  int pcmLength;
  uint8_t* pcmData;
};

struct SoundDevice {
  bool open = false;  // the device object exists
  bool primary = false;
  platform::AudioBufferId silentBuffer = -1;
  SlotTable<SoundRecord, kMaxSoundHandles, HandleKind::Sound> table;
  int oggSampleBytes = 0;
};

// The sound area's state in one record: the device and the sound handles.
SoundDevice& Sound();
// Closes the device with every sound handle and puts the record back as a
// fresh process has it.
void ResetSound();

int InitSoundDevice();
int TermSoundDevice();  // -1 when the device was not open
void SoundEndStep();    // LibEnd's first step, before the display goes down
SoundHandle AddSoundData();
int CreateSoundBuffers(const platform::WaveFormat& format, int pcmLength, int bufferCount, SoundHandle handle);
// Takes ownership of pcm (freed with the handle), even when the fill fails.
int FillSoundBuffers(SoundHandle handle, const platform::WaveFormat& format, uint8_t* pcm, int pcmLength);
int DeleteSoundHandle(SoundHandle handle);
int DeleteAllSoundHandles();

// The record of a valid handle of an open device, else nullptr.
SoundRecord* FindSound(SoundHandle handle);
// The same for a handle a public operation was given; a refusal is noted as
// the call's failure (no log line).
SoundRecord* GivenSound(SoundHandle sound);

// Volume 0..255 (clamped) as hundredths of a decibel, -10000..0.
int SoundVolumeToHundredthsDb(int volume);

}  // namespace gamelib
