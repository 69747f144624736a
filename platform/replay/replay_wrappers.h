// The replay's wrappers of the services whose calls a play depends on: each
// overrides what it changes and passes the rest on to the service it wraps.
#pragma once

#include <string>
#include <thread>

#include "replay/forwarding.h"

namespace platform {

// The clock: real while recording, a fixed frame clock while replaying.
class ReplaySystem : public Forwarding<System> {
 public:
  using Forwarding::Forwarding;
  uint32_t Milliseconds() override;
  uint64_t Counter() override;
  uint64_t CounterFrequency() override;
  void SleepMs(uint32_t ms) override;
  void SleepUntil(uint64_t counter) override;
};

// Keys, the first pad and the mouse: recorded from the real devices, or read from the
// tape. A replay answers every input operation itself.
class ReplayInput : public Forwarding<Input> {
 public:
  using Forwarding::Forwarding;
#define PLATFORM_OPERATION PLATFORM_OVERRIDE
#include "platform/input_operations.h"
#undef PLATFORM_OPERATION
};

// While recording: tells the input's wrapper when the window's thread looks
// at its events, which is when a host takes new input in.
class ReplayWindow : public Forwarding<Window> {
 public:
  using Forwarding::Forwarding;
  bool Create(const std::string& title, const WindowRect& window, WindowStyle style) override;
  bool PeekEvent(WindowEvent* event) override;
  bool TakeEvent(WindowEvent* event) override;
  bool TakeEventOfKind(WindowEventKind kind, WindowEvent* event) override;

 private:
  void Looked();

  std::thread::id creator_;
};

// Counts frames at each frame's own present and saves the chosen ones.
class ReplayDisplay : public Forwarding<Display> {
 public:
  using Forwarding::Forwarding;
  bool Present(const Picture& picture, int destX, int destY, int destWidth, int destHeight) override;
  // The frame clock paces every frame: the monitor's sync stays off.
  bool SetPresentSync(bool) override { return false; }
};

}  // namespace platform
