// The ranking screen: the TOP 5 between two large dancing figures, the title's
// attract screen and the place where a new entry's initials are typed.
#include "draw.h"
#include "gamelib/gamelib.h"
#include "input.h"
#include "ranking.h"
#include "scenes.h"
#include "state.h"

namespace {

constexpr int SkipFrame = 850;    // a decide press jumps here, where the figures zoom out
constexpr int LeaveFrame = 900;   // the screen ends after this frame unless a name is typed
constexpr int RunnerFrame = 1000; // from here the running figure crosses the screen

// Figure brightness by frame: fade in, steady, fade out from the skip frame,
// and the running figure's fade in. The library clamps the values to 0..255.
int FigureBrightness(int s) {
  int level = 100;
  if (s < 49) level = 2 * s;
  if (s > SkipFrame && s <= RunnerFrame) level = LeaveFrame - s;
  if (s >= RunnerFrame && s < 1050) level = 2 * s - 2000;
  return level;
}

void DrawDancingPair(int s) {
  const float z = Game.Zoom;
  const int sourceX = (s % 4 < 2) ? 0 : 80;
  DrawImageRectScaled(static_cast<int>(32 - 40 * z), static_cast<int>(48 - 64 * z),
                      static_cast<int>(112 + 40 * z), static_cast<int>(176 + 64 * z), sourceX, 352,
                      80, 128, Game.SpriteSheet, 1);
  // Giving the right edge first mirrors the picture.
  DrawImageRectScaled(static_cast<int>(288 + 40 * z), static_cast<int>(48 - 64 * z),
                      static_cast<int>(208 - 40 * z), static_cast<int>(176 + 64 * z), sourceX, 352,
                      80, 128, Game.SpriteSheet, 1);
}

void DrawRunner(int s) {
  const int sourceX = 192 + 112 * ((s / 2) % 4);
  const int step = 3 * (s % 160);
  if (s % 320 < 160) {
    DrawImageRectScaled(step - 160, 8, step + 36, 232, sourceX, 0, 112, 128, Game.SpriteSheet, 1);
  } else {
    DrawImageRectScaled(480 - step, 8, 284 - step, 232, sourceX, 0, 112, 128, Game.SpriteSheet, 1);
  }
}

void DrawTable(int s) {
  DrawString(120, 40, "TOP 5 ZUMBAT", White(), Game.Font10);
  for (int row = 1; row <= RankRows; ++row) {
    const int y = 40 + 20 * row;
    DrawNumber(108, y, row, White(), Game.Font10);
    DrawNumber(124, y, Game.RankScore[row - 1], White(), Game.Font10);
    // The blinking mark stands in for the whole row's initials.
    if (Game.EntryRow == row && s % 24 < 12) {
      DrawString(184 + 6 * Game.EntryPos, y, "_", White(), Game.Font10);
      continue;
    }
    for (int letter = 0; letter < RankNameLength; ++letter) {
      DrawLetter(184 + 6 * letter, y, Game.RankName[row - 1][letter], White(), Game.Font10);
    }
  }
}

// One key per fresh press: up and down change the letter (wrapping within
// A-Z), decide or right confirms it, left goes back one letter.
void TypeInitials() {
  if (Game.EntryRow == 0 || !FreshPress()) return;
  char& letter = Game.RankName[Game.EntryRow - 1][Game.EntryPos];
  if (Game.Pad == PadDown) {
    ++letter;
    PlayEffect(Game.StepSound);
  } else if (Game.Pad == PadUp) {
    --letter;
    PlayEffect(Game.StepSound);
  }
  if (letter == 'A' - 1) letter = 'Z';
  if (letter == 'Z' + 1) letter = 'A';
  if (DecideButtons() || Game.Pad == PadRight) {
    ++Game.EntryPos;
    PlayEffect(Game.DecideSound);
  } else if (Game.Pad == PadLeft && Game.EntryPos > 0) {
    --Game.EntryPos;
    PlayEffect(Game.StepSound);
  }
  if (Game.EntryPos == RankNameLength) {
    Game.EntryRow = 0;
    Game.EntryPos = 0;
    Game.SceneTimer = LeaveFrame;
    SaveRanking();
  }
}

}  // namespace

void RankingStep() {
  int& s = Game.SceneTimer;
  if (s > 100 && s < 840 && Game.EntryRow == 0 && DecideButtons()) {
    Game.EntryPos = 0;
    Game.EntryRow = 0;
    s = SkipFrame;
  }
  ++s;
  if (s > SkipFrame) Game.Zoom = static_cast<float>(Game.Zoom + (s - 800) * 0.001);

  const int figure = FigureBrightness(s);
  SetBrightness(figure, figure, figure);
  if (s < RunnerFrame) DrawDancingPair(s);
  if (s > RunnerFrame) DrawRunner(s);
  SetBrightness(255, 255, 255);

  DrawTable(s);
  TypeInitials();

  if (s > LeaveFrame && Game.EntryRow == 0) {
    s = 0;
    Game.Zoom = 1.0f;
    Game.Scene = SceneTitle;
  }
}
