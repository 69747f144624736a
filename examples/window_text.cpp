// Window, messages and text.
//
// Opens a 320 x 240 screen in a window twice that size, then draws text with
// four kinds of font: plain, outlined, smoothed, and Japanese (Shift-JIS)
// running downward. The window's title shows the frame number. Escape or
// closing the window ends it: ProcessMessage returns -1 once it is closed.
#include <gamelib/gamelib.h>

#include <cstdio>

namespace {

constexpr int KeyEscape = 0x01;

// Japanese text is Shift-JIS. These are the bytes of "こんにちは、世界" and
// "縦書き" (vertical writing); compiling with GCC's -fexec-charset=IBM943 would
// let you write the characters themselves (see the getting-started guide).
constexpr const char* kHello = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81\x41\x90\xa2\x8a\x45";
constexpr const char* kVertical = "\x8f\x63\x8f\x91\x82\xab";

}  // namespace

int main() {
  // Options before LibInit: they are applied when the window opens.
  SetAppLogEnabled(0);
  SetMainWindowTitle("GameLib: window and text");
  ChangeWindowMode(1);
  SetScreenMode(320, 240, 32, 60);
  SetWindowScale(2.0);
  if (LibInit() == -1) {
    std::fprintf(stderr, "LibInit failed\n");
    return 1;
  }
  SetDrawTarget(DRAW_TARGET_BACK);

  // Face (null: the default gothic face), size in pixels, thickness 0-9,
  // type (0 plain, 1 outlined, 2 smoothed, 3 both), character set (-1 auto),
  // outline width, italic, and -1, -1 for the slot and check number.
  const FontHandle plain = CreateFontToHandle(nullptr, 16, 4, 0, -1, -1, 0, -1, -1);
  const FontHandle outlined = CreateFontToHandle(nullptr, 24, 7, 1, -1, 2, 0, -1, -1);
  const FontHandle smooth = CreateFontToHandle(nullptr, 20, 4, 2, -1, -1, 1, -1, -1);
  const FontHandle japanese = CreateFontToHandle("\x82\x6c\x82\x72\x83\x53\x83\x56\x83\x62\x83\x4e",  // ＭＳゴシック
                                                 16, 4, 0, 1, -1, 0, -1, -1);
  if (plain == -1 || outlined == -1 || smooth == -1 || japanese == -1) {
    LibEnd();
    return 1;
  }

  const unsigned int white = MakeColor(255, 255, 255);
  const unsigned int yellow = MakeColor(255, 230, 80);
  const unsigned int red = MakeColor(200, 40, 40);
  const unsigned int sky = MakeColor(140, 200, 255);
  const unsigned int panel = MakeColor(30, 40, 70);

  int frame = 0;
  while (ProcessMessage() == 0 && IsKeyPressed(KeyEscape) == 0) {
    ++frame;
    if (frame % 30 == 0) {  // the caption can change at any time
      char title[64];
      std::snprintf(title, sizeof title, "GameLib: window and text - frame %d", frame);
      SetMainWindowTitle(title);
    }
    ClearDrawTarget();
    DrawRectangle(8, 8, 312, 232, panel, 1);
    DrawRectangle(8, 8, 312, 232, sky, 0);  // fill 0: the outline only
    DrawTextWithFont(20, 20, "Plain 16 px text", white, plain, 0, 0);
    DrawTextWithFont(20, 44, "Outlined", yellow, outlined, red, 0);
    DrawTextWithFont(20, 80, "Smoothed italic", sky, smooth, 0, 0);
    DrawTextWithFont(20, 112, kHello, white, japanese, 0, 0);
    DrawTextWithFont(280, 20, kVertical, yellow, japanese, 0, 1);  // runs downward

    char line[64];
    std::snprintf(line, sizeof line, "Frame %d   (Escape ends)", frame);
    DrawTextWithFont(20, 200, line, white, plain, 0, 0);
    PresentScreen();
  }
  LibEnd();
  return 0;
}
