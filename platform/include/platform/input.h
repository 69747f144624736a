// Input service: keyboard state by the library's key codes, and joypads.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct PadState {
  int x = 0, y = 0, z = 0;          // -1000..1000 after dead zone
  int rx = 0, ry = 0, rz = 0;
  int pov = -1;                     // hundredths of a degree, -1 centred
  uint8_t buttons[32] = {};
};

class Input {
 public:
  virtual ~Input() = default;
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual int PadCount() = 0;
  virtual std::string PadName(int pad) = 0;
  // Fills 256 bytes, 0x80 for a pressed key, indexed by key code.
  virtual bool ReadKeyboard(uint8_t state[256]) = 0;
  virtual bool ReadPad(int pad, PadState* state) = 0;
  virtual bool Rumble(int pad, int strength, int milliseconds) = 0;
};

}  // namespace platform
