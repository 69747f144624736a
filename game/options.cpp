// The option screen: display mode, ranking reset, back to the title.
#include "config.h"
#include "draw.h"
#include "gamelib/gamelib.h"
#include "input.h"
#include "language_texts.h"
#include "menu_cursor.h"
#include "ranking.h"
#include "scenes.h"
#include "state.h"

namespace {

// There are as many items as help lines, so every cursor position has its own help line.
constexpr int ItemCount = HelpLineCount;
constexpr int ScoreResetItem = 3;
constexpr int ExitItem = 4;

struct DisplayItem {
  int y;
  const char* label;
};
// The index equals the display setting (0 to 2), so setting n is drawn at DisplayItems[n].y.
constexpr DisplayItem DisplayItems[] = {
    {52, "FULL SCREEN"}, {72, "WINDOW 320x240"}, {92, "WINDOW 640x480"}};

// Each cursor sits 4 pixels below its item's text: for example 52 becomes 56, and 172 becomes 176.
constexpr int CursorY[ItemCount] = {56, 76, 96, 136, 176};

void DrawItem(int x, int y, const char* label, unsigned int colour) {
  DrawString(x, y, label, colour, Game.Font20);
}

void DrawScreen() {
  const unsigned int white = White();
  DrawItem(16, 32, "OPTION MODE", white);
  // The current setting is skipped here and drawn greyed at the end.
  for (int setting = 0; setting < 3; ++setting) {
    if (setting != Game.DisplaySetting) {
      DrawItem(32, DisplayItems[setting].y, DisplayItems[setting].label, white);
    }
  }
  DrawItem(32, 132, "SCORE RESET", white);
  DrawItem(32, 172, "EXIT", white);
  // The cursor wraps here, before it indexes CursorY and the help lines. For example, up from item
  // 0 gives -1, which becomes item 4 (EXIT).
  if (Game.Cursor < 0) Game.Cursor = ItemCount - 1;
  if (Game.Cursor > ItemCount - 1) Game.Cursor = 0;
  DrawMenuCursor(10, CursorY[Game.Cursor]);
  const PlacedText& help = HelpLineOf(CurrentLanguage(), Game.Cursor);
  DrawString(help.x, help.y, help.text, white, Game.Font10);
  // The setting in force is greyed out: choosing it again does nothing.
  if (Game.DisplaySetting >= 0 && Game.DisplaySetting < 3) {
    const DisplayItem& current = DisplayItems[Game.DisplaySetting];
    DrawItem(32, current.y, current.label, MakeColor(50, 50, 50));
  }
}

// Choosing the setting already in force does nothing and plays no sound.
void SwitchDisplay(int setting) {
  if (Game.DisplaySetting == setting) return;
  PlayEffect(Game.DecideSound);
  ChangeDisplaySetting(setting);
}

// Items 0 to 2 pass the cursor as the display setting. Item 3 resets the table and writes it to
// score.dat. Item 4 returns to the title with the cursor and menu timer reset.
void Choose() {
  if (Game.Cursor >= 0 && Game.Cursor < ScoreResetItem) {
    SwitchDisplay(Game.Cursor);
  } else if (Game.Cursor == ScoreResetItem) {
    PlayEffect(Game.DecideSound);
    ResetRanking();
    SaveRanking();
  } else if (Game.Cursor == ExitItem) {
    PlayEffect(Game.DecideSound);
    Game.Scene = SceneTitle;
    Game.Cursor = 0;
    Game.MenuTimer = 0;
  }
}

}  // namespace

void OptionsStep() {
  DrawScreen();
  // Only a press that follows a frame with no input moves or chooses, so a held key acts once.
  if (!FreshPress()) return;
  MoveMenuCursor();
  if (DecideButtons()) Choose();
}
