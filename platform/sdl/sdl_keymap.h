// The host keyboard's keys (platform/key_list.h) by SDL scan code.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

struct HostKey {
  SDL_Scancode scancode;
  uint8_t keyCode;     // scan-code numbering (Escape 0x01, Z 0x2C ...)
  uint8_t virtualKey;  // 0: none
};

extern const HostKey kHostKeys[];
extern const int kHostKeyCount;

}  // namespace platform
