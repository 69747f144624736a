// The bits of GetPadState's mask: from a pad's state and from the keyboard's.
#include "input/pad_bits.h"

#include "gamelib/gamelib.h"

namespace gamelib {
namespace {

// Keyboard bits of the mask: each bit's two keys.
struct KeyBit {
  int bit;
  uint8_t key1, key2;
};
constexpr KeyBit kKeyBits[] = {
    {PadDown, 0xD0, 0x50},     {PadLeft, 0xCB, 0x4B},     {PadRight, 0xCD, 0x4D},
    {PadUp, 0xC8, 0x48},       {PadButton(0), 0x2C, 0},   {PadButton(1), 0x2D, 0},
    {PadButton(2), 0x2E, 0},   {PadButton(3), 0x1E, 0},   {PadButton(4), 0x1F, 0},
    {PadButton(5), 0x20, 0},   {PadButton(6), 0x10, 0},   {PadButton(7), 0x11, 0},
    {PadButton(8), 0x01, 0},   {PadButton(9), 0x39, 0},
};

}  // namespace

int PadBits(const platform::PadState& s) {
  int mask = 0;
  if (s.x < 0) mask |= PadLeft;
  if (s.x > 0) mask |= PadRight;
  if (s.y < 0) mask |= PadUp;
  if (s.y > 0) mask |= PadDown;
  for (int i = 0; i < 24; ++i) {
    if (s.buttons[i] & 0x80) mask |= PadButton(i);
  }
  return mask;
}

int KeyboardBits(const uint8_t keys[256]) {
  int mask = 0;
  for (const KeyBit& k : kKeyBits) {
    if ((keys[k.key1] & 0x80) || (k.key2 && (keys[k.key2] & 0x80))) mask |= k.bit;
  }
  return mask;
}

}  // namespace gamelib
