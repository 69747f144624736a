/*
 * Reads and writes the display setting as four little-endian bytes in the settings file.
 */
#include "settings.h"

#include <cstdint>

#include "saved_file.h"
#include "state.h"

void LoadDisplaySetting() {
  uint8_t bytes[4];
  // Prefilled with the current value, so bytes a short file lacks keep it.
  StoreLittleEndian32(bytes, Game.DisplaySetting);
  if (ReadFileInto(SettingsFileName, bytes, sizeof bytes) < 0) {
    Game.DisplaySetting = 1;
    return;
  }
  Game.DisplaySetting = LoadLittleEndian32(bytes);
}

bool SaveDisplaySetting() {
  uint8_t bytes[4];
  StoreLittleEndian32(bytes, Game.DisplaySetting);
  return ReplaceFileContents(SettingsFileName, bytes, sizeof bytes);
}
