#include "state.h"

#include "random.h"

GameState Game;

void ResetGameState() { Game = GameState{}; }

void DrawNewRoad() {
  Game.SegmentCount = GameRand() % 12 + 8;
  Game.Layer1X = -(GameRand() % 320);
  Game.Layer2X = -(GameRand() % 320);
  Game.Layer3X = -(GameRand() % 320);
}

void ClearRunValues() {
  Game.CarX = 8.0f;
  Game.CarY = 108.0f;
  Game.Speed = 0.0f;
  Game.Scroll = 0.0f;
  Game.RoadEnd = 0;
  Game.BackShift = 0;
  Game.LayerTick = 0;
  Game.MaxSpeed10 = 0.0f;
  Game.Score = 0;
  Game.SpeedBonus = 0;
  Game.BrakeGauge = 128;
  Game.BrakeUsed = 0;
  Game.BoostState = 0;
  Game.TapCount = 0;
  Game.BoostWindow = 0;
  Game.StrideCounter = 0;
  Game.StrideFrame = 0;
  Game.StepSoundState = 0;
  Game.SmokeX = 0;
  Game.SmokeY = 240;
  Game.SmokeFrame = 0;
  Game.RunTimer = 0;
  Game.SceneTimer = 0;
  Game.ResultTimer = 0;
  Game.Crashed = 0;
  Game.FallFrames = 0;
  Game.CrashDy = 0;
  Game.Zoom = 1.0f;
}
