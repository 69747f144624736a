// The browser test's program of the mouse and the streamed music, run in a
// page of its own (mouse_music.mjs) and natively from the tape that page
// records. A 320 x 240 picture at window scale 2 plays music\tune.ogg, read
// from the archive music.GLA, over and over; the middle button plays
// music\tune.wav in its place, the right button stops the music, Escape ends
// the program. It prints
//   "mouse FRAME X Y held H pressed P released R wheel W"
// for each frame in which the mouse moved, a button went down or up or the
// wheel turned (X, Y in the picture's pixels; H, P, R masks of buttons; W
// steps), "play FRAME PATH RESULT" for each PlayMusic, and "music FRAME N"
// whenever IsMusicPlaying's answer changes. It draws a mark where each button
// went down and a bar as long as the wheel's total.
#include <cstdio>

#include "gamelib/gamelib.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;
constexpr int kMaxMarks = 16;

struct Mouse {
  int x = 0, y = 0, held = 0, pressed = 0, released = 0, wheel = 0;
};

struct Mark {
  int x, y, buttons;
};

Mouse ReadMouse() {
  Mouse m;
  GetMousePosition(&m.x, &m.y);
  GetMouseWheel(&m.wheel);
  m.held = GetMouseButtons();
  m.pressed = GetMousePressed();
  m.released = GetMouseReleased();
  return m;
}

void Report(int frame, const Mouse& m, const Mouse& last) {
  if (m.x == last.x && m.y == last.y && m.held == last.held && !m.pressed && !m.released && !m.wheel) return;
  std::printf("mouse %d %d %d held %d pressed %d released %d wheel %d\n", frame, m.x, m.y, m.held, m.pressed,
              m.released, m.wheel);
}

void Draw(const Mark* marks, int count, int wheel) {
  const unsigned int colours[] = {MakeColor(250, 200, 60), MakeColor(90, 200, 250), MakeColor(240, 90, 160)};
  DrawRectangle(0, 0, kWidth, kHeight, MakeColor(20, 30, 60), 1);
  const int bar = kWidth / 2 + wheel * 20;
  DrawRectangle(0, kHeight - 6, bar < 0 ? 0 : bar, 6, MakeColor(120, 220, 120), 1);
  for (int i = 0; i < count; ++i) {
    const Mark& m = marks[i];
    const int colour = m.buttons & MOUSE_BUTTON_LEFT ? 0 : m.buttons & MOUSE_BUTTON_RIGHT ? 1 : 2;
    DrawCircle(m.x, m.y, 5, colours[colour], 1);
    DrawPixel(m.x, m.y, MakeColor(255, 255, 255));
  }
}

void Play(int frame, const char* path) {
  std::printf("play %d %s %d\n", frame, path, PlayMusic(path, PlayTypeLoop));
}

}  // namespace

int main() {
  SetAppLogEnabled(0);
  SetMainWindowTitle("MouseMusic");
  ChangeWindowMode(1);
  SetScreenMode(kWidth, kHeight, 32, 60);
  SetWindowScale(2.0);
  if (LibInit() != 0) return 1;
  SetDrawTarget(DRAW_TARGET_BACK);
  Play(1, "music\\tune.ogg");
  Mark marks[kMaxMarks] = {};
  int count = 0, wheel = 0, playing = -1;
  Mouse last;
  for (int frame = 1; ProcessMessage() == 0 && WasKeyPressed(KEY_ESCAPE) != 1; ++frame) {
    const Mouse m = ReadMouse();
    Report(frame, m, last);
    last = m;
    wheel += m.wheel;
    if (m.pressed && count < kMaxMarks) marks[count++] = {m.x, m.y, m.pressed};
    if (m.pressed & MOUSE_BUTTON_MIDDLE) Play(frame, "music\\tune.wav");
    if (m.pressed & MOUSE_BUTTON_RIGHT) StopMusic();
    if (IsMusicPlaying() != playing) {
      playing = IsMusicPlaying();
      std::printf("music %d %d\n", frame, playing);
    }
    std::fflush(stdout);
    Draw(marks, count, wheel);
    PresentScreen();
  }
  StopMusic();
  LibEnd();
  return 0;
}
