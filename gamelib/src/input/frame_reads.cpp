// The edges of keys and of the pad mask, as the last two frames saw them.
#include "core/failure.h"
#include "gamelib/gamelib.h"
#include "input/frame_input.h"
#include "input_text.h"
#include "workers.h"

namespace gamelib {
namespace {

using KeyEdge = KeySet (*)(const Seen<KeySet>&, const Seen<KeySet>&);
using MaskEdge = uint32_t (*)(const Seen<uint32_t>&, const Seen<uint32_t>&);

int ReadKeyEdge(int keyCode, KeyEdge edge) {
  if (!FramesKept()) return NoteFailure(input_text::kNoFramesYet);
  if (keyCode < 0 || keyCode > 255) return NoteFailure(input_text::kBadKeyCode);
  const FrameInput& f = Frames();
  return edge(f.keysBefore, f.keysNow)[keyCode] ? 1 : 0;
}

// The sources' views merged as GetPadState merges them: a bit one source
// holds is no tap of another.
Seen<uint32_t> Merged(const Seen<uint32_t> masks[kMaskSources], int pad, bool keyboard) {
  Seen<uint32_t> m;
  if (keyboard) m = masks[0];
  if (pad >= 1) {
    m.held |= masks[pad].held;
    m.taps |= masks[pad].taps;
  }
  m.taps &= ~m.held;
  return m;
}

int ReadMaskEdge(int inputType, MaskEdge edge) {
  if (!FramesKept()) return NoteFailure(input_text::kNoFramesYet);
  const int pad = inputType & ~InputKeyboard;
  if (pad < 0 || pad >= kMaskSources) return NoteFailure(input_text::kBadInputType);
  const bool keyboard = (inputType & InputKeyboard) != 0;
  if (pad >= 1) WatchPads();
  const FrameInput& f = Frames();
  return static_cast<int>(edge(Merged(f.masksBefore, pad, keyboard), Merged(f.masksNow, pad, keyboard)));
}

}  // namespace

int DoWasKeyPressed(int keyCode) { return ReadKeyEdge(keyCode, WentDown<KeySet>); }

int DoWasKeyReleased(int keyCode) { return ReadKeyEdge(keyCode, WentUp<KeySet>); }

int DoGetPadPressed(int inputType) { return ReadMaskEdge(inputType, WentDown<uint32_t>); }

int DoGetPadReleased(int inputType) { return ReadMaskEdge(inputType, WentUp<uint32_t>); }

}  // namespace gamelib
