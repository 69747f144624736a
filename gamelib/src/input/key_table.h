// Virtual-key code to key code pairs. The first part is overlaid on the
// keyboard state from the window's own key messages; the second part only
// serves reads made without a keyboard device.
#pragma once

#include <cstdint>

namespace gamelib {

struct VkKeyPair {
  uint16_t virtualKey;
  uint16_t keyCode;
};

constexpr uint16_t kVkTableMarker = 0xFFFF;

// 99 pairs, a marker pair after the 72nd and an end pair after the last.
extern const VkKeyPair VkToKeyTable[101];
constexpr int kVkOverlayPairs = 72;

}  // namespace gamelib
