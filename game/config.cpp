#include "config.h"

#include <cstdint>
#include <cstdio>

#include "gamelib/gamelib.h"
#include "state.h"

void ReadDisplaySetting() {
  std::FILE* file = std::fopen("config.ini", "rb");
  if (file == nullptr) {
    Game.DisplaySetting = 1;
    return;
  }
  uint32_t value = static_cast<uint32_t>(Game.DisplaySetting);
  unsigned char bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  size_t got = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  (void)got;  // bytes not read keep their previous value
  value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
  Game.DisplaySetting = static_cast<int32_t>(value);
}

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
