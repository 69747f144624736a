// The READY and GO captions, the run's music and the opening curtain.
#include "draw.h"
#include "game_text.h"
#include "gamelib/gamelib.h"
#include "scenes.h"
#include "state.h"

namespace {

void DrawCaption(int x, int y, const char* text) {
  DrawString(x + 1, y + 1, text, MakeColor(55, 55, 55), Game.Font40);
  DrawString(x, y, text, White(), Game.Font40);
}

}  // namespace

void ReadyGoStep() {
  int t = Game.RunTimer;
  if (t < 100) DrawCaption(120, 90, game_text::ja::kReady);
  if (t > 150 && t < 250) DrawCaption(160, 90, game_text::ja::kGo);
  if (t == 200) PlayLoop(Game.MusicSound);
  if (t <= 20) {
    FillBlack(0, 0, 320, 120 - 6 * t);
    FillBlack(0, 120 + 6 * t, 320, 240);
  }
}
