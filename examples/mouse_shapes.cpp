// Mouse and shapes: a small drawing board.
//
// Click with the left button to drop a circle where the pointer is, with the
// right button to drop a triangle; the wheel makes the next circle larger or
// smaller. The last clicks are joined by lines, a cross of single pixels
// follows the pointer (whose own arrow is hidden over the board), and the
// board is framed by an ellipse. Space clears it; Escape quits. Pass "16" to
// run at 16 bits a pixel instead of 32.
#include <gamelib/gamelib.h>

#include <cstring>

namespace {

constexpr int kScreenW = 320, kScreenH = 240;
constexpr int kMaxMarks = 32;

struct Mark {
  int x, y, radius;
  bool triangle;
};

void DrawMark(const Mark& m, unsigned int colour) {
  if (m.triangle) {
    DrawTriangle(m.x, m.y - m.radius, m.x - m.radius, m.y + m.radius, m.x + m.radius, m.y + m.radius, colour);
  } else {
    DrawCircle(m.x, m.y, m.radius, colour, 1);
  }
}

void DrawPointer(int x, int y, unsigned int colour) {
  for (int d = 2; d <= 6; ++d) {
    DrawPixel(x - d, y, colour);
    DrawPixel(x + d, y, colour);
    DrawPixel(x, y - d, colour);
    DrawPixel(x, y + d, colour);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int bits = argc > 1 && std::strcmp(argv[1], "16") == 0 ? 16 : 32;
  SetAppLogEnabled(0);
  SetMainWindowTitle("Mouse and shapes");
  ChangeWindowMode(1);
  SetScreenMode(kScreenW, kScreenH, bits, 60);
  SetWindowScale(2.0);
  SetMouseCursorVisible(0);
  if (LibInit() == -1) return 1;
  SetDrawTarget(DRAW_TARGET_BACK);
  const unsigned int paper = MakeColor(24, 28, 40), ink = MakeColor(250, 210, 90);
  const unsigned int line = MakeColor(120, 170, 255), frame = MakeColor(90, 90, 110);
  const unsigned int pointer = MakeColor(255, 255, 255);

  Mark marks[kMaxMarks] = {};
  int count = 0, radius = 8;
  while (ProcessMessage() == 0 && IsKeyPressed(KEY_ESCAPE) == 0) {
    int x = 0, y = 0, steps = 0;
    GetMousePosition(&x, &y);
    GetMouseWheel(&steps);
    radius = radius + steps < 2 ? 2 : radius + steps > 40 ? 40 : radius + steps;
    const int pressed = GetMousePressed();
    if ((pressed & (MOUSE_BUTTON_LEFT | MOUSE_BUTTON_RIGHT)) && count < kMaxMarks) {
      marks[count++] = {x, y, radius, (pressed & MOUSE_BUTTON_RIGHT) != 0};
    }
    if (WasKeyPressed(KEY_SPACE)) count = 0;

    DrawRectangle(0, 0, kScreenW, kScreenH, paper, 1);
    DrawEllipse(kScreenW / 2, kScreenH / 2, kScreenW / 2 - 4, kScreenH / 2 - 4, frame, 0);
    for (int i = 1; i < count; ++i) DrawLine(marks[i - 1].x, marks[i - 1].y, marks[i].x, marks[i].y, line);
    for (int i = 0; i < count; ++i) DrawMark(marks[i], ink);
    DrawCircle(x, y, radius, pointer, 0);  // the size of the next circle
    DrawPointer(x, y, pointer);
    PresentScreen();
  }
  LibEnd();
  return 0;
}
