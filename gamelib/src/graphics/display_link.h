// What the graph and drawing layers read from the display device: its format,
// its size and its main buffers.
#pragma once

#include <cstdint>

#include "gamelib/gamelib.h"
#include "platform/install.h"

namespace gamelib {

struct MEMIMG;

// A main buffer (front -4 or back -2) opened for the CPU. pixels points at the
// buffer's (0, 0); image is set when the buffer is a MEMIMG (software screen).
struct ScreenBuffer {
  uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
  const ColorFormat* format = nullptr;
  MEMIMG* image = nullptr;
  bool videoMemory = false;
};

// The display device's side, as an interface so that tests can put a screen
// of their own in its place.
class ScreenLink {
 public:
  virtual ~ScreenLink() = default;
  virtual bool DeviceExists() = 0;  // after initialisation, before shutdown
  virtual bool SoftwareScreen() = 0;
  virtual const ColorFormat& Format() = 0;
  virtual void Size(int* width, int* height) = 0;  // 640 x 480 when unset
  virtual int RequestedBits() = 0;                 // as stored; 0 reads as 16
  // Where drawing to the front buffer lands (window mode: the client origin).
  virtual void FrontOffset(int* x, int* y) = 0;
  // Opens a main buffer (-4 or -2); false when it cannot be had.
  virtual bool Lock(int target, ScreenBuffer* buffer) = 0;
  // Closes it again; a front buffer shows the changed rectangle (null: nothing changed).
  virtual void Unlock(int target, const LibRect* changed) = 0;
  // Fills a main buffer with 0 (and its depth store with 0xFFFF); the front
  // buffer is shown at once.
  virtual void Clear(int target) = 0;
};

// The display device's own link, in force unless a test installed a screen
// of its own (platform::Install<ScreenLink>).
ScreenLink& DeviceScreenLink();
inline ScreenLink& Screen() { return platform::InstalledOr<ScreenLink>(DeviceScreenLink()); }

inline bool DisplayObjectExists() { return Screen().DeviceExists(); }
inline bool SoftwareScreenOn() { return Screen().SoftwareScreen(); }
inline const ColorFormat& ScreenColorFormat() { return Screen().Format(); }
inline int RequestedColorBits() { return Screen().RequestedBits(); }
inline void FrontBufferDrawOffset(int* x, int* y) { Screen().FrontOffset(x, y); }
inline bool LockScreenBuffer(int target, ScreenBuffer* buffer) { return Screen().Lock(target, buffer); }
inline void UnlockScreenBuffer(int target, const LibRect* changed) { Screen().Unlock(target, changed); }
inline void ClearScreenBuffer(int target) { Screen().Clear(target); }

}  // namespace gamelib
