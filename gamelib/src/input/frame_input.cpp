// The frame's end: what the keyboard and the pads showed (the mouse's part is
// in mouse.cpp).
#include "input/frame_input.h"

#include "core/runtime.h"
#include "input/input_state.h"
#include "input/pad_bits.h"
#include "platform/input.h"
#include "platform/services.h"

namespace gamelib {
namespace {

// A key counts as held when bit 0x80 of its byte is set.
KeySet KeysIn(const uint8_t state[256]) {
  KeySet keys;
  for (int i = 0; i < 256; ++i) keys[i] = (state[i] & 0x80) != 0;
  return keys;
}

// Rebuilds a 256-byte key state, 0x80 per set key, so KeyboardBits can map keys to pad-mask bits.
// Used for both held keys and taps.
uint32_t KeyboardMask(const KeySet& keys) {
  uint8_t state[256];
  for (int i = 0; i < 256; ++i) state[i] = keys[i] ? 0x80 : 0;
  return static_cast<uint32_t>(KeyboardBits(state));
}

// A pad that cannot be read keeps what it showed.
uint32_t PadMask(int number, uint32_t previous) {
  // Pad numbers are 1-based. A pad past padCount or in an emptied record reads 0, all released. A
  // failed read keeps the previous held bits.
  const InputState& in = Input();
  if (number > in.padCount || in.padDevice[number - 1] < 0) return 0;
  platform::PadState state;
  if (!platform::InputService().ReadPad(in.padDevice[number - 1], &state)) return previous;
  return static_cast<uint32_t>(PadBits(state));
}

// Entry 0, the keyboard, is left alone. Pads get no taps, since only their state at the frame's
// end is read.
void ReadPads(Seen<uint32_t> masks[kMaskSources]) {
  for (int pad = 1; pad < kMaskSources; ++pad) masks[pad] = {PadMask(pad, masks[pad].held), 0};
}

}  // namespace

FrameInput& Frames() { return Input().frames; }

bool FramesKept() { return Input().objectExists && Runtime().mainWindowExists; }

// The current frame moves to "before" first, then the new one is read. Taps exclude whatever is
// also held, for keys and for mask bits alike.
void EndInputFrame() {
  FrameInput& f = Frames();
  f.keysBefore = f.keysNow;
  for (int i = 0; i < kMaskSources; ++i) f.masksBefore[i] = f.masksNow[i];
  uint8_t presses[256];
  platform::InputService().TakeKeyPresses(presses);
  f.keysNow.held = KeysIn(Input().keyState);
  f.keysNow.taps = KeysIn(presses) & ~f.keysNow.held;
  const uint32_t heldBits = KeyboardMask(f.keysNow.held);
  f.masksNow[0] = {heldBits, KeyboardMask(f.keysNow.taps) & ~heldBits};
  if (f.padsWatched) ReadPads(f.masksNow);
  EndMouseFrame();
}

// "Before" is set equal to "now", so the frame under way shows no false presses for pads already
// held.
void WatchPads() {
  FrameInput& f = Frames();
  if (f.padsWatched) return;
  f.padsWatched = true;
  ReadPads(f.masksNow);
  for (int pad = 1; pad < kMaskSources; ++pad) f.masksBefore[pad] = f.masksNow[pad];
}

}  // namespace gamelib
