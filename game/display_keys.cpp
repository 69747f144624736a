/*
 * Acts once per press of F11 or Alt+Enter by comparing with last frame's held state. Leaving
 * window setting 1 or 2 remembers it, and full screen (0) switches back to that window.
 */
#include "display_keys.h"

#include "config.h"
#include "gamelib/gamelib.h"
#include "state.h"

namespace {

bool Down(int key) { return IsKeyPressed(key) != 0; }

bool ToggleKeyDown() {
  const bool alt = Down(KeyLeftAlt) || Down(KeyRightAlt);
  return Down(KeyF11) || (alt && (Down(KeyEnter) || Down(KeyPadEnter)));
}

}  // namespace

void FullScreenKeyStep() {
  const int held = ToggleKeyDown();
  const bool pressed = held && !Game.ToggleKeyHeld;
  Game.ToggleKeyHeld = held;
  if (!pressed) return;
  if (Game.DisplaySetting == 1 || Game.DisplaySetting == 2) Game.LastWindowSetting = Game.DisplaySetting;
  ChangeDisplaySetting(Game.DisplaySetting == 0 ? Game.LastWindowSetting : 0);
}
