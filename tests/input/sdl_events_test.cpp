// The SDL input service's own accounts of key and mouse events: presses seen
// however short, the keyboard's repeats not counted, the wheel's steps.
#include <gtest/gtest.h>

#include "sdl/sdl_input.h"

namespace {

// Puts the event on SDL's own queue; ASSERT_EQ returns from this helper only, so a refused push
// fails the test without stopping the caller.
void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// The state follows the type, pressed for a key-down and released otherwise; a nonzero repeat
// marks the keyboard's own repeat of a key already held.
SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = scancode;
  e.key.repeat = repeat;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event Button(Uint8 button) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = button;
  e.button.state = SDL_PRESSED;
  return e;
}

SDL_Event Wheel(Sint32 y, Uint32 direction) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = direction;
  return e;
}

}  // namespace

TEST(SdlInputEvents, TapsRepeatsButtonsAndTheWheel) {
  platform::SdlInput sdl;
  ASSERT_TRUE(sdl.Setup(platform::Device::System, platform::DeviceStep::CreateObject, 0));
  // The event queue starts after Setup, and every event below is queued before the first take.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_Z));
  Push(Key(SDL_KEYUP, SDL_SCANCODE_Z));
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_X, 1));  // a repeat of a key held before
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER));
  Push(Button(SDL_BUTTON_RIGHT));
  Push(Button(SDL_BUTTON_X2));
  Push(Wheel(2, SDL_MOUSEWHEEL_NORMAL));
  Push(Wheel(3, SDL_MOUSEWHEEL_FLIPPED));
  uint8_t presses[256];
  sdl.TakeKeyPresses(presses);
  for (int code = 0; code < 256; ++code) {
    // Z, pressed and released before the take, still counts, and the repeated X does not: exactly
    // two codes must hold 0x80 and every other code 0.
    const bool expected = code == 0x2C || code == 0x9C;
    EXPECT_EQ(presses[code], expected ? 0x80 : 0) << "key code 0x" << std::hex << code;
  }
  // A second take finds the earlier press gone, so each take clears what it reports.
  sdl.TakeKeyPresses(presses);
  EXPECT_EQ(presses[0x2C], 0) << "taken once";
  const platform::MouseEvents events = sdl.TakeMouseEvents();
  EXPECT_EQ(events.presses, platform::kMouseRight | platform::kMouseX2);
  // The flipped wheel's 3 counts against the normal wheel's 2, so 2 − 3 gives −1; the next take
  // then reads 0.
  EXPECT_EQ(events.wheel, -1);
  EXPECT_EQ(sdl.TakeMouseEvents().wheel, 0);
  // Emptying the queue and stopping the events subsystem keeps leftover events from reaching later
  // tests.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  sdl.Release(platform::Device::System, 0);
}
