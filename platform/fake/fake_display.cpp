/*
 * Scripts the display service for tests over a shared virtual clock. Mode changes are recorded as
 * strings and accepted by a test's predicate or a default rule. Present copies the picture so that
 * it outlives the caller's pixels, and vertical-blank queries read a VBlankClock at the system's
 * time. Poll advances that time by pollAdvanceUs on each call, so repeated InVerticalBlank or
 * ScanLine calls walk through a frame; without system_, time stays at zero.
 */
#include "fake_display.h"

#include <cstring>


namespace platform {
namespace {

DisplayMode Masked(int w, int h, int bits, int refresh) {
  DisplayMode m{w, h, bits, refresh, 0, 0, 0, 0};
  // Masks are set only for 16 and 32 bits, so 8-bit and other depths keep zero masks.
  if (bits == 16) m.redMask = 0xF800, m.greenMask = 0x07E0, m.blueMask = 0x001F;
  if (bits == 32) m.redMask = 0xFF0000, m.greenMask = 0xFF00, m.blueMask = 0xFF;
  return m;
}

}  // namespace

bool FakeDisplay::Open() {
  if (failOpen) return false;
  open = true;
  return true;
}

bool FakeDisplay::IsOpen() { return open; }

void FakeDisplay::Close() {
  open = false;
  fullScreen = false;
}

DisplayDriverInfo FakeDisplay::DriverInfo() {
  DisplayDriverInfo info;
  info.driver = "fake";
  info.version[0] = 1;
  info.version[1] = 2;
  info.version[2] = 3;
  info.version[3] = 4;
  info.description = "Fake display";
  info.totalMemory = 64ull << 20;
  info.freeMemory = 32ull << 20;
  return info;
}

DisplayMode FakeDisplay::DesktopMode() { return desktop; }

bool FakeDisplay::SetFullScreenMode(int width, int height, int bits, int refresh) {
  // Each request is logged before it is judged, as for example 640x480x16@60, so refused attempts
  // show in modeRequests too.
  modeRequests.push_back(std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(bits) + "@" +
                         std::to_string(refresh));
  bool ok;
  if (accept) ok = accept(width, height, bits, refresh);
  else ok = (bits == 8 || bits == 16 || bits == 32) && width <= desktop.width && height <= desktop.height &&
            (refresh == 0 || refresh == 60);
  // Even an accepted mode fails on a closed display, leaving mode and fullScreen as they were.
  if (!ok || !open) return false;
  mode = Masked(width, height, bits, refresh);
  fullScreen = true;
  return true;
}

void FakeDisplay::RestoreMode() {
  fullScreen = false;
  ++restores;
}

DisplayMode FakeDisplay::CurrentMode() { return fullScreen ? mode : desktop; }

// Draws nothing ahead: Present does it all.
void FakeDisplay::Stage(const Picture&, int, int, int, int) {}

bool FakeDisplay::Present(const Picture& p, int destX, int destY, int destWidth, int destHeight) {
  if (!open) return false;
  ++presents;
  if (presentSync) {
    ++syncedPresents;
    const VBlankClock monitor{desktop.refreshRate, desktop.height};
    // With blocking sync, the shared clock jumps to the desktop's next blank.
    if (syncBlocks && system_) system_->nowUs = monitor.NextBlankAfter(system_->nowUs);
  }
  lastPicture = p;
  lastDest[0] = destX, lastDest[1] = destY, lastDest[2] = destWidth, lastDest[3] = destHeight;
  const size_t bytes = static_cast<size_t>(p.pitch) * p.height;
  // The copy holds pitch times height bytes, and lastPicture is pointed at the copy instead of the
  // caller's pixels.
  lastPixels.assign(static_cast<const uint8_t*>(p.pixels), static_cast<const uint8_t*>(p.pixels) + bytes);
  lastPicture.pixels = lastPixels.data();
  return true;
}

uint64_t FakeDisplay::Poll() {
  if (!system_) return 0;
  system_->nowUs += static_cast<uint64_t>(pollAdvanceUs);
  return system_->nowUs;
}

// The blank keeps to the rate asked for, else to the desktop's.
VBlankClock FakeDisplay::Clock() const {
  const int rate = blankRate > 0 ? blankRate : desktop.refreshRate;
  // When neither source gives a rate above zero, the clock falls back to 60.
  return VBlankClock{rate > 0 ? rate : 60, desktop.height};
}

bool FakeDisplay::InVerticalBlank() {
  ++blankPolls;
  if (onBlankPoll) onBlankPoll(blankPolls);
  return Clock().BlankAt(Poll());
}

int FakeDisplay::ScanLine() { return Clock().LineAt(Poll()); }

int64_t FakeDisplay::UsUntilBlankAfter(int64_t delayUs) {
  const int64_t now = system_ ? static_cast<int64_t>(system_->nowUs.load()) : 0;
  const int64_t t = now + delayUs;
  // A negative target is clamped to zero before the clock is asked, and the answer is then made
  // relative to now: with now 1000 and delay -5000, the clock is asked from 0.
  return static_cast<int64_t>(Clock().NextBlankAfter(static_cast<uint64_t>(t < 0 ? 0 : t))) - now;
}

void FakeDisplay::SetBlankRate(int refresh) { blankRate = refresh; }

bool FakeDisplay::SetPresentSync(bool on) {
  if (!syncAvailable) return false;
  presentSync = on;
  return true;
}

bool FakeDisplay::TakeDeviceLost() {
  // The loss is reported only while full screen and only once, because the flag clears either way.
  const bool lost = deviceLost && fullScreen;
  deviceLost = false;
  return lost;
}

}  // namespace platform
