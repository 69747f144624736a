/*
 * Scripts the device side of the audio service for tests, while buffers and mixing stay with
 * MixingAudio. Each overridden operation checks its fail flag or the open state first and
 * otherwise defers to the mixer's own. Open must succeed before initialisation, priority, primary
 * creation, caps or buffer creation report success, and SetPrimaryFormat needs CreatePrimary
 * first. Advance renders the mix straight onto the end of heard.
 */
#include "fake_audio.h"

#include <algorithm>

namespace platform {

FakeAudio::FakeAudio() {
  caps.flags = kCapPrimaryMono | kCapPrimaryStereo | kCapPrimary8Bit | kCapPrimary16Bit |
               kCapSecondaryMono | kCapSecondaryStereo | kCapSecondary8Bit | kCapSecondary16Bit;
  caps.minSecondaryRate = kMinBufferRate;
  caps.maxSecondaryRate = kMaxBufferRate;
  // The output starts in the default PcmFormat, which gives Advance a block size before any
  // primary format is set.
  SetOutputFormat(PcmFormat{});
}

bool FakeAudio::Open() {
  if (failOpen) return false;
  open = true;
  return true;
}

bool FakeAudio::InitializeDefaultDevice() { return open && !failInitialize; }

void FakeAudio::Close() {
  // Buffers are released before the device is marked closed.
  ReleaseAllBuffers();
  open = false;
}

bool FakeAudio::SetPriorityLevel() { return open && !failPriority; }

bool FakeAudio::CreatePrimary() {
  if (!open || failPrimary) return false;
  primary = true;
  return true;
}

bool FakeAudio::SetPrimaryFormat(const PcmFormat& format) {
  if (!primary || failPrimaryFormat) return false;
  primaryFormat = format;
  SetOutputFormat(format);
  return true;
}

void FakeAudio::ReleasePrimary() { primary = false; }

bool FakeAudio::Caps(AudioCaps* out) {
  if (!open) return false;
  *out = caps;
  return true;
}

bool FakeAudio::EnumerateDevices(std::vector<AudioDeviceName>* names) {
  if (failEnumerate) return false;
  *names = devices;
  return true;
}

AudioBufferId FakeAudio::CreateBuffer(const PcmFormat& format, uint32_t bytes, uint32_t flags) {
  if (!open) return -1;
  // A test refuses a creation by listing its exact flags value; every other flag set goes on to
  // the mixer.
  if (std::find(refusedBufferFlags.begin(), refusedBufferFlags.end(), flags) != refusedBufferFlags.end()) {
    return -1;
  }
  const AudioBufferId id = MixingAudio::CreateBuffer(format, bytes, flags);
  if (id >= 0) createdFlags.push_back(flags);
  return id;
}

AudioBufferId FakeAudio::Duplicate(AudioBufferId source) {
  // duplicatesLeft counts down from a test's limit, and at zero every Duplicate fails. The default
  // of -1 never counts down.
  if (duplicatesLeft == 0) return -1;
  const AudioBufferId id = MixingAudio::Duplicate(source);
  if (id >= 0 && duplicatesLeft > 0) --duplicatesLeft;
  return id;
}

bool FakeAudio::Lock(AudioBufferId buffer, uint32_t offset, uint32_t bytes, void** part1,
                     uint32_t* bytes1, void** part2, uint32_t* bytes2) {
  return !failLock && MixingAudio::Lock(buffer, offset, bytes, part1, bytes1, part2, bytes2);
}

bool FakeAudio::Unlock(AudioBufferId buffer, void* part1, uint32_t bytes1, void* part2, uint32_t bytes2) {
  return !failUnlock && MixingAudio::Unlock(buffer, part1, bytes1, part2, bytes2);
}

bool FakeAudio::Play(AudioBufferId buffer, bool loop) { return !failPlay && MixingAudio::Play(buffer, loop); }

bool FakeAudio::Status(AudioBufferId buffer, uint32_t* status) {
  if (failStatus) return false;
  // Each status query moves the clock first, so a loop that polls Status until a buffer stops
  // makes progress.
  if (framesPerStatus) Advance(framesPerStatus);
  return MixingAudio::Status(buffer, status);
}

void FakeAudio::AdvanceWhileWaiting(uint32_t ms) { AdvanceMs(static_cast<int>(ms)); }

void FakeAudio::Advance(size_t frames) {
  // Frames become bytes in the output format, so 100 stereo 16-bit frames add 400 bytes to heard.
  const size_t bytes = frames * static_cast<size_t>(OutputFormat().BlockAlign());
  const size_t at = heard.size();
  heard.resize(at + bytes);
  Render(heard.data() + at, bytes);
}

}  // namespace platform
