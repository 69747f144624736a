// The character in a run: the start sequence, taps turned into boosts, the
// brake, the speed decay, the running animation with footsteps and smoke.
#include "draw.h"
#include "gamelib/gamelib.h"
#include "input.h"
#include "numbers.h"
#include "scenes.h"
#include "state.h"

namespace {

constexpr int F1Key = 0x3B;
constexpr int BoostClosed = 50;
constexpr int BoostWindowFrames = 25;

// Character sprites are placed relative to the car's top-left corner.
void DrawCharacter(int dx, int dy, int srcX, int srcY, int width, int height) {
  DrawSprite(Trunc(Game.CarX + dx), Trunc(Game.CarY + dy), srcX, srcY, width, height);
}

// Frame of the overlay drawn over the start sequence, or -1 for none.
int StartOverlayFrame(int t) {
  struct Span {
    int first, last, frame;
  };
  constexpr Span spans[] = {{1, 40, 0},    {41, 50, 1},   {51, 60, 2},   {61, 70, 3},
                            {101, 110, 4}, {111, 120, 5}, {121, 130, 6}, {131, 190, 7}};
  for (const Span& span : spans) {
    if (t >= span.first && t <= span.last) return span.frame;
  }
  return -1;
}

void DrawStartSequence(int t) {
  DrawCharacter(-16, 0, 80, 0, 112, 128);
  int overlay = StartOverlayFrame(t);
  if (overlay >= 0) DrawCharacter(16, 0, 48 * overlay, 320, 48, 32);
}

}  // namespace

// The standing figure, shared with the results screen: restless near the edge.
void DrawWaitingCharacter(int t) {
  if (Game.Score < 20) {
    if ((t / 2) % 2 == 0) {
      DrawCharacter(-20, 16, 448, 400, 128, 112);
    } else {
      DrawCharacter(-20, 16, 448, 512, 128, 112);
    }
    return;
  }
  switch ((t / 8) % 4) {
    case 0: DrawCharacter(0, 0, 0, 0, 80, 128); break;
    case 2: DrawCharacter(0, 0, 368, 624, 80, 128); break;
    default: DrawCharacter(0, 0, 288, 624, 80, 128); break;
  }
}

namespace {

void AdvanceStride() {
  float speed = Game.Speed;
  int every = 0;
  if (speed > 16.0f) {
    every = 1;
  } else if (speed > 12.0f) {
    every = 2;
  } else if (speed > 8.0f) {
    every = 4;
  } else if (speed > 4.0f) {
    every = 6;
  } else if (speed > 0.0f) {
    every = 8;
  }
  if (every == 1) {
    ++Game.StrideFrame;
  } else if (every > 1) {
    ++Game.StrideCounter;
    if (Game.StrideCounter % every == 0) ++Game.StrideFrame;
  }
}

void Brake() {
  if (IsSoundPlaying(Game.BrakeSound) == 0) PlayEffect(Game.BrakeSound);
  DrawCharacter(0, 0, 512, 240, 112, 128);
  Game.BrakeUsed = 1;
  Game.BoostState = BoostClosed;
  Game.Speed = static_cast<float>(Game.Speed - 0.2);
  Game.BrakeGauge -= 1;
}

// A step sounds on entering stride frames 0 and 2.
void Run() {
  StopSoundHandle(Game.BrakeSound);
  int frame = Game.StrideFrame % 4;
  DrawCharacter(-16, 0, 192 + 112 * frame, 0, 112, 128);
  if (frame == 0 || frame == 2) {
    ++Game.StepSoundState;
  } else {
    Game.StepSoundState = 0;
  }
  if (Game.StepSoundState == 1) PlayEffect(Game.StepSound);
}

void Smoke() {
  DrawImageRect(Game.SmokeX, Game.SmokeY, 112 * Game.SmokeFrame, 0, 112, 32, Game.SmokeImage, 1, 0);
  ++Game.SmokeFrame;
  Game.SmokeX = Trunc(Game.SmokeX - static_cast<double>(Game.Speed));
  if (Game.SmokeFrame == 6) {
    Game.SmokeFrame = 0;
    Game.SmokeX = Trunc(Game.CarX - 64.0);
    Game.SmokeY = Trunc(Game.CarY + 88.0);
  }
}

void Boost() {
  Game.Speed += 2.0f;
  Game.TapCount = 0;
  Game.BoostWindow = 0;
  Game.BoostState = 1;
}

// The first boost takes four taps, each later one three, all within the window;
// the tap that completes the first boost also opens the next group.
void CountTaps() {
  if (Game.BoostState >= BoostClosed) return;
  bool counted = Game.Pad != Game.PadPrevious && DecideButtons() && Game.BrakeUsed == 0;
  if (Game.BoostState == 0) {
    if (counted) ++Game.TapCount;
    if (Game.BoostWindow <= BoostWindowFrames && Game.TapCount == 4) Boost();
  }
  if (Game.BoostState > 0) {
    ++Game.BoostState;
    if (counted) ++Game.TapCount;
    if (Game.BoostWindow <= BoostWindowFrames && Game.TapCount >= 3) Boost();
  }
}

void Drive(int t) {
  if (Game.Speed == 0.0f) DrawWaitingCharacter(t);
  AdvanceStride();
  if (Game.Speed > 0.0f) {
    if (Game.Pad & PadLeft) {
      Brake();
    } else {
      Run();
    }
  }
  if (Game.Speed > 2.0f) Smoke();
  // A debugging key kept from development: the road ends here and now.
  if (IsKeyPressed(F1Key) != 0) {
    Game.SegmentCount = 0;
    PlayEffect(Game.BoomSound);
  }
  CountTaps();
  if (Game.BoostState == BoostClosed && Game.Speed <= 0.0f) {
    Game.Scene = SceneResult;
    Game.BoostState = 0;
  }
  if (Game.BoostWindow == BoostWindowFrames) Game.BoostWindow = 0;
  if (Game.Speed > 0.0f && Game.BoostWindow == 0) Game.Speed = static_cast<float>(Game.Speed - 0.8);
  if (!(Game.Speed > 0.0f)) Game.Speed = 0.0f;
  Game.CarX += Game.Speed;
  ++Game.BoostWindow;
}

}  // namespace

void CarStep() {
  int t = Game.RunTimer;
  if (t == 0) Game.StartScore = static_cast<float>(Game.Score);
  if (t <= 190) {
    DrawStartSequence(t);
  } else if (t <= 200) {
    DrawCharacter(0, 0, 0, 128, 80, 128);
  } else {
    Drive(t);
  }
  ++Game.RunTimer;
}
