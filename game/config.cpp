#include "config.h"

#include "gamelib/gamelib.h"
#include "state.h"

void ApplyDisplaySetting() {
  switch (Game.DisplaySetting) {
    case 0:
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
