/*
 * ApplyDisplaySetting passes the stored setting to the library before it starts;
 * ChangeDisplaySetting switches a running game and saves the new value.
 */
#include "config.h"

#include "assets.h"
#include "gamelib/gamelib.h"
#include "settings.h"
#include "state.h"

void ApplyDisplaySetting() {
  switch (Game.DisplaySetting) {
    case 0:
      // All three settings use 320 x 240 at 16 bits; only window mode and scale differ.
      SetScreenMode(320, 240, 16, 60);
      ChangeWindowMode(0);
      break;
    case 1:
      SetScreenMode(320, 240, 16, 60);
      ChangeWindowMode(1);
      break;
    case 2:
      SetScreenMode(320, 240, 16, 60);
      ChangeWindowMode(1);
      SetWindowScale(2.0);
      break;
    default:
      break;
  }
}

void ChangeDisplaySetting(int setting) {
  if (setting == 0) {
    ChangeWindowMode(0);
  } else {
    // Setting 1 sets the scale back to 1.0, undoing an earlier 2.0.
    SetWindowScale(setting == 2 ? 2.0 : 1.0);
    ChangeWindowMode(1);
  }
  Game.DisplaySetting = setting;
  LoadGameAssets();
  SetDrawTarget(DRAW_TARGET_BACK);
  SaveDisplaySetting();
}
