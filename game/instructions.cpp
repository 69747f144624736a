// The instruction picture before a run from the menu: it slides in as three
// strips, stays until a decide key or its time runs out, and slides out.
#include "gamelib/gamelib.h"
#include "scenes.h"
#include "state.h"

namespace {

constexpr int SkipBits = 0x0010 | 0x0020 | 0x0040 | 0x0080 | 0x0100 | 0x0200 | 0x2000;

void DrawStrips(int outerX, int middleX) {
  DrawImageRect(outerX, 0, 0, 0, 320, 32, Game.InstructionImage, 0, 0);
  DrawImageRect(middleX, 32, 0, 32, 320, 180, Game.InstructionImage, 0, 0);
  DrawImageRect(outerX, 212, 0, 212, 320, 32, Game.InstructionImage, 0, 0);
}

}  // namespace

void InstructionStep() {
  SetBlendMode(BlendNone, 0);
  SetBrightness(255, 255, 255);
  int m = --Game.MenuTimer;
  if (m > 520) {
    int moved = 4 * (600 - m);
    DrawStrips(moved - 320, 320 - moved);
  } else if (m > 40) {
    DrawImage(0, 0, Game.InstructionImage, 0);
    // Any decide key skips, held or combined with others.
    if (Game.Pad & SkipBits) Game.MenuTimer = 40;
  } else {
    DrawStrips(320 - 8 * m, 8 * m - 320);
  }
  // The run starts from what the title and the last run left.
  if (Game.MenuTimer == 0) Game.Scene = SceneRun;
}
