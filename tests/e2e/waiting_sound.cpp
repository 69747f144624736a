// A program that waits on a sound, as an author may write one: a tick at
// frame 10, a longer sound played with PlayTypeWait at frame 20, the tick
// again at frame 30. It ends after frame 40 and says how many frames it
// showed and how long the waiting play took. Run where tick.wav and long.wav
// are.
#include <gamelib/gamelib.h>

#include <cstdio>

namespace {

constexpr int kFirstTick = 10, kWait = 20, kSecondTick = 30, kLast = 40;

}  // namespace

int main() {
  SetAppLogEnabled(0);
  ChangeWindowMode(1);
  SetScreenMode(320, 240, 32, 60);
  if (LibInit() == -1) return 1;
  SetDrawTarget(DRAW_TARGET_BACK);
  const SoundHandle tick = LoadSound("tick.wav", 1);
  const SoundHandle held = LoadSound("long.wav", 1);
  if (tick == -1 || held == -1) {
    LibEnd();
    return 1;
  }
  const unsigned int white = MakeColor(255, 255, 255);
  int frame = 0;
  unsigned int waitedMs = 0;
  while (frame < kLast && ProcessMessage() == 0) {
    ++frame;
    if (frame == kFirstTick || frame == kSecondTick) PlaySoundHandle(tick, PlayTypeBackground, 1);
    if (frame == kWait) {
      const unsigned int start = GetTickCountMs(0);
      PlaySoundHandle(held, PlayTypeWait, 1);
      waitedMs = GetTickCountMs(0) - start;
    }
    ClearDrawTarget();
    DrawRectangle(0, 0, frame * 8, 16, white, 1);  // the frame's number, as a bar
    PresentScreen();
  }
  LibEnd();
  std::printf("frames=%d waited_ms=%u\n", frame, waitedMs);
  return 0;
}
