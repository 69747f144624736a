/*
 * Runs one frame of the scene named by Game.Scene, each as a fixed order of step calls. The crash
 * scene keeps the stage moving only for its first 100 frames, and runs it a second time each frame
 * while the speed is over 30. The results scene closes black bars over the screen near its end.
 */
#include "draw.h"
#include "scenes.h"
#include "state.h"

namespace {

void CrashScene() {
  if (Game.SceneTimer < 100) StageStep();
  // An over-speed crash keeps the world rushing past: the stage runs twice.
  if (Game.Speed > 30.0f) StageStep();
  CrashStep();
  MeterStep();
}

void ResultScene() {
  StageStep();
  ShadowStep();
  ResultStep();
  if (Game.Scene != SceneRanking) MeterStep();
  // The bars meet at timer 318. At 298 the top bar is 6*298-1788 = 0 high and the bottom one
  // starts at 2028-1788 = 240, so nothing shows. At 318 both edges are at 120.
  if (Game.ResultTimer >= 298) {
    FillBlack(0, 0, 320, 6 * Game.ResultTimer - 1788);
    FillBlack(0, 2028 - 6 * Game.ResultTimer, 320, 240);
  }
}

void RunningScene() {
  StageStep();
  ShadowStep();
  CarStep();
  MeterStep();
  ReadyGoStep();
}

}  // namespace

void RunScene() {
  switch (Game.Scene) {
    case SceneTitle: TitleStep(); break;
    case SceneRanking: RankingStep(); break;
    case SceneRun: RunningScene(); break;
    case SceneCrash: CrashScene(); break;
    case SceneResult: ResultScene(); break;
    case SceneMenu: MenuStep(); break;
    case SceneInstructions: InstructionStep(); break;
    case SceneOptions: OptionsStep(); break;
    default: break;  // 5 and anything unknown: an empty frame
  }
}
