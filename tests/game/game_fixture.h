// Shared set-up for the game's tests: a fresh double, a fresh GameState with
// every asset handle loaded, and helpers to run frames and steer the random draws.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets.h"
#include "double/gamelib_double.h"
#include "gamelib/gamelib.h"
#include "loop.h"
#include "random.h"
#include "scenes.h"
#include "state.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lib = &ResetDouble();
    ResetGameState();
    SeedGameRand(1);
    LoadGameAssets();
    LoadGameSounds();
    LibInit();
    atStart_ = Game;
  }

  // Runs whole frames through the frame loop's pass; returns the index of the last.
  int RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
    return lib->frame;
  }

  // The scene of a program's first run, on a road of `segments` segments.
  void BeginRun(int segments = 8) {
    Game = atStart_;
    Game.SegmentCount = segments;
    Game.Scene = SceneRun;
  }

  // A run past its start sequence, standing still and ready for taps.
  void BeginDriving(int segments = 8) {
    BeginRun(segments);
    Game.RunTimer = 201;
    Game.StartScore = 5000.0f;
  }

  // Seeds the generator so that its next draw gives `value` modulo `n`.
  static void SeedForNextDraw(int n, int value) {
    for (unsigned seed = 1;; ++seed) {
      SeedGameRand(seed);
      if (GameRand() % n == value) {
        SeedGameRand(seed);
        return;
      }
    }
  }

  int Sound(const char* file) const {
    return lib->handleOfPath.at(std::string("zumbat\\wav\\") + file);
  }

  std::vector<const Call*> Played(int sound, int inFrame = INT_MIN) const {
    return lib->FindWith("PlaySoundHandle", {sound}, inFrame);
  }

  GameDouble* lib = nullptr;

 private:
  GameState atStart_;
};
