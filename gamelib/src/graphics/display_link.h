// What the graph and drawing layers read from the display device, and the
// steps of theirs that the display device runs. The display device implements
// the first group, the graph layer the second.
#pragma once

#include <cstdint>

#include "gamelib/gamelib.h"
#include "platform/install.h"

namespace gamelib {

struct MEMIMG;

// ---- provided by the display device ----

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

// ---- provided by the graph layer ----

int InitGraphManager();   // after every screen-mode change
void TermGraphManager();  // before a screen-mode change and at shutdown
void DeleteAllGraphs(int logFlag);
void DeleteAll2DImages();
// The library-wide transparent colour as 0xRRGGBB (kept across mode changes).
uint32_t TransparentColorValue();
void SetTransparentColorValue(uint32_t rgb);
// Device loss: every graph's pixel store is released, then made again blank
// (with its colour key); then every graph is marked for reloading and the
// graph-restore callback runs.
void ReleaseGraphSurfaces();
void RecreateGraphSurfaces();
void ReloadAllGraphs();
// Selects the current draw target again (after the main buffers were made anew).
int SelectDrawTargetAgain();
// The draw target in force (-4 front, -2 back, or a graph).
int CurrentDrawTarget();
// True while the graph-restore callback runs.
bool ReloadingGraphs();

}  // namespace gamelib
