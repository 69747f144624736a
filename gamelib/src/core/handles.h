// Typed handles: slot index in bits 0-15, an 11-bit check number in bits
// 16-26, the kind in bits 27-30, bit 31 always 0.
#pragma once

#include <cstdint>

namespace gamelib {

enum class HandleKind : int { Graph = 1, Sound = 2, Font = 4, Image2D = 5, SurfaceData = 7 };

constexpr int kHandleIndexMask = 0xFFFF;
constexpr int kHandleCheckShift = 16;
constexpr int kHandleCheckMask = 0x7FF;
constexpr int kHandleKindShift = 27;
constexpr int kHandleKindMask = 0xF;

constexpr int MakeHandle(HandleKind kind, int index, int check) {
  return (static_cast<int>(kind) << kHandleKindShift) | ((check & kHandleCheckMask) << kHandleCheckShift) |
         (index & kHandleIndexMask);
}
constexpr int HandleIndex(int handle) { return handle & kHandleIndexMask; }
constexpr int HandleCheck(int handle) { return (handle >> kHandleCheckShift) & kHandleCheckMask; }
constexpr int HandleKindBits(int handle) { return (handle >> kHandleKindShift) & kHandleKindMask; }

// Table bounds of each kind (graphs and 2D images: bit 15 of the index must be 0).
constexpr int HandleTableSize(HandleKind kind) {
  switch (kind) {
    case HandleKind::Graph: return 32768;
    case HandleKind::Sound: return 4096;
    case HandleKind::Font: return 40;
    case HandleKind::Image2D: return 32768;
    case HandleKind::SurfaceData: return 65536;
  }
  return 0;
}

// The handle's slot index when the handle passes every test, else -1.
// occupied(index) and checkOf(index) describe the kind's table.
template <typename Occupied, typename CheckOf>
int CheckHandle(int handle, HandleKind kind, Occupied occupied, CheckOf checkOf) {
  if (handle < 0) return -1;
  if (HandleKindBits(handle) != static_cast<int>(kind)) return -1;
  const int index = HandleIndex(handle);
  if (index >= HandleTableSize(kind)) return -1;
  if (!occupied(index)) return -1;
  if (checkOf(index) != HandleCheck(handle)) return -1;
  return index;
}

// The next check number of a kind; counts 0..2047 and wraps to 0.
int NextCheckNumber(HandleKind kind);
// Sets a kind's counter (LibInit clears them; tests start from a known value).
void ResetCheckNumber(HandleKind kind, int value);

}  // namespace gamelib
