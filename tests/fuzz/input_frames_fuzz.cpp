// Key, pad and mouse events as a hostile or unlucky player makes them, with
// the frames ending at any point between them: nothing may crash, two reads
// within a frame agree, and for every key, pad bit and mouse button the
// presses told so far outnumber the releases by 0 or 1, never more or less
// (a tap is one press and one release, whichever frames they fall in).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <map>

#include "fake_input.h"
#include "gamelib/gamelib.h"
#include "input/key_table.h"
#include "lib/fake_platform.h"

namespace {

platform::FakeInput* g_input = nullptr;

void Check(bool ok) {
  if (!ok) std::abort();
}

// A key event, which the keyboard signals as the host's does.
void SetKey(uint8_t code, bool down) {
  g_input->keyboardSignalled = true;
  g_input->PressKey(code, down);
  for (int i = 0; i < gamelib::kVkOverlayPairs; ++i) {
    if (gamelib::VkToKeyTable[i].keyCode == code) g_input->PressVirtualKey(gamelib::VkToKeyTable[i].virtualKey, down);
  }
}

// Presses less releases told so far, by what they were told of.
struct Balance {
  std::map<int, int> keys;
  int pad[32] = {}, mouse[32] = {};

  void Mask(int* counts, int pressed, int released) {
    Check(pressed >= 0 && released >= 0);
    for (int bit = 0; bit < 32; ++bit) {
      counts[bit] += ((pressed >> bit) & 1) - ((released >> bit) & 1);
      Check(counts[bit] == 0 || counts[bit] == 1);
    }
  }
};

void ReadFrame(Balance& b, FuzzedDataProvider& in) {
  const int code = in.ConsumeIntegral<uint8_t>();
  const int pressed = WasKeyPressed(code), released = WasKeyReleased(code);
  Check(pressed == WasKeyPressed(code) && released == WasKeyReleased(code));
  Check((pressed == 0 || pressed == 1) && (released == 0 || released == 1));
  const int type = InputPad1 | InputKeyboard;
  const int padPressed = GetPadPressed(type), padReleased = GetPadReleased(type);
  Check(padPressed == GetPadPressed(type));
  const int mousePressed = GetMousePressed(), mouseReleased = GetMouseReleased();
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Check(GetMousePosition(&x1, &y1) == 0 && GetMousePosition(&x2, &y2) == 0 && x1 == x2 && y1 == y2);
  b.Mask(b.pad, padPressed, padReleased);
  b.Mask(b.mouse, mousePressed, mouseReleased);
}

void Start() {
  const platform::ServiceSet set = testsupport::InstallFakePlatform();
  g_input = static_cast<platform::FakeInput*>(set.input);
  g_input->pads.resize(1);
  SetAppLogEnabled(0);
  SetScreenMode(320, 240, 16, 60);
  ChangeWindowMode(1);
  if (LibInit() != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = (Start(), true);
  (void)started;
  FuzzedDataProvider in(data, size);
  // Nothing held, then every source watched from a frame with nothing held.
  for (int code = 0; code < 256; ++code) SetKey(static_cast<uint8_t>(code), false);
  g_input->pads[0].state = platform::PadState{};
  g_input->mouse = platform::MouseState{};
  ChangeWindowMode(1);
  ProcessMessage();
  ProcessMessage();
  GetPadPressed(InputPad1 | InputKeyboard);
  GetMouseButtons();
  ProcessMessage();
  Balance b;
  std::map<int, int>& keys = b.keys;
  while (in.remaining_bytes() > 0) {
    const uint8_t code = in.ConsumeIntegral<uint8_t>();
    switch (in.ConsumeIntegralInRange(0, 7)) {
      case 0: SetKey(code, true); break;
      case 1: SetKey(code, false); break;
      case 2:
        g_input->keyboardSignalled = true;
        g_input->TapKey(code);
        break;
      case 3: g_input->pads[0].state.buttons[code % 32] ^= 0x80; g_input->pads[0].state.x = (code & 1) ? -1000 : 0; break;
      case 4: g_input->PressMouse(1u << (code % 5), (code & 0x80) != 0); break;
      case 5: g_input->mouseEvents.presses |= 1u << (code % 5); g_input->mouseEvents.wheel += static_cast<int8_t>(code); break;
      case 6:  // the pointer anywhere, read in an area of any size
        g_input->mouse = platform::MouseState{in.ConsumeIntegral<int16_t>(), in.ConsumeIntegral<int16_t>(),
                                              in.ConsumeIntegral<int16_t>(), in.ConsumeIntegral<int16_t>(),
                                              g_input->mouse.buttons};
        if (code & 0x40) SetWindowScale(in.ConsumeFloatingPoint<double>());
        if (code & 0x80) ChangeWindowMode(code & 1);  // its waits pump messages and end no frame
        break;
      default: {
        ProcessMessage();
        for (int k = 0; k < 256; ++k) {
          keys[k] += WasKeyPressed(k) - WasKeyReleased(k);
          Check(keys[k] == 0 || keys[k] == 1);
        }
        ReadFrame(b, in);
        break;
      }
    }
  }
  return 0;
}
