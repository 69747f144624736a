/*
 * The SDL input service for keyboard, mouse and pads. Watch, an SDL event watch, turns incoming
 * events into key presses, mouse presses, wheel steps, pad plug-in changes and per-pad activity
 * bits, which the Take and Signalled methods later read and clear with exchange. Held keys and the
 * mouse are read from SDL's current state. Pads live in the pads_ slots, keyed by SDL instance id:
 * EnumeratePads assigns slots, Setup opens a slot's device, and ReadPad reads it scaled to plus or
 * minus 1000. Setup for the system must come first, since it starts the joystick subsystem and the
 * watch that Release then removes.
 */
#include "sdl/sdl_input.h"

#include <cstring>

#include "sdl/sdl_keymap.h"

namespace platform {
namespace {

// A stick within a quarter of its travel from centre reads as 0.
constexpr int kDeadZone = 2500;  // of 10000

}  // namespace

// Maps SDL's -32768..32767 to -1000..1000 past the dead zone. -32768 is clamped so both sides have
// the same reach. Everything is kept in 32767ths to avoid a division before the end, and it is
// 64-bit because 32767 * 10000 * 1000 overflows 32 bits. For 16384: 163840000 minus 81917500 gives
// 81922500; times 1000 and divided by 245752500, that is 333. 32767 gives exactly 1000.
int32_t ScaleAxis(int value) {
  const int64_t v = value < -32767 ? -32767 : value;
  const int64_t magnitude = (v < 0 ? -v : v) * 10000;  // in 1/32767ths of the 10000 scale
  const int64_t deadZone = int64_t{kDeadZone} * 32767;
  if (magnitude <= deadZone) return 0;
  const auto scaled = static_cast<int32_t>((magnitude - deadZone) * 1000 / ((10000 - kDeadZone) * int64_t{32767}));
  return v < 0 ? -scaled : scaled;
}

namespace {

// Hundredths of a degree clockwise from up. Centred, or any combination not listed, gives -1.
int32_t HatToPov(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
  }
}

// A d-pad direction overrides the stick on its axis.
int32_t WithDpad(int32_t axis, bool negative, bool positive) {
  // When both directions are held, the negative one wins.
  if (negative) return -1000;
  if (positive) return 1000;
  return axis;
}

void ReadController(SDL_GameController* c, PadState* s) {
  const bool left = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  const bool right = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  const bool up = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP);
  const bool down = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  s->x = WithDpad(ScaleAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)), left, right);
  s->y = WithDpad(ScaleAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY)), up, down);
  // The two triggers share one axis, as they do on the classic interface.
  s->z = ScaleAxis((SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) -
                    SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)) / 2);
  s->rx = ScaleAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
  s->ry = ScaleAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
  // The order here gives the service's button numbers 0 to 10; a held button reads 0x80.
  static const SDL_GameControllerButton kButtons[] = {
      SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
      SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
      SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,
      SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_GUIDE,
  };
  for (int i = 0; i < static_cast<int>(sizeof kButtons / sizeof kButtons[0]); ++i) {
    s->buttons[i] = SDL_GameControllerGetButton(c, kButtons[i]) ? 0x80 : 0;
  }
  // The hat is rebuilt from the d-pad so pov[0] matches it. Opposite directions held together,
  // such as up plus down, form a value HatToPov has no case for, so it reads -1.
  Uint8 hat = SDL_HAT_CENTERED;
  if (up) hat |= SDL_HAT_UP;
  if (down) hat |= SDL_HAT_DOWN;
  if (left) hat |= SDL_HAT_LEFT;
  if (right) hat |= SDL_HAT_RIGHT;
  s->pov[0] = HatToPov(hat);
}

// SDL's button number as the service's bit.
uint32_t MouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return kMouseLeft;
    case SDL_BUTTON_RIGHT: return kMouseRight;
    case SDL_BUTTON_MIDDLE: return kMouseMiddle;
    case SDL_BUTTON_X1: return kMouseX1;
    case SDL_BUTTON_X2: return kMouseX2;
    default: return 0;
  }
}

uint32_t MouseButtons(Uint32 sdlMask) {
  uint32_t buttons = 0;
  // SDL_BUTTON(b) is the mask bit for button b; each of the five buttons is translated into the
  // service's bit.
  for (Uint8 b = SDL_BUTTON_LEFT; b <= SDL_BUTTON_X2; ++b) {
    if (sdlMask & SDL_BUTTON(b)) buttons |= MouseButton(b);
  }
  return buttons;
}

// A plain joystick maps its axes in order onto x, y, z, rx, ry, rz and the two sliders. Axes past
// 8, hats past 4 and buttons past 32 are ignored, and fields the device lacks keep what ReadPad
// reset them to.
void ReadJoystick(SDL_Joystick* j, PadState* s) {
  int32_t* axes[] = {&s->x, &s->y, &s->z, &s->rx, &s->ry, &s->rz, &s->slider[0], &s->slider[1]};
  const int axisCount = SDL_JoystickNumAxes(j);
  for (int i = 0; i < 8 && i < axisCount; ++i) *axes[i] = ScaleAxis(SDL_JoystickGetAxis(j, i));
  const int hats = SDL_JoystickNumHats(j);
  for (int i = 0; i < 4 && i < hats; ++i) s->pov[i] = HatToPov(SDL_JoystickGetHat(j, i));
  const int buttons = SDL_JoystickNumButtons(j);
  for (int i = 0; i < 32 && i < buttons; ++i) s->buttons[i] = SDL_JoystickGetButton(j, i) ? 0x80 : 0;
}

}  // namespace

int SDLCALL SdlInput::Watch(void* self, SDL_Event* event) {
  auto* input = static_cast<SdlInput*>(self);
  switch (event->type) {
    case SDL_KEYDOWN:
      // Key repeats still signal the keyboard but are not counted as new presses.
      if (!event->key.repeat) input->NoteKeyPress(event->key.keysym.scancode);
      input->keyboardSignal_ = true;
      break;
    case SDL_KEYUP:
      input->keyboardSignal_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      input->mousePresses_ |= MouseButton(event->button.button);
      break;
    case SDL_MOUSEWHEEL:
      // Flipped wheels are negated so a step always has the same sign for the same physical
      // direction.
      input->wheelSteps_ += event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event->wheel.y : event->wheel.y;
      break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
      input->padsChanged_ = true;
      break;
    case SDL_JOYAXISMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYHATMOTION:
      // These four joystick event kinds keep the instance id in the same place, so jaxis.which
      // serves for all of them. Every slot holding that id gets its bit set.
      for (int i = 0; i < kMaxPads; ++i) {
        if (input->pads_[i].id == event->jaxis.which) input->padSignals_ |= 1u << i;
      }
      break;
    default:
      break;
  }
  return 0;
}

void SdlInput::AddKnownMapping(int deviceIndex) {
  // The hook runs before SDL is asked whether the device is a game controller, so a mapping it
  // adds is seen by that check.
  if (addKnownMapping_) addKnownMapping_(deviceIndex);
}

bool SdlInput::Setup(Device device, DeviceStep step, int pad) {
  // Only three combinations do work here: system creation, pad creation and the pad effects query.
  // Every other step succeeds doing nothing.
  if (device == Device::System && step == DeviceStep::CreateObject) {
    // The pads are brought up to date here (UpdatePads), not by every pump.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // Without joystick support the keyboard still works: pads are optional.
    systemUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) == 0;
    // The flag keeps a repeated setup from registering the watch twice.
    if (!watching_) {
      SDL_AddEventWatch(&SdlInput::Watch, this);
      watching_ = true;
    }
    return true;
  }
  if (device == Device::Pad && step == DeviceStep::Create) {
    // The slot must hold an id from EnumeratePads whose device is still in SDL's list.
    const int index = DeviceIndex(pad);
    if (index < 0) return false;
    Pad& p = pads_[pad];
    AddKnownMapping(index);
    // A game controller owns its joystick, so Release closes only the controller, never that
    // joystick.
    if (SDL_IsGameController(index)) {
      p.controller = SDL_GameControllerOpen(index);
      p.joystick = p.controller ? SDL_GameControllerGetJoystick(p.controller) : nullptr;
    } else {
      p.joystick = SDL_JoystickOpen(index);
    }
    return p.joystick != nullptr;
  }
  if (device == Device::Pad && step == DeviceStep::Effects) {
    return pad >= 0 && pad < kMaxPads && pads_[pad].joystick && SDL_JoystickHasRumble(pads_[pad].joystick);
  }
  return true;
}

void SdlInput::Release(Device device, int pad) {
  if (device == Device::Pad && pad >= 0 && pad < kMaxPads) {
    Pad& p = pads_[pad];
    if (p.controller) {
      SDL_GameControllerClose(p.controller);
    } else if (p.joystick) {
      SDL_JoystickClose(p.joystick);
    }
    // The slot returns to its defaults, dropping its handles and rumble flags.
    p = Pad{};
  }
  if (device == Device::System) {
    if (watching_) SDL_DelEventWatch(&SdlInput::Watch, this);
    watching_ = false;
    if (systemUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    systemUp_ = false;
  }
}

// SDL device indices shift as devices come and go while instance ids stay fixed, so the current
// index is searched for on each call.
int SdlInput::DeviceIndex(int pad) {
  if (pad < 0 || pad >= kMaxPads || pads_[pad].id < 0) return -1;
  const int n = SDL_NumJoysticks();
  for (int index = 0; index < n; ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) == pads_[pad].id) return index;
  }
  return -1;
}

// Slots of pads never opened are freed when their pad is gone; every pad
// plugged in that holds no slot gets the first free one.
int SdlInput::EnumeratePads() {
  if (!systemUp_) return 0;
  for (int pad = 0; pad < kMaxPads; ++pad) {
    // An open pad keeps its slot even when unplugged, and PadAttached then reports it gone.
    if (!pads_[pad].joystick && DeviceIndex(pad) < 0) pads_[pad].id = -1;
  }
  const int n = SDL_NumJoysticks();
  for (int index = 0; index < n; ++index) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    bool known = false;
    for (const Pad& p : pads_) known |= p.id == id;
    for (int pad = 0; pad < kMaxPads && !known; ++pad) {
      if (pads_[pad].id >= 0) continue;
      pads_[pad].id = id;
      known = true;
    }
  }
  // The count is one past the highest occupied slot, not the number of pads: with slots 0 and 2
  // filled it is 3.
  int count = 0;
  for (int pad = 0; pad < kMaxPads; ++pad) {
    if (pads_[pad].id >= 0) count = pad + 1;
  }
  return count;
}

PadInfo SdlInput::PadDescription(int pad) {
  PadInfo info;
  const int index = DeviceIndex(pad);
  const char* name = index >= 0 ? SDL_JoystickNameForIndex(index) : nullptr;
  info.instanceName = name ? name : "Joystick";
  if (index >= 0) AddKnownMapping(index);
  const char* product = index >= 0 && SDL_IsGameController(index) ? SDL_GameControllerNameForIndex(index) : nullptr;
  info.productName = product ? product : info.instanceName;
  return info;
}

// SDL's event pump would bring the pads up to date at every pump: look for
// pads plugged in or out (a few system calls even with none there) and read
// the open ones. The service does it itself when the pads are asked about:
// at most once a millisecond while a pad is open, and while none is, four
// times a second, which is soon enough to pick up a pad plugged in.
void SdlInput::UpdatePads() {
  constexpr Uint64 kLookForPadsMs = 250;
  if (!systemUp_) return;
  bool open = false;
  for (const Pad& p : pads_) open = open || p.joystick;
  const Uint64 now = SDL_GetTicks64();
  // A zero timestamp means no update has run yet, so the first call always updates. With no pad
  // open, after an update at 1000 ms a call at 1200 returns early and one at 1250 updates.
  if (now - padsUpdatedMs_ < (open ? 1 : kLookForPadsMs) && padsUpdatedMs_ != 0) return;
  padsUpdatedMs_ = now;
  SDL_JoystickUpdate();
}

bool SdlInput::TakePadsChanged() {
  UpdatePads();
  // Exchange reports each plug-in change once.
  return padsChanged_.exchange(false);
}

bool SdlInput::PadAttached(int pad) {
  if (pad < 0 || pad >= kMaxPads) return false;
  // An unopened pad counts as attached while its id is still in SDL's device list.
  if (pads_[pad].joystick) return SDL_JoystickGetAttached(pads_[pad].joystick);
  return DeviceIndex(pad) >= 0;
}

namespace {

// 0x80 at each held key's code in one numbering (a code of 0: no such key).
void ReadHeldKeys(uint8_t state[256], uint8_t HostKey::*numbering) {
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  std::memset(state, 0, 256);
  for (int i = 0; i < kHostKeyCount; ++i) {
    const HostKey& k = kHostKeys[i];
    if (k.*numbering && k.scancode < count && keys[k.scancode]) state[k.*numbering] = 0x80;
  }
}

}  // namespace

bool SdlInput::ReadKeyboard(uint8_t state[256]) {
  ReadHeldKeys(state, &HostKey::keyCode);
  return true;
}

void SdlInput::ReadVirtualKeys(uint8_t state[256]) {
  ReadHeldKeys(state, &HostKey::virtualKey);
  // The side-neutral shift, control and menu keys.
  state[0x10] = state[0xA0] | state[0xA1];
  state[0x11] = state[0xA2] | state[0xA3];
  state[0x12] = state[0xA4] | state[0xA5];
}

bool SdlInput::ReadPad(int pad, PadState* state) {
  // Only an opened pad can be read. The state is reset first so fields this device lacks do not
  // keep old values.
  if (pad < 0 || pad >= kMaxPads || !pads_[pad].joystick) return false;
  UpdatePads();
  Pad& p = pads_[pad];
  if (!SDL_JoystickGetAttached(p.joystick)) return false;
  *state = PadState{};
  if (p.controller) {
    ReadController(p.controller, state);
  } else {
    ReadJoystick(p.joystick, state);
  }
  return true;
}

// Presses are a 256-bit set in four 64-bit words: code 0x41 is word 1, bit 1. Each table entry
// with this scancode is marked.
void SdlInput::NoteKeyPress(SDL_Scancode scancode) {
  for (int i = 0; i < kHostKeyCount; ++i) {
    if (kHostKeys[i].scancode != scancode) continue;
    const uint8_t code = kHostKeys[i].keyCode;
    keyPresses_[code / 64] |= uint64_t{1} << (code % 64);
  }
}

void SdlInput::TakeKeyPresses(uint8_t pressed[256]) {
  for (int word = 0; word < 4; ++word) {
    // Each word is cleared as it is read, so every press is handed out once.
    const uint64_t bits = keyPresses_[word].exchange(0);
    for (int bit = 0; bit < 64; ++bit) pressed[word * 64 + bit] = (bits >> bit) & 1 ? 0x80 : 0;
  }
}

bool SdlInput::ReadMouse(MouseState* state) {
  int x = 0, y = 0;
  const Uint32 held = SDL_GetMouseState(&x, &y);
  // Position and area change only while the pointer is over one of the program's windows;
  // otherwise the last ones are kept, while buttons are always current.
  if (SDL_Window* over = SDL_GetMouseFocus()) {
    mouse_.x = x;
    mouse_.y = y;
    SDL_GetWindowSize(over, &mouse_.areaWidth, &mouse_.areaHeight);
  }
  mouse_.buttons = MouseButtons(held);
  *state = mouse_;
  return true;
}

// Each press and wheel step is reported once.
MouseEvents SdlInput::TakeMouseEvents() { return {mousePresses_.exchange(0), wheelSteps_.exchange(0)}; }

bool SdlInput::KeyboardSignalled() { return keyboardSignal_.load(); }

void SdlInput::ResetKeyboardSignal() { keyboardSignal_ = false; }

bool SdlInput::PadSignalled(int pad) {
  return pad >= 0 && pad < kMaxPads && (padSignals_.load() & (1u << pad)) != 0;
}

void SdlInput::ResetPadSignal(int pad) {
  if (pad >= 0 && pad < kMaxPads) padSignals_ &= ~(1u << pad);
}

bool SdlInput::Acquire(Device, int) { return true; }

void SdlInput::Unacquire(Device, int) {}

bool SdlInput::HasEffect(int pad, PadEffect) {
  return pad >= 0 && pad < kMaxPads && pads_[pad].joystick && SDL_JoystickHasRumble(pads_[pad].joystick);
}

// Each motor runs at one fixed strength when its flag is on. An effect lasts up to 65535 ms; with
// both flags off, a zero-length rumble stops the motors.
void SdlInput::ApplyRumble(Pad& pad) {
  // The constant force drives the heavy motor, the periodic one the light one.
  const Uint16 low = pad.rumble[0] ? 0xC000 : 0;
  const Uint16 high = pad.rumble[1] ? 0xC000 : 0;
  SDL_JoystickRumble(pad.joystick, low, high, (low || high) ? 0xFFFF : 0);
}

void SdlInput::StartEffect(int pad, PadEffect effect) {
  if (!HasEffect(pad, effect)) return;
  // The constant effect uses flag 0; every other effect uses flag 1.
  pads_[pad].rumble[effect == PadEffect::Constant ? 0 : 1] = true;
  ApplyRumble(pads_[pad]);
}

void SdlInput::StopEffect(int pad, PadEffect effect) {
  if (!HasEffect(pad, effect)) return;
  pads_[pad].rumble[effect == PadEffect::Constant ? 0 : 1] = false;
  ApplyRumble(pads_[pad]);
}

}  // namespace platform
