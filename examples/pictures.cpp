// Pictures: PNG and JPEG loading, blend modes, brightness, scaling and rotation.
//
// Run it in the folder that holds assets/ (made by make_assets.py). The top
// row draws a sprite with each blend mode over a JPEG photo; below, the photo
// fades with the brightness, an arrow turns and grows, and a part of the
// photo is stretched and mirrored.
#include <gamelib/gamelib.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int KeyEscape = 0x01;
constexpr double kPi = 3.14159265358979323846;

struct Pictures {
  GraphHandle photo, ball, arrow, sun;
};

// Green (0, 255, 0) is the colour the sprites leave out when drawn with
// transparent = 1; it must be set before they are loaded.
bool Load(Pictures* p) {
  SetTransparentColor(0, 255, 0);
  p->photo = LoadImageFile("assets\\photo.jpg");  // 128 x 64, no alpha
  p->ball = LoadImageFile("assets\\ball.png");    // 32 x 32 with an alpha channel
  p->arrow = LoadImageFile("assets\\arrow.png");  // 32 x 32 on green
  // A graph that shows a part of another: the sun in the photo.
  p->sun = DeriveImage(48, 24, 32, 32, p->photo);
  return p->photo != -1 && p->ball != -1 && p->arrow != -1 && p->sun != -1;
}

void DrawBlendRow(const Pictures& p, int frame, unsigned int label, FontHandle font) {
  struct Mode {
    int mode;
    const char* name;
  };
  const Mode modes[] = {{BlendNone, "none"}, {BlendAlpha, "alpha"}, {BlendAdd, "add"},
                        {BlendSubtract, "sub"}, {BlendMultiply, "mul"}};
  // The parameter (0-255) is the strength; here it swings with the frame count.
  const int strength = 160 + static_cast<int>(95 * std::sin(frame * 0.05));
  for (int i = 0; i < 5; ++i) {
    const int x = 8 + i * 62;
    DrawImageRect(x, 8, i * 16, 8, 56, 40, p.photo, 0, 0);  // a piece of the photo behind
    SetBlendMode(modes[i].mode, strength);
    DrawImage(x + 12, 12, p.ball, 0);
    SetBlendMode(BlendNone, 0);  // blend mode and brightness stay until changed
    DrawTextWithFont(x, 50, modes[i].name, label, font, 0, 0);
  }
}

void DrawTransforms(const Pictures& p, int frame) {
  // Brightness scales each channel of what is drawn: 255 unchanged, 0 black.
  SetBrightness(255, 255, 255);
  DrawImageRect(8, 72, 32, 0, 48, 64, p.photo, 0, 0);
  SetBrightness(128, 128, 128);
  DrawImageRect(56, 72, 32, 0, 48, 64, p.photo, 0, 0);
  SetBrightness(90, 160, 255);
  DrawImageRect(104, 72, 32, 0, 48, 64, p.photo, 0, 0);
  SetBrightness(255, 255, 255);

  // Rotated about the arrow's middle (16, 16), growing and shrinking.
  const double angle = frame * 2 * kPi / 120;  // a turn every two seconds
  const double scale = 1.0 + 0.5 * std::sin(frame * 0.03);
  DrawImageRotated(176, 104, 16, 16, scale, angle, p.arrow, 1, 0);
  DrawImageRotated(256, 104, 16, 16, 1.5, -angle, p.arrow, 1, 1);  // turn = 1 mirrors

  // A rectangle of the photo stretched onto a larger one, then mirrored by
  // giving the corners the other way round.
  DrawImageRectScaled(8, 150, 152, 230, 0, 0, 64, 32, p.photo, 0);
  DrawImageRectScaled(312, 150, 168, 230, 0, 0, 64, 32, p.photo, 0);
  DrawImage(224, 160, p.sun, 0);  // the derived graph, drawn like any other
}

}  // namespace

int main() {
  SetAppLogEnabled(0);
  SetMainWindowTitle("GameLib: pictures");
  ChangeWindowMode(1);
  SetScreenMode(320, 240, 32, 60);
  SetWindowScale(2.0);
  if (LibInit() == -1) return 1;
  SetDrawTarget(DRAW_TARGET_BACK);

  Pictures pictures{};
  if (!Load(&pictures)) {
    std::fprintf(stderr, "pictures: run me in the folder that holds assets/\n");
    LibEnd();
    return 1;
  }
  const FontHandle font = CreateFontToHandle(nullptr, 10, 4, 0, -1, -1, 0, -1, -1);
  const unsigned int white = MakeColor(255, 255, 255);

  int frame = 0;
  while (ProcessMessage() == 0 && IsKeyPressed(KeyEscape) == 0) {
    ++frame;
    ClearDrawTarget();
    DrawBlendRow(pictures, frame, white, font);
    DrawTransforms(pictures, frame);
    PresentScreen();
  }
  LibEnd();
  return 0;
}
