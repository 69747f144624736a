#pragma once

#include <SDL.h>

#include <atomic>

#include "platform/input.h"

namespace platform {

// SDL's -32768..32767 to -1000..1000: the centre quarter (the dead zone of
// 2500 on a 10000 scale) reads 0, the rest is stretched so that the ends
// still reach the full range.
int32_t ScaleAxis(int value);

// Keyboard from SDL's key state and key events, the mouse from its state
// and events; joypads through the game-controller API
// where SDL knows the pad's layout, else as a raw joystick.
class SdlInput : public Input {
 public:
  // addKnownMapping gives SDL the game-controller layout of the pad at an SDL
  // device index where the host knows one that SDL lacks (the browser's
  // standard gamepads); null where SDL's own database serves (Linux).
  explicit SdlInput(void (*addKnownMapping)(int deviceIndex) = nullptr) : addKnownMapping_(addKnownMapping) {}
#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/input_operations.h"
#undef PLATFORM_OPERATION

 private:
  static constexpr int kMaxPads = 16;
  // A pad number is a slot: it holds a device (by SDL's instance id, which
  // never comes back) from enumeration until the pad is released.
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;  // -1: a free slot
    bool rumble[2] = {false, false};
  };
  static int SDLCALL Watch(void* self, SDL_Event* event);
  void NoteKeyPress(SDL_Scancode scancode);
  void ApplyRumble(Pad& pad);
  // SDL's present device index of a slot's pad, -1 when it is gone.
  int DeviceIndex(int pad);
  void UpdatePads();

  void AddKnownMapping(int deviceIndex);

  void (*addKnownMapping_)(int deviceIndex);
  bool systemUp_ = false;
  Uint64 padsUpdatedMs_ = 0;
  bool watching_ = false;
  Pad pads_[kMaxPads];
  std::atomic<bool> keyboardSignal_{false};
  std::atomic<uint32_t> padSignals_{0};
  std::atomic<bool> padsChanged_{false};
  // Events may come on another thread than the reads (the browser's).
  std::atomic<uint64_t> keyPresses_[4] = {};  // by key code
  std::atomic<uint32_t> mousePresses_{0};
  std::atomic<int> wheelSteps_{0};
  MouseState mouse_;  // the last place read: kept while the pointer is outside
};

}  // namespace platform
