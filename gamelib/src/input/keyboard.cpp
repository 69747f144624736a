// The keyboard state: read from the device, with the common keys taken from
// the window's own key messages on the main thread.
#include <cstring>

#include "core/message.h"
#include "core/runtime.h"
#include "input/input_device.h"
#include "input/input_state.h"
#include "input/key_table.h"
#include "input/reads.h"
#include "platform/services.h"
#include "platform/system.h"
#include "workers.h"

namespace gamelib {
namespace {

// Copies virtual-key states into the buffer for the pairs in [begin, end).
void OverlayVirtualKeys(const uint8_t vk[256], int begin, int end) {
  // Both codes are masked to 0xFF, so any table entry stays inside the 256-byte arrays. A range
  // that spans the marker pair is fine, because the marker pair is skipped.
  for (int i = begin; i < end; ++i) {
    const VkKeyPair& pair = VkToKeyTable[i];
    if (pair.virtualKey == kVkTableMarker) continue;
    Input().keyState[pair.keyCode & 0xFF] = vk[pair.virtualKey & 0xFF];
  }
}

// The refreshedOnce flag is needed because keyRefreshTime starts at 0. Without it, a first call
// when the clock reads 0 would look like a repeat and be skipped.
bool SameMillisecond(uint32_t now) {
  const InputState& in = Input();
  return in.keyRefreshedOnce && in.keyRefreshTime == now;
}

int RefreshWithoutDevice() {
  InputState& in = Input();
  const uint32_t now = platform::SystemService().Milliseconds();
  // The buffer refreshes at most once per millisecond. A skipped call returns 0 and leaves the
  // buffer as it was.
  if (SameMillisecond(now)) return 0;
  in.keyRefreshTime = now;
  in.keyRefreshedOnce = true;
  uint8_t vk[256];
  platform::InputService().ReadVirtualKeys(vk);
  // The buffer is cleared first, so keys the table does not name read as released.
  std::memset(in.keyState, 0, sizeof in.keyState);
  int end = 0;
  while (VkToKeyTable[end].virtualKey != 0) ++end;
  OverlayVirtualKeys(vk, 0, end);
  return 1;
}

}  // namespace

int RefreshKeyboard() {
  InputState& in = Input();
  if (!in.keyboardExists) return RefreshWithoutDevice();
  platform::Input& service = platform::InputService();
  const uint32_t now = platform::SystemService().Milliseconds();
  const bool signalled = service.KeyboardSignalled();
  // A device signal forces a read even within the same millisecond.
  if (SameMillisecond(now) && !signalled) return 0;
  uint8_t fresh[256];
  if (!service.ReadKeyboard(fresh)) {
    // A failed read gets one reacquire and one more read. If both fail, the buffer and its
    // timestamp stay unchanged and the call returns 0.
    if (!service.Acquire(platform::Device::Keyboard, 0) || !service.ReadKeyboard(fresh)) return 0;
  }
  std::memcpy(in.keyState, fresh, sizeof fresh);
  in.keyRefreshTime = now;
  in.keyRefreshedOnce = true;
  // The signal is reset only after a successful read, so a missed change is read again on the next
  // call.
  if (signalled) service.ResetKeyboardSignal();
  // The key-message overlay is applied only on the main thread. Other threads see the device's
  // state alone.
  if (IsMainThread()) {
    uint8_t vk[256];
    service.ReadVirtualKeys(vk);
    OverlayVirtualKeys(vk, 0, kVkOverlayPairs);
  }
  return 1;
}

// The first read without an input object sets up input and returns InitInput's result instead of
// reading. Once a close has been posted, the read goes ahead without an object.
bool PrepareInputRead(int* setupResult) {
  WaitWhileInactive();
  if (!Input().objectExists && !Runtime().closePosted) {
    *setupResult = InitInput();
    return false;
  }
  return true;
}

int DoIsKeyPressed(int keyCode) {
  int setup = 0;
  if (!PrepareInputRead(&setup)) return setup;
  RefreshKeyboard();
  // The range check comes after the refresh, so an invalid code still refreshes the buffer.
  if (keyCode < 0 || keyCode > 255) return 0;
  return (Input().keyState[keyCode] & 0x80) ? 1 : 0;
}

}  // namespace gamelib
