// A small GameLib program for the input test under a real X server: a
// 320 x 240 picture at window scale 2 that prints, frame by frame, the keys
// that went down or up and where each click of the left button fell, in the
// picture's pixels. It ends on Escape or when its window is closed.
#include <cstdio>

#include "gamelib/gamelib.h"

namespace {

void Report(int frame) {
  const int keys[] = {KEY_Z, KEY_X};
  const char* names[] = {"z", "x"};
  for (int i = 0; i < 2; ++i) {
    if (WasKeyPressed(keys[i]) == 1) std::printf("frame %d pressed %s\n", frame, names[i]);
    if (WasKeyReleased(keys[i]) == 1) std::printf("frame %d released %s\n", frame, names[i]);
  }
  if (GetMousePressed() & MOUSE_BUTTON_LEFT) {
    int x = 0, y = 0;
    GetMousePosition(&x, &y);
    std::printf("frame %d click %d %d\n", frame, x, y);
  }
  std::fflush(stdout);
}

}  // namespace

int main() {
  SetAppLogEnabled(0);
  SetMainWindowTitle("InputProbe");
  ChangeWindowMode(1);
  SetScreenMode(320, 240, 16, 60);
  SetWindowScale(2.0);
  if (LibInit() != 0) return 1;
  SetDrawTarget(DRAW_TARGET_BACK);
  // A tap of Escape ends it too: a held-key read would miss one that short.
  for (int frame = 1; ProcessMessage() == 0 && WasKeyPressed(KEY_ESCAPE) != 1; ++frame) {
    if (frame == 10) std::printf("ready\n");
    Report(frame);
    ClearDrawTarget();
    DrawRectangle(0, 0, 320, 240, MakeColor(0, 0, 160), 0);
    PresentScreen();
  }
  LibEnd();
  return 0;
}
