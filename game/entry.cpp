/*
 * Sets the window options and display setting before LibInit, then loads the ranking, images and
 * sounds and seeds the random numbers from the clock. Frames run until LoopContinues turns false,
 * and then the library is shut down. If LibInit fails, it returns -1 before anything is loaded.
 */
#include "entry.h"

#include <ctime>

#include "assets.h"
#include "config.h"
#include "gamelib/gamelib.h"
#include "loop.h"
#include "random.h"
#include "scenes.h"
#include "settings.h"
#include "state.h"

namespace {

constexpr int IconResource = 101;

void SetLibraryOptions(int displaySetting) {
  SetAppLogEnabled(0);
  SetMainWindowTitle("Zumbat");
  SetWindowIconId(IconResource);
  LoadDisplaySetting();
  if (displaySetting >= 0) Game.DisplaySetting = displaySetting;
  // LibInit switches the wait back on; every present then waits for the blank.
  SetVSyncWait(0);
  ApplyDisplaySetting();
}

void PrepareGame() {
  SetArchiveEnabled(1);
  SetArchiveExtension("data");
  Game.Scene = SceneTitle;
  Game.CarX = 8.0f;
  Game.CarY = 108.0f;
  Game.BackShift = 0;
  LoadRanking();
  LoadGameAssets();
  LoadGameSounds();
  SeedGameRand(static_cast<unsigned int>(std::time(nullptr)));
  SetDrawTarget(DRAW_TARGET_BACK);
}

}  // namespace

int GameMain(int displaySetting, Language language) {
  UseLanguage(language);
  SetLibraryOptions(displaySetting);
  if (LibInit() == -1) return -1;
  PrepareGame();
  while (LoopContinues()) RunFrame();
  LibEnd();
  return 0;
}
