/*
 * Holds the one global GameState and the resets used between runs: a full reset, a random new
 * road, the next run's preparation, the car's return to the start and the crash's clearing.
 */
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

void PrepareNextRoad() {
  Game.MenuTimer = 0;
  Game.BrakeUsed = 0;
  Game.BrakeGauge = 128;
  DrawNewRoad();
}

void ReturnCarToStart() {
  Game.CarX = 8.0f;
  Game.CarY = 108.0f;
  Game.Speed = 0.0f;
  Game.RoadEnd = 0;
  Game.Scroll = 0.0f;
  Game.FallFrames = 0;
  Game.RunTimer = 0;
  Game.MaxSpeed10 = 0.0f;
}

void ClearCrash() {
  ReturnCarToStart();
  Game.Crashed = 0;
  Game.SceneTimer = 0;
  Game.CrashDy = 0;
  Game.Zoom = 1.0f;
}
