// A game author's program of at most sixty lines: every shape at BITS bits a
// pixel (full screen with a third argument), the mouse's clicks in the
// picture's pixels at window scale 2, and MUSIC streamed over and over.
//   game BITS MUSIC [full]: prints "ready", "drawn" when every shape drew,
//   "music" once the music plays and "click X Y" for each left click.
#include <gamelib/gamelib.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Every shape, filled and outlined; 0 when each drew.
int DrawShapes(unsigned int ink) {
  return DrawLine(10, 10, 310, 230, ink) | DrawPixel(160, 120, ink) | DrawCircle(60, 60, 30, ink, 1) |
         DrawCircle(260, 60, 30, ink, 0) | DrawEllipse(60, 180, 40, 20, ink, 1) |
         DrawEllipse(260, 180, 40, 20, ink, 0) | DrawTriangle(160, 20, 120, 100, 200, 100, ink);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  SetAppLogEnabled(0);
  SetMainWindowTitle("SixtyLines");
  ChangeWindowMode(argc > 3 ? 0 : 1);
  SetScreenMode(320, 240, std::atoi(argv[1]), 60);
  SetWindowScale(2.0);
  if (LibInit() != 0) return 1;
  SetDrawTarget(DRAW_TARGET_BACK);
  if (PlayMusic(argv[2], PlayTypeLoop) != 0) return 3;
  const unsigned int ink = MakeColor(250, 200, 60), sky = MakeColor(20, 30, 60);
  bool heard = false;
  for (int frame = 1; ProcessMessage() == 0 && WasKeyPressed(KEY_ESCAPE) != 1; ++frame) {
    DrawRectangle(0, 0, 320, 240, sky, 1);
    if (frame >= 2 && DrawShapes(ink) == 0 && frame == 2) std::printf("drawn\n");
    if (frame == 10) std::printf("ready\n");
    if (!heard && IsMusicPlaying() == 1) heard = std::printf("music\n") > 0;
    if (GetMousePressed() & MOUSE_BUTTON_LEFT) {
      int x = 0, y = 0;
      GetMousePosition(&x, &y);
      std::printf("click %d %d\n", x, y);
    }
    std::fflush(stdout);
    PresentScreen();
  }
  StopMusic();
  LibEnd();
  return 0;
}
