// Sound: load, play, loop, volume, stop.
//
// Run it in the folder that holds assets/. Keys: Z plays a blip, X starts a
// hum that loops, C stops it, up and down change the hum's volume, S plays a
// boom and waits until it has ended. The screen shows what IsSoundPlaying
// says of each sound. Without a sound device LibInit still succeeds and every
// sound operation returns -1.
#include <gamelib/gamelib.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int KeyEscape = 0x01, KeyZ = 0x2C, KeyX = 0x2D, KeyC = 0x2E, KeyS = 0x1F;
constexpr int KeyUp = 0xC8, KeyDown = 0xD0;

// True in the frame a key goes down, not while it is held.
struct Keys {
  bool was[256] = {};
  bool Pressed(int code) {
    const bool now = IsKeyPressed(code) == 1;
    const bool pressed = now && !was[code];
    was[code] = now;
    return pressed;
  }
};

void Line(int y, const char* text, unsigned int colour, FontHandle font) {
  DrawTextWithFont(12, y, text, colour, font, 0, 0);
}

}  // namespace

int main() {
  SetAppLogEnabled(0);
  SetMainWindowTitle("GameLib: sound");
  ChangeWindowMode(1);
  SetScreenMode(320, 240, 32, 60);
  SetWindowScale(2.0);
  if (LibInit() == -1) return 1;
  SetDrawTarget(DRAW_TARGET_BACK);

  // The second argument is how many copies may sound at once: four blips can
  // overlap; the hum needs one.
  const SoundHandle blip = LoadSound("assets\\blip.wav", 4);
  const SoundHandle hum = LoadSound("assets\\hum.wav", 1);
  const SoundHandle boom = LoadSound("assets\\boom.wav", 1);
  const FontHandle font = CreateFontToHandle(nullptr, 12, 4, 0, -1, -1, 0, -1, -1);
  const unsigned int white = MakeColor(255, 255, 255);
  const unsigned int green = MakeColor(80, 220, 120);
  const unsigned int grey = MakeColor(120, 120, 140);

  Keys keys;
  int volume = 255;  // 0 silent .. 255 as recorded
  int blips = 0;
  SetSoundVolume(volume, hum);
  while (ProcessMessage() == 0 && IsKeyPressed(KeyEscape) == 0) {
    if (keys.Pressed(KeyZ) && PlaySoundHandle(blip, PlayTypeBackground, 1) == 0) ++blips;
    if (keys.Pressed(KeyX)) PlaySoundHandle(hum, PlayTypeLoop, 1);
    if (keys.Pressed(KeyC)) StopSoundHandle(hum);
    if (keys.Pressed(KeyS)) PlaySoundHandle(boom, PlayTypeWait, 1);  // returns when it has ended
    const int change = (IsKeyPressed(KeyUp) == 1 ? 4 : 0) - (IsKeyPressed(KeyDown) == 1 ? 4 : 0);
    if (change != 0) {
      volume = std::clamp(volume + change, 0, 255);
      SetSoundVolume(volume, hum);  // kept for later plays too
    }

    ClearDrawTarget();
    char text[80];
    Line(12, "Z blip   X hum (loop)   C stop   S boom (wait)", white, font);
    Line(30, "Up / Down: the hum's volume", white, font);
    if (blip == -1 || hum == -1 || boom == -1) {
      Line(60, "No sound device, or assets/ missing:", grey, font);
      Line(76, "every sound operation returns -1.", grey, font);
    }
    std::snprintf(text, sizeof text, "blip: %s   played %d times",
                  IsSoundPlaying(blip) == 1 ? "playing" : "quiet", blips);
    Line(110, text, IsSoundPlaying(blip) == 1 ? green : grey, font);
    std::snprintf(text, sizeof text, "hum:  %s", IsSoundPlaying(hum) == 1 ? "looping" : "stopped");
    Line(130, text, IsSoundPlaying(hum) == 1 ? green : grey, font);
    std::snprintf(text, sizeof text, "hum volume: %d", volume);
    Line(150, text, white, font);
    DrawRectangle(12, 170, 12 + volume, 182, green, 1);
    DrawRectangle(12, 170, 268, 182, grey, 0);
    PresentScreen();
  }
  LibEnd();
  return 0;
}
