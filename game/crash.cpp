// A run that ended badly: the over-speed crash in one of two animation
// families, or the fall over the edge with a game-over line, then RETRY / END.
#include "draw.h"
#include "gamelib/gamelib.h"
#include "input.h"
#include "language_texts.h"
#include "numbers.h"
#include "random.h"
#include "scenes.h"
#include "state.h"

namespace {

constexpr float CrashSpeed = 30.0f;
constexpr int ChoiceFrame = 200;

int CarLeft() { return Trunc(Game.CarX); }
int CarTop() { return Trunc(Game.CarY); }

void MoveCar(double dx, double dy) {
  Game.CarX = static_cast<float>(Game.CarX + dx);
  Game.CarY = static_cast<float>(Game.CarY + dy);
}

void PlaceCar(float x, float y) {
  Game.CarX = x;
  Game.CarY = y;
}

// Blown apart: up, back across from the right, then off shrinking to a point.
void FamilyA(int t) {
  double speed = Game.Speed;
  if (t < 60) {
    ++Game.CrashDy;
    DrawSprite(CarLeft(), CarTop(), 384, 240, 128, 128);
    MoveCar(0.25 * speed, -Game.CrashDy);
  }
  if (t == 60) {
    PlayEffect(Game.CrashSound);
    PlaceCar(320.0f, 120.0f);
    StopSoundHandle(Game.MusicSound);
  }
  if (t >= 60 && t < 100) {
    DrawSprite(CarLeft(), CarTop(), 384, 240, 128, 128, 1);
    MoveCar(-0.4 * speed, -3.0);
  }
  if (t == 100) {
    PlayEffect(Game.CrashSound);
    PlaceCar(-128.0f, 60.0f);
  }
  if (t >= 100 && t <= 123) {
    double z = Game.Zoom;
    DrawImageRectScaled(Trunc(Game.CarX + z), Trunc(Game.CarY + z), Trunc(Game.CarX + 128 - z),
                        Trunc(Game.CarY + 128 - z), 384, 240, 128, 128, Game.SpriteSheet, 1);
    MoveCar(0.32 * speed, -3.8);
    Game.Zoom = static_cast<float>(Game.Zoom + 2.5);
  }
  if (t == 1) PlayEffect(Game.CrashSound);
  if (t == 124) PlayEffect(Game.DecideSound);
  if (t >= 124 && t <= 135) {
    int k = (t - 124) / 2 + 1;
    DrawSprite(160, 24, 16 * k, 304, 16, 16);
  }
}

// Spinning: up, back across from the right, then tumbling twice its size.
void FamilyB(int t) {
  double speed = Game.Speed;
  int frameX = 112 * (t % 4);
  if (t < 60) {
    ++Game.CrashDy;
    DrawSprite(CarLeft(), CarTop(), frameX, 480, 112, 112);
    MoveCar(0.25 * speed, -Game.CrashDy);
  }
  if (t == 1) PlayEffect(Game.CrashSound);
  if (t == 60) {
    PlayEffect(Game.CrashSound);
    PlaceCar(320.0f, 120.0f);
    StopSoundHandle(Game.MusicSound);
  }
  if (t >= 60 && t < 90) {
    DrawSprite(CarLeft(), CarTop(), frameX, 480, 112, 112, 1);
    MoveCar(-0.4 * speed, -3.0);
  }
  if (t == 90) {
    PlayEffect(Game.CrashSound);
    PlaceCar(-128.0f, 20.0f);
  }
  if (t >= 90) {
    double grow = 56.0 * Game.Zoom;
    DrawImageRectScaled(Trunc(Game.CarX - grow), Trunc(Game.CarY - grow),
                        Trunc(Game.CarX + 112 + grow), Trunc(Game.CarY + 112 + grow), frameX, 480,
                        112, 112, Game.SpriteSheet, 1);
    MoveCar(0.4 * speed, 2.0);
    Game.Zoom = static_cast<float>(Game.Zoom + 0.0005);
  }
}

void DrawFallSprite(int t) {
  if (t < 2) {
    DrawSprite(CarLeft(), CarTop(), 80, 128, 112, 128);
  } else if (t < 4) {
    DrawSprite(CarLeft(), CarTop() + 16, 192, 144, 112, 112);
  } else if (t < 6) {
    DrawSprite(CarLeft(), CarTop() + 16, 304, 144, 128, 112);
  } else {
    DrawSprite(CarLeft(), CarTop() + 16, 432, 144, 128, 96);
  }
}

// A short hop, then an accelerating drop, and a line to mourn it.
void Fall(int t) {
  DrawFallSprite(t);
  ++Game.FallFrames;
  ++Game.CrashDy;
  if (Game.FallFrames == 1) PlayEffect(Game.FallSound);
  MoveCar(0.5 * Game.Speed, Game.CrashDy);
  if (t == 99) PlayEffect(Game.BoomSound);
  if (t >= 100 && t < ChoiceFrame) {
    for (const PlacedText& line : GameOverLinesOf(CurrentLanguage(), Game.CrashKind % GameOverKinds).lines) {
      if (line.text) DrawString(line.x, line.y, line.text, White(), Game.Font10);
    }
  }
}

// A new run at once on a new road. Only RETRY brings the background's shift
// back; the brake gauge is refilled here as it is at the title.
void Retry() {
  ClearCrash();
  Game.BackShift = 0;
  PrepareNextRoad();
  Game.ResultTimer = 0;
  Game.Score = 0;
  Game.Scene = SceneRun;
}

void End() {
  ClearCrash();
  Game.Cursor = 0;
  Game.Scene = SceneRanking;
}

void Choose() {
  unsigned int grey = MakeColor(155, 155, 155);
  DrawString(133, 133, "RETRY", grey, Game.Font20);
  DrawString(133, 153, "END", grey, Game.Font20);
  DrawString(132, 132, "RETRY", White(), Game.Font20);
  DrawString(132, 152, "END", White(), Game.Font20);
  bool fresh = FreshPress();
  if (fresh && Game.Pad == PadUp) {
    --Game.Cursor;
    PlayEffect(Game.StepSound);
  } else if (fresh && Game.Pad == PadDown) {
    ++Game.Cursor;
    PlayEffect(Game.StepSound);
  }
  if (Game.Cursor < 0) Game.Cursor = 1;
  if (Game.Cursor > 1) Game.Cursor = 0;
  bool decided = fresh && DecideButtons();
  if (Game.Cursor == 0) {
    DrawSprite(110, 136, 192, 288, 16, 16);
    if (decided) Retry();
  } else {
    DrawSprite(110, 156, 192, 288, 16, 16);
    if (decided) End();
  }
}

}  // namespace

void CrashStep() {
  if (Game.SceneTimer == 0) {
    Game.CrashDy -= 4;
    Game.CrashKind = GameRand() % 6;
  }
  int t = ++Game.SceneTimer;
  if (Game.Speed > CrashSpeed) {
    if (Game.CrashKind <= 2) {
      FamilyA(t);
    } else {
      FamilyB(t);
    }
  } else {
    Fall(t);
  }
  if (t >= ChoiceFrame) Choose();
}
