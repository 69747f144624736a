// The world of a run and its read-outs: sky, background layers, road, the
// over-speed and edge tests, the score box, the speedometer, the shadow, the
// distance meter and the brake gauge.
#include "draw.h"
#include "gamelib/gamelib.h"
#include "numbers.h"
#include "scenes.h"
#include "state.h"

namespace {

// Any speed above 30 pixels per frame crashes the run in EndRunIfOver.
constexpr float CrashSpeed = 30.0f;
constexpr int SegmentWidth = 640;
constexpr int RoadY = 112;

void DrawSky() {
  // Twelve 20-pixel bands fill 240 lines, lightening downwards: band 0 is (0, 174, 231), band 11
  // (176, 218, 253).
  for (int i = 0; i < 12; ++i) {
    DrawRectangle(0, 20 * i, 320, 20 * i + 20, MakeColor(16 * i, 174 + 4 * i, 231 + 2 * i), 1);
  }
}

// Copies one picture width either side fill the gap a shifted 320-wide picture leaves.
void DrawLayer(int image, int ownOffset) {
  int x = Game.BackShift + ownOffset;
  DrawImage(x, 0, image, 1);
  DrawImage(x + 320, 0, image, 1);
  DrawImage(x - 320, 0, image, 1);
}

void WrapLayer(int& offset) {
  if (offset < -320) offset += 320;
}

// The layers creep left on their own, the farthest slowest.
void DriftLayers() {
  ++Game.LayerTick;
  if (Game.LayerTick % 16 == 0) --Game.Layer1X;
  if (Game.LayerTick % 8 == 0) --Game.Layer2X;
  if (Game.LayerTick % 4 == 0) --Game.Layer3X;
  WrapLayer(Game.Layer1X);
  WrapLayer(Game.Layer2X);
  WrapLayer(Game.Layer3X);
  // DrawLayer adds BackShift to every layer, so wrapping it by 320 moves all three by a whole
  // picture.
  if (Game.BackShift < -160) Game.BackShift += 320;
}

// Once the car has reached its cruising place the world moves instead of it.
void ScrollWorld() {
  // Only with the car at or past x 80 and the scene timer at 0; the car is pulled back by the
  // scroll.
  if (!(Game.CarX >= 80.0f && Game.SceneTimer == 0)) return;
  double speed = Game.Speed;
  Game.Scroll += Game.Speed;
  Game.CarX -= Game.Speed;
  // Nearer layers move faster: a quarter, eighth, sixteenth and thirty-second of the speed.
  Game.BackShift = Trunc(Game.BackShift - 0.25 * speed);
  Game.Layer3X = Trunc(Game.Layer3X - 0.125 * speed);
  Game.Layer2X = Trunc(Game.Layer2X - 0.0625 * speed);
  Game.Layer1X = Trunc(Game.Layer1X - 0.03125 * speed);
}

void DrawRoad() {
  // Rebuilt from zero each frame, RoadEnd ends at SegmentCount times 640: 10 segments and 6000
  // scrolled put the edge at x 400.
  Game.RoadEnd = 0;
  for (int i = 0; i < Game.SegmentCount; ++i) {
    DrawImage(Trunc(Game.RoadEnd - static_cast<double>(Game.Scroll)), RoadY, Game.RoadImage, 1);
    DrawImage(Trunc(Game.RoadEnd + 320 - static_cast<double>(Game.Scroll)), RoadY, Game.RoadImage,
              1);
    Game.RoadEnd += SegmentWidth;
  }
  Game.EdgeX = Trunc(Game.RoadEnd - static_cast<double>(Game.Scroll));
}

void EndRunIfOver() {
  // Separate tests: only the edge one also stops the music, and both may fire in one frame.
  if (Game.Speed > CrashSpeed) {
    StopSoundHandle(Game.BrakeSound);
    Game.Scene = SceneCrash;
    Game.BoostState = 0;
    Game.Crashed = 1;
  }
  if (Game.CarX + 30.0 > Game.EdgeX) {
    StopSoundHandle(Game.BrakeSound);
    Game.Scene = SceneCrash;
    Game.BoostState = 0;
    StopSoundHandle(Game.MusicSound);
    Game.Crashed = 1;
  }
}

// Right-aligns the figure, 10 pixels per digit short of four: 345 gives 20, anything outside 0 to
// 9999 gives 0.
int ScoreShiftFor(int score) {
  if (score >= 1000 && score <= 9999) return 10;
  if (score >= 100 && score <= 999) return 20;
  if (score >= 10 && score <= 99) return 30;
  if (score >= 0 && score <= 9) return 40;
  return 0;
}

void DrawScore() {
  for (int i = 0; i < 6; ++i) DrawImageRect(7 + 10 * i, 2, 88, 16, 12, 18, Game.MeterImage, 1, 0);
  for (int i = 0; i < 6; ++i) DrawImageRect(8 + 10 * i, 3, 88, 0, 12, 16, Game.MeterImage, 1, 0);
  // Distance left to the road's end: CarX 80 and EdgeX 400 give 292; falling or overshooting reads
  // 0.
  int score = Trunc(Game.CarX + Game.EdgeX - 188.0);
  if (Game.FallFrames > 0) score = 0;
  if (score < 0) score = 0;
  Game.Score = score;
  Game.ScoreShift = ScoreShiftFor(score);
  DrawNumber(Game.ScoreShift + 8, 2, score, White(), Game.Font20);
  DrawString(58, 8, "cp", White(), Game.Font10);
}

void DrawSpeedometer() {
  DrawImageRect(240, 0, 0, 0, 80, 70, Game.MeterImage, 1, 0);
  int shift = Game.Speed < 10.0f ? 7 : Game.Speed < 100.0f ? 3 : 0;
  DrawNumber(268 + shift, 51, Trunc(Game.Speed * 10.0), White(), Game.Font8);
  DrawString(284, 51, "km", White(), Game.Font8);
  if (Game.Speed * 10.0 >= Game.MaxSpeed10) Game.MaxSpeed10 = Game.Speed * 10.0f;
  DrawImageRotated(280, 40, 4, 7, 1.0, Game.Speed * 0.155 + 0.7, Game.NeedleImage, 1, 0);
}

void DrawDistance() {
  bool lowOnRoad = Game.StartScore * 0.25 > Game.Score;
  if (lowOnRoad && Game.RunTimer % 4 == 0 && Game.SceneTimer == 0 && Game.Scene != SceneResult) {
    DrawSprite(88, 12, 256, 304, 128, 8);
  }
  // Bar length in pixels, 128 at the starting score: StartScore 4000 and Score 1000 give 32.
  double e = 128.0 / Game.StartScore * Game.Score;
  DrawSprite(Trunc(216 - e), 12, Trunc(240 - e), 312, Trunc(e), 8);
  // The marker rides the bar's left end until the bar passes 128 pixels, then stays at 80.
  if (128 - e >= 0) {
    DrawSprite(Trunc(208 - e), 0, 192, 288, 16, 16);
  } else {
    DrawSprite(80, 0, 192, 288, 16, 16);
  }
}

void DrawBrakeGauge() {
  DrawSprite(88, 22, 240, 312, 144, 6);
  int level = Game.BrakeGauge + 127;
  SetBrightness(level, level, level);
  if (Game.BrakeGauge > 0) DrawSprite(88, 24, 240, 318, Game.BrakeGauge, 2);
  SetBrightness(255, 255, 255);
}

}  // namespace

void StageStep() {
  DrawSky();
  DrawLayer(Game.BackImage3, Game.Layer3X);
  DrawLayer(Game.BackImage2, Game.Layer2X);
  DrawLayer(Game.BackImage1, Game.Layer1X);
  DriftLayers();
  ScrollWorld();
  // Drawn after scrolling, so EdgeX is current when the edge test and the score read it.
  DrawRoad();
  EndRunIfOver();
  DrawScore();
  DrawSpeedometer();
}

// The shadow stops a few pixels past the edge of the road.
void ShadowStep() {
  int x = Trunc(Game.CarX - 24.0);
  int y = Trunc(Game.CarY + 74.0);
  // Otherwise the shadow ends 3 pixels past the edge: CarX 100, EdgeX 150 give x 76, width 77.
  if (Game.CarX - 16.0 >= Game.EdgeX) {
    DrawImage(x, y, Game.ShadowImage, 1);
  } else {
    DrawImageRect(x, y, 0, 0, Trunc(Game.EdgeX - Game.CarX + 27.0), 80, Game.ShadowImage, 1, 0);
  }
}

void MeterStep() {
  DrawSprite(88, 12, 112, 304, 144, 8);
  if (!Game.Crashed) DrawDistance();
  DrawBrakeGauge();
}
