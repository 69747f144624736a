// The test display service: modes that can be refused, a desktop of any size
// and depth, a device that can be lost, presents counted, and a vertical
// blank driven by the fake system's clock (each status poll moves it on).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fake_system.h"
#include "platform/display.h"
#include "platform/vblank_clock.h"

namespace platform {

class FakeDisplay : public Display {
 public:
  explicit FakeDisplay(FakeSystem* system = nullptr) : system_(system) {}
#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/display_operations.h"
#undef PLATFORM_OPERATION

  // What a test scripts.
  bool failOpen = false;
  DisplayMode desktop{1920, 1080, 32, 60, 0xFF0000, 0xFF00, 0xFF, 0};
  // A mode (width, height, bits, refresh) is accepted when this says so;
  // by default every 8/16/32-bit mode within the desktop at 0 or 60 Hz.
  std::function<bool(int, int, int, int)> accept;
  bool deviceLost = false;
  int pollAdvanceUs = 50;
  // Runs at every look at the blank status, with the number of looks so far
  // (from 1): a test scripts what happens while the library waits.
  std::function<void(int)> onBlankPoll;
  // The monitor's own sync: whether the renderer takes it, and whether a
  // present with it on really waits (to the desktop rate's next blank).
  bool syncAvailable = false;
  bool syncBlocks = false;

  // What the library did.
  bool open = false;
  bool fullScreen = false;
  DisplayMode mode;
  std::vector<std::string> modeRequests;  // "w x h x bits @ refresh"
  int presents = 0;
  int restores = 0;
  int blankPolls = 0;
  int blankRate = 0;  // what the library asked the blank to keep to
  bool presentSync = false;
  int syncedPresents = 0;  // presents made with the monitor's sync on
  Picture lastPicture;
  int lastDest[4] = {};
  std::vector<uint8_t> lastPixels;

 private:
  uint64_t Poll();
  VBlankClock Clock() const;
  FakeSystem* system_;
};

}  // namespace platform
