/*
 * Puts recording and replay between the game and its system, input, window and display services,
 * with all of them sharing the one session that `Session()` returns. While replaying, the clock
 * reads the session's frame clock and every input read is answered from the tape at the session's
 * current frame. While recording, input reads pass through to the real devices and are copied into
 * the session's frame under way. Each reading is held from one look at the window's events to the
 * next, and looks are counted only on the thread that called `Create`. A frame-ending `Present`
 * saves any chosen picture, then tells the session the frame is over.
 */
#include "replay/replay_wrappers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include "replay/replay_session.h"

namespace platform {
namespace {

// The virtual key of each key code of the host keyboard (0: none).
struct KeyCodes {
  uint8_t keyCode;
  uint8_t virtualKey;
};
// Each `HOST_KEY` entry of the key list becomes one pair of key code and virtual key, and its
// usage argument is dropped.
constexpr KeyCodes kKeys[] = {
#define HOST_KEY(usage, keyCode, virtualKey) {keyCode, virtualKey},
#include "platform/key_list.h"
#undef HOST_KEY
};

// Counts in microseconds, which is why `CounterFrequency` reports 1000000 while replaying.
uint64_t VirtualNow() { return Session().ReadClock(); }

// Clears the whole state first, so keys not listed read as up; a code listed twice only sets its
// byte twice.
void KeysToState(const std::vector<uint8_t>& keys, uint8_t state[256]) {
  std::memset(state, 0, 256);
  for (uint8_t k : keys) state[k] = 0x80;
}

// Adds the codes with bit 7 set in a state to a sorted list of codes.
void AddKeys(const uint8_t state[256], std::vector<uint8_t>* keys) {
  // Merges rather than replaces, so taps taken by several calls within one frame add up; for
  // example {2d} merged with a state holding 2c and 2d gives {2c,2d}.
  for (uint8_t k : PressedKeys(state)) {
    if (std::find(keys->begin(), keys->end(), k) == keys->end()) keys->push_back(k);
  }
  std::sort(keys->begin(), keys->end());
}

}  // namespace

uint32_t ReplaySystem::Milliseconds() {
  // Truncates microseconds to milliseconds, so 2,500,700 µs reads as 2500 ms.
  return Session().replaying ? static_cast<uint32_t>(VirtualNow() / 1000) : inner_->Milliseconds();
}

uint64_t ReplaySystem::Counter() { return Session().replaying ? VirtualNow() : inner_->Counter(); }

uint64_t ReplaySystem::CounterFrequency() { return Session().replaying ? 1000000 : inner_->CounterFrequency(); }

void ReplaySystem::SleepMs(uint32_t ms) {
  if (!Session().replaying) {
    inner_->SleepMs(ms);
    return;
  }
  // Moves the frame clock on instead of waiting; a 16 ms sleep adds 16000 µs, and the inner sleep
  // of 0 only gives up the thread's turn.
  Session().virtualUs += static_cast<uint64_t>(ms) * 1000;
  inner_->SleepMs(0);
}

void ReplaySystem::SleepUntil(uint64_t counter) {
  if (!Session().replaying) {
    inner_->SleepUntil(counter);
    return;
  }
  // The counter's unit is the microsecond here, so it compares directly with the frame clock,
  // which only ever moves forward.
  if (counter > Session().virtualUs) Session().virtualUs = counter;
  inner_->SleepMs(0);
}

bool ReplayInput::Setup(Device device, DeviceStep step, int pad) {
  // Replayed pads need no device.
  if (Session().replaying && device == Device::Pad) return true;
  return inner_->Setup(device, step, pad);
}

void ReplayInput::Release(Device device, int pad) {
  if (!(Session().replaying && device == Device::Pad)) inner_->Release(device, pad);
}

int ReplayInput::EnumeratePads() {
  if (!Session().replaying) {
    const int pads = inner_->EnumeratePads();
    // Only the first pad goes on the tape, so any number of pads is written as 1.
    if (Session().recording && Session().out) std::fprintf(Session().out, "pads=%d\n", pads > 0 ? 1 : 0);
    return pads;
  }
  return Session().tape.Pads();
}

PadInfo ReplayInput::PadDescription(int pad) {
  if (Session().replaying) return {"Replayed pad", "Replayed pad"};
  return inner_->PadDescription(pad);
}

// A replay's pads are the tape's, there from the start to the end.
bool ReplayInput::PadAttached(int pad) {
  return Session().replaying ? pad >= 0 && pad < Session().tape.Pads() : inner_->PadAttached(pad);
}

// A replay's pads never change.
bool ReplayInput::TakePadsChanged() { return Session().replaying ? false : inner_->TakePadsChanged(); }

bool ReplayInput::ReadKeyboard(uint8_t state[256]) {
  ReplaySession& s = Session();
  if (s.replaying) {
    // A frame missing from the tape reads as every key up.
    KeysToState(s.tape.At(s.frame).keys, state);
    return true;
  }
  if (!s.recording) return inner_->ReadKeyboard(state);
  // A frame records its last reading: what the library's key state held while
  // the game's steps ran.
  HeldReading& h = s.Held();
  // The first read after a look fills the held keys, and later reads until the next look get the
  // same bytes.
  if (!h.keyboard) {
    if (!inner_->ReadKeyboard(h.keys)) return false;  // the caller may acquire and read again
    h.keyboard = true;
  }
  std::memcpy(state, h.keys, sizeof h.keys);
  // Overwritten on each read, so the frame ends up holding its last reading.
  s.current.keys = PressedKeys(state);
  return true;
}

void ReplayInput::ReadVirtualKeys(uint8_t state[256]) {
  ReplaySession& s = Session();
  if (s.recording) {
    HeldReading& h = s.Held();
    // Recording is checked before replaying here; the held virtual keys are not put on the tape,
    // and a replay rebuilds them from the key codes below.
    if (!h.virtualKeys) inner_->ReadVirtualKeys(h.virtualKeyState);
    h.virtualKeys = true;
    std::memcpy(state, h.virtualKeyState, sizeof h.virtualKeyState);
    return;
  }
  if (!s.replaying) {
    inner_->ReadVirtualKeys(state);
    return;
  }
  // Each taped key code is looked up in the table, and codes without a virtual key are skipped.
  std::memset(state, 0, 256);
  for (uint8_t k : s.tape.At(s.frame).keys) {
    for (const KeyCodes& key : kKeys) {
      if (key.keyCode == k && key.virtualKey) state[key.virtualKey] = 0x80;
    }
  }
  // Each of these three bytes is set from the two codes after it, so it reads as down when either
  // of them is.
  state[0x10] = state[0xA0] | state[0xA1];
  state[0x11] = state[0xA2] | state[0xA3];
  state[0x12] = state[0xA4] | state[0xA5];
}

bool ReplayInput::KeyboardSignalled() { return Session().replaying ? false : inner_->KeyboardSignalled(); }

void ReplayInput::ResetKeyboardSignal() {
  if (!Session().replaying) inner_->ResetKeyboardSignal();
}

// A replay hands out a frame's taps once, at the frame's first look.
void ReplayInput::TakeKeyPresses(uint8_t pressed[256]) {
  ReplaySession& s = Session();
  if (s.replaying) {
    std::memset(pressed, 0, 256);
    // The first call in a frame records the frame, so if frame 5 has been handed out, further
    // calls in frame 5 get all zeros.
    if (s.keyTapsGiven == s.frame) return;
    s.keyTapsGiven = s.frame;
    KeysToState(s.tape.At(s.frame).taps, pressed);
    return;
  }
  inner_->TakeKeyPresses(pressed);
  // Taps are added to the frame, not replaced, because the host may hand them out over several
  // calls.
  if (s.recording) AddKeys(pressed, &s.current.taps);
}

bool ReplayInput::ReadMouse(MouseState* state) {
  ReplaySession& s = Session();
  if (s.replaying) {
    // A frame without mouse data gives zeros for position, area and buttons.
    const TapeMouse& m = s.tape.At(s.frame).mouse;
    *state = MouseState{m.x, m.y, m.areaWidth, m.areaHeight, m.held};
    return true;
  }
  const bool ok = inner_->ReadMouse(state);
  // Only successful reads are recorded, and `hasMouse` makes `Format` write the frame's m= field.
  if (ok && s.recording) {
    TapeMouse& m = s.current.mouse;
    s.current.hasMouse = true;
    m.x = state->x;
    m.y = state->y;
    m.areaWidth = state->areaWidth;
    m.areaHeight = state->areaHeight;
    m.held = state->buttons;
  }
  return ok;
}

MouseEvents ReplayInput::TakeMouseEvents() {
  ReplaySession& s = Session();
  if (s.replaying) {
    // As with key taps, a frame's clicks and wheel go out once.
    if (s.mouseEventsGiven == s.frame) return {};
    s.mouseEventsGiven = s.frame;
    const TapeMouse& m = s.tape.At(s.frame).mouse;
    return {m.taps, m.wheel};
  }
  const MouseEvents events = inner_->TakeMouseEvents();
  if (s.recording) {
    s.current.hasMouse = true;
    // Presses from several calls within a frame are OR-ed together and wheel steps are summed.
    s.current.mouse.taps |= events.presses;
    s.current.mouse.wheel += events.wheel;
  }
  return events;
}

bool ReplayInput::ReadPad(int pad, PadState* state) {
  ReplaySession& s = Session();
  if (s.replaying) {
    *state = PadState{};
    // Only pad 0 is on the tape; other pads read as nothing pressed, centred.
    if (pad != 0) return true;
    const TapeFrame& f = s.tape.At(s.frame);
    state->x = f.padX;
    state->y = f.padY;
    // Bit i of the mask becomes button byte 0x80, the reverse of `PressedButtons`.
    for (int i = 0; i < 32; ++i) state->buttons[i] = (f.buttons >> i) & 1 ? 0x80 : 0;
    return true;
  }
  // Other pads pass straight through and are not recorded.
  if (!s.recording || pad != 0) return inner_->ReadPad(pad, state);
  HeldReading& h = s.Held();
  if (!h.pad) {
    if (!inner_->ReadPad(pad, &h.padState)) return false;
    h.pad = true;
  }
  *state = h.padState;
  s.current.hasPad = true;
  s.current.padX = state->x;
  s.current.padY = state->y;
  s.current.buttons = PressedButtons(*state);
  return true;
}

bool ReplayInput::PadSignalled(int pad) { return Session().replaying ? false : inner_->PadSignalled(pad); }

void ReplayInput::ResetPadSignal(int pad) {
  if (!Session().replaying) inner_->ResetPadSignal(pad);
}

bool ReplayInput::Acquire(Device device, int pad) {
  if (Session().replaying && device == Device::Pad) return true;
  return inner_->Acquire(device, pad);
}

void ReplayInput::Unacquire(Device device, int pad) {
  if (!(Session().replaying && device == Device::Pad)) inner_->Unacquire(device, pad);
}

bool ReplayInput::HasEffect(int pad, PadEffect effect) {
  return Session().replaying ? false : inner_->HasEffect(pad, effect);
}

void ReplayInput::StartEffect(int pad, PadEffect effect) {
  if (!Session().replaying) inner_->StartEffect(pad, effect);
}

void ReplayInput::StopEffect(int pad, PadEffect effect) {
  if (!Session().replaying) inner_->StopEffect(pad, effect);
}

bool ReplayWindow::Create(const std::string& title, const WindowRect& window, WindowStyle style) {
  // Until this runs, `creator_` is a default id that matches no thread, so no looks are counted
  // before the window exists.
  creator_ = std::this_thread::get_id();
  return inner_->Create(title, window, style);
}

bool ReplayWindow::PeekEvent(WindowEvent* event) {
  const bool got = inner_->PeekEvent(event);
  // A look counts whether or not an event was waiting.
  Looked();
  return got;
}

bool ReplayWindow::TakeEvent(WindowEvent* event) {
  const bool got = inner_->TakeEvent(event);
  Looked();
  return got;
}

bool ReplayWindow::TakeEventOfKind(WindowEventKind kind, WindowEvent* event) {
  const bool got = inner_->TakeEventOfKind(kind, event);
  Looked();
  return got;
}

// Only the window's own thread takes events in.
void ReplayWindow::Looked() {
  // The count moves on, so the reading held since the last look is given up and the next read
  // takes a fresh one.
  if (std::this_thread::get_id() == creator_) Session().looks++;
}

// Repaints and the pictures of a mode change come and go with the host's
// timing: only a frame's own picture counts, so that a recording and its
// replay number their frames alike.
bool ReplayDisplay::Present(const Picture& p, int destX, int destY, int destWidth, int destHeight) {
  // Pictures that do not end a frame neither count nor get saved.
  if (!p.endsFrame) return inner_->Present(p, destX, destY, destWidth, destHeight);
  ReplaySession& s = Session();
  // Pictures of 8 bits a pixel are never saved, since no colour masks are given for them.
  if (s.shots.count(s.frame) && p.bitsPerPixel != 8) {
    const bool wide = p.bitsPerPixel == 32;
    const std::string path = s.shotDir + "/frame_" + std::to_string(s.frame) + ".png";
    // 32-bit pictures are saved with 8 bits a channel; any other depth is read as 5-6-5.
    SavePicture(path, p.pixels, p.pitch, p.width, p.height, p.bitsPerPixel, wide ? 0xFF0000u : 0xF800u,
                wide ? 0xFF00u : 0x07E0u, wide ? 0xFFu : 0x001Fu);
  }
  const bool ok = inner_->Present(p, destX, destY, destWidth, destHeight);
  // Runs after the picture is saved and presented, so the file is named by the frame the picture
  // ends.
  s.EndFrame();
  return ok;
}

}  // namespace platform
