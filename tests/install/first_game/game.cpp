#include <gamelib/gamelib.h>

int main() {
  SetMainWindowTitle("My game");
  SetScreenMode(320, 240, 16, 60);
  ChangeWindowMode(1);                      // a window, not full screen
  if (LibInit() == -1) return 1;
  SetDrawTarget(DRAW_TARGET_BACK);
  const unsigned int yellow = MakeColor(250, 200, 0);
  for (int x = 0; ProcessMessage() == 0 && IsKeyPressed(0x01) == 0; x = (x + 1) % 296) {
    ClearDrawTarget();                      // Escape (key 0x01) or closing the window ends it
    DrawRectangle(x, 108, x + 24, 132, yellow, 1);
    PresentScreen();
  }
  LibEnd();
  return 0;
}
