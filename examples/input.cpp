// Keyboard and gamepad read-out.
//
// Shows, every frame, what GetPadState reports for the first pad and for the
// keyboard (four directions and 24 buttons, lit while held), and the code of
// every key IsKeyPressed finds held. Plug a gamepad in at any time; Escape
// ends.
#include <gamelib/gamelib.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int KeyEscape = 0x01;
constexpr int kButtons = 24;

struct Colours {
  unsigned int off, on, text, frame;
};

// One row of lamps for a GetPadState mask: the directions, then the buttons.
void DrawMask(int y, const char* name, int mask, const Colours& c, FontHandle font) {
  DrawTextWithFont(8, y + 2, name, c.text, font, 0, 0);
  const struct {
    int bit;
    const char* label;
  } directions[] = {{PadUp, "U"}, {PadDown, "D"}, {PadLeft, "L"}, {PadRight, "R"}};
  int x = 80;
  for (const auto& d : directions) {
    DrawRectangle(x, y, x + 14, y + 14, (mask & d.bit) ? c.on : c.off, 1);
    DrawTextWithFont(x + 4, y + 2, d.label, c.text, font, 0, 0);
    x += 16;
  }
  x += 6;
  for (int n = 0; n < kButtons; ++n) {
    const int bx = x + (n % 12) * 12, by = y + (n / 12) * 12;
    DrawRectangle(bx, by, bx + 10, by + 10, (mask & PadButton(n)) ? c.on : c.off, 1);
  }
}

// The codes of every key held now, as text: "2C CB".
void HeldKeys(char* out, size_t size) {
  out[0] = '\0';
  for (int code = 0; code < 256; ++code) {
    if (IsKeyPressed(code) != 1) continue;
    const size_t used = std::strlen(out);
    if (used + 4 >= size) break;
    std::snprintf(out + used, size - used, "%02X ", code);
  }
}

}  // namespace

int main() {
  SetAppLogEnabled(0);
  SetMainWindowTitle("GameLib: keyboard and gamepad");
  ChangeWindowMode(1);
  SetScreenMode(320, 240, 32, 60);
  SetWindowScale(2.0);
  if (LibInit() == -1) return 1;
  SetDrawTarget(DRAW_TARGET_BACK);

  const FontHandle font = CreateFontToHandle(nullptr, 10, 4, 0, -1, -1, 0, -1, -1);
  const Colours c{MakeColor(50, 50, 70), MakeColor(80, 220, 120), MakeColor(255, 255, 255),
                  MakeColor(120, 120, 160)};

  while (ProcessMessage() == 0 && IsKeyPressed(KeyEscape) == 0) {
    ClearDrawTarget();
    DrawTextWithFont(8, 8, "GetPadState: pad 1, keyboard, both", c.text, font, 0, 0);
    DrawMask(30, "pad 1", GetPadState(InputPad1), c, font);
    DrawMask(62, "keyboard", GetPadState(InputKeyboard), c, font);
    DrawMask(94, "both", GetPadState(InputPad1 | InputKeyboard), c, font);

    DrawTextWithFont(8, 136, "Keys: arrows or numeric pad 2 4 6 8; buttons 0-9", c.text, font, 0, 0);
    DrawTextWithFont(8, 150, "are also Z X C A S D Q W Escape Space.", c.text, font, 0, 0);

    char held[160];
    HeldKeys(held, sizeof held);
    DrawRectangle(4, 176, 316, 236, c.frame, 0);
    DrawTextWithFont(8, 180, "IsKeyPressed, codes held:", c.text, font, 0, 0);
    DrawTextWithFont(8, 196, held, c.on, font, 0, 0);
    PresentScreen();
  }
  LibEnd();
  return 0;
}
