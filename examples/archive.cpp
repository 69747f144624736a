// An archive made by glapack, read back.
//
// The build packs the folder packed_src/ into the archive packed.dat:
//
//     glapack pack packed_src packed.dat
//
// There is no folder packed/ beside the program: the paths "packed\..." below
// are read from the archive, because SetArchiveExtension("dat") makes the
// library look for packed.dat when a path starts with the folder packed.
// Member names match without regard to case, so "logo.png" finds Logo.png.
#include <gamelib/gamelib.h>

namespace {

constexpr int KeyEscape = 0x01;

struct Load {
  const char* path;
  int handle;
};

}  // namespace

int main() {
  SetAppLogEnabled(0);
  SetArchiveEnabled(1);  // the default: archives first, then plain files
  SetMainWindowTitle("GameLib: archive");
  ChangeWindowMode(1);
  SetScreenMode(320, 240, 32, 60);
  SetWindowScale(2.0);
  if (LibInit() == -1) return 1;
  SetArchiveExtension("dat");  // "packed\x" is looked for in packed.dat
  SetDrawTarget(DRAW_TARGET_BACK);

  Load loads[] = {
      {"packed\\Logo.png", LoadImageFile("packed\\Logo.png")},
      {"packed\\logo.png", LoadImageFile("packed\\logo.png")},        // any case
      {"packed\\sounds\\chime.wav", LoadSound("packed\\sounds\\chime.wav", 1)},
      {"packed\\missing.png", LoadImageFile("packed\\missing.png")},  // not in it: -1
  };
  const GraphHandle logo = loads[0].handle;
  const SoundHandle chime = loads[2].handle;

  const FontHandle font = CreateFontToHandle(nullptr, 12, 4, 0, -1, -1, 0, -1, -1);
  const unsigned int white = MakeColor(255, 255, 255);
  const unsigned int green = MakeColor(80, 220, 120);
  const unsigned int red = MakeColor(240, 90, 80);

  int frame = 0;
  while (ProcessMessage() == 0 && IsKeyPressed(KeyEscape) == 0) {
    ++frame;
    if (frame % 60 == 1) PlaySoundHandle(chime, PlayTypeBackground, 1);  // -1 without a sound device
    ClearDrawTarget();
    DrawTextWithFont(8, 8, "Read from packed.dat:", white, font, 0, 0);
    for (int i = 0; i < 4; ++i) {
      // A Japanese face draws the backslash (0x5C) as a yen sign, as Shift-JIS has it.
      const unsigned int colour = loads[i].handle == -1 ? red : green;
      DrawTextWithFont(8, 32 + i * 18, loads[i].path, colour, font, 0, 0);
      DrawTextWithFont(240, 32 + i * 18, loads[i].handle == -1 ? "-1" : "handle", colour, font, 0, 0);
    }
    if (logo != -1) DrawImageRectScaled(96, 120, 224, 184, 0, 0, 64, 32, logo, 0);
    PresentScreen();
  }
  LibEnd();
  return 0;
}
