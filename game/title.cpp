// The title with its fading-in picture and sliding logo, the menu, and the
// fade-out both of them hand over through.
#include "draw.h"
#include "gamelib/gamelib.h"
#include "input.h"
#include "menu_cursor.h"
#include "random.h"
#include "scenes.h"
#include "state.h"

namespace {

constexpr int LogoRestY = 150;
constexpr int IdleFrames = 720;  // an untouched title fades to the ranking after this
// The fade runs FadeTimer from 1 to 49, then hands over on the frame it reaches 50.
constexpr int FadeFrames = 50;

void DrawLogoFadingIn(int m) {
  // The logo waits 256 frames, then fades in with alpha m - 255 while sliding down from y 2 at
  // frame 257 to rest at 150 from frame 405.
  if (m <= 256) return;
  if (m < 510) {
    SetBlendMode(BlendAlpha, m - 255);
    const int y = m % 255;
    DrawImage(0, y >= LogoRestY ? LogoRestY : y, Game.LogoImage, 1);
  } else {
    DrawImage(0, LogoRestY, Game.LogoImage, 1);
  }
  SetBlendMode(BlendNone, 0);
}

// The new-game preparation: the only one a first run gets.
void PrepareNewGame() {
  PrepareNextRoad();
  Game.Cursor = 0;
  Game.Scene = SceneMenu;
}

}  // namespace

void TitleFade() {
  const int f = Game.FadeTimer;
  // Music and picture fall 3 per frame, the logo 10, so the logo is gone by frame 25: at f 49 the
  // volume is 108.
  SetSoundVolume(255 - 3 * f, Game.TitleMusic);
  SetBlendMode(BlendAlpha, 250 - 3 * f);
  DrawImage(0, 0, Game.TitleImage, 0);
  if (f < 25) {
    SetBlendMode(BlendAlpha, 250 - 10 * f);
    DrawImage(0, LogoRestY, Game.LogoImage, 1);
  }
  SetBlendMode(BlendNone, 0);
  if (++Game.FadeTimer < FadeFrames) return;
  Game.FadeTimer = 0;
  StopSoundHandle(Game.TitleMusic);
  // Where the fade leads: menu START to instructions, OPTION to options with the cursor reset, an
  // idle title to the ranking.
  if (Game.Cursor == 0 && Game.Scene == SceneMenu) Game.Scene = SceneInstructions;
  if (Game.Cursor == 1 && Game.Scene == SceneMenu) {
    Game.Scene = SceneOptions;
    Game.Cursor = 0;
  }
  if (Game.Scene == SceneTitle) Game.Scene = SceneRanking;
}

void TitleStep() {
  if (Game.FadeTimer != 0) {
    TitleFade();
    return;
  }
  const int m = Game.MenuTimer;
  // A MenuTimer of 0 marks the title's first frame, where the music starts.
  if (m == 0) PlayLoop(Game.TitleMusic);
  const int level = m < 255 ? m : 255;
  SetBrightness(level, level, level);
  DrawImage(0, 0, Game.TitleImage, 0);
  DrawLogoFadingIn(m);
  if (FreshPress() && DecideButtons()) PrepareNewGame();
  // After 720 frames on the title the fade starts; MenuTimer back at 0 restarts the music on the
  // next title.
  if (++Game.MenuTimer == IdleFrames) {
    Game.MenuTimer = 0;
    Game.FadeTimer = 1;
  }
}

void MenuStep() {
  if (Game.FadeTimer != 0) {
    TitleFade();
    return;
  }
  SetBlendMode(BlendNone, 0);
  SetBrightness(255, 255, 255);
  DrawImage(0, 0, Game.TitleImage, 0);
  DrawImage(0, LogoRestY, Game.LogoImage, 1);
  DrawString(32, 32, "START", White(), Game.Font20);
  DrawString(32, 52, "OPTION", White(), Game.Font20);
  DrawString(32, 72, "EXIT", White(), Game.Font20);
  // Wraps the cursor MoveMenuCursor moved last frame, before it is drawn.
  if (Game.Cursor < 0) Game.Cursor = 2;
  if (Game.Cursor > 2) Game.Cursor = 0;
  DrawMenuCursor(10, 36 + 20 * Game.Cursor);
  if (!FreshPress()) return;
  MoveMenuCursor();
  if (!DecideButtons()) return;
  switch (Game.Cursor) {
    case 0:
      PlayEffect(Game.DecideSound);
      Game.FadeTimer = 1;
      Game.MenuTimer = 600;
      break;
    case 1:
      PlayEffect(Game.DecideSound);
      Game.FadeTimer = 1;
      break;
    case 2:
      PlayEffect(Game.DecideSound);
      LibEnd();
      break;
  }
}
