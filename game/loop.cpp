#include "loop.h"

#include <chrono>
#include <thread>

#include "display_keys.h"
#include "gamelib/gamelib.h"
#include "scenes.h"
#include "state.h"

namespace {

constexpr int PadInputType = InputKeyboard | InputPad1;
constexpr int EscapeKey = 1;

void ReadPad() {
  if (Game.Pad != 0) {
    ++Game.PadHeldFrames;
  } else {
    Game.PadHeldFrames = 0;
  }
  Game.Pad = GetPadState(PadInputType);
}

// The vertical-blank wait of PresentScreen normally sets the pace; this only
// keeps a fast display from running the game faster than about 90 frames a
// second. A slow frame is not made up.
void WaitForFrameEnd(unsigned int frameStart) {
  while (GetTickCountMs(0) - frameStart < MinimumFrameMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ProcessMessage();
  }
}

}  // namespace

bool LoopContinues() { return ProcessMessage() == 0 && IsKeyPressed(EscapeKey) == 0; }

void RunFrame() {
  ReadPad();
  FullScreenKeyStep();
  ClearDrawTarget();
  unsigned int frameStart = GetTickCountMs(0);
  RunScene();
  Game.PadPrevious = Game.Pad;
  PresentScreen();
  WaitForFrameEnd(frameStart);
}
