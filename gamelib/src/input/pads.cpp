// Joypads: refresh, the merged pad-and-keyboard mask, vibration timing.
#include "core/runtime.h"
#include "gamelib/gamelib.h"
#include "input/input_device.h"
#include "input/input_state.h"
#include "input/pad_bits.h"
#include "input/reads.h"
#include "platform/services.h"
#include "platform/system.h"
#include "workers.h"

namespace gamelib {
namespace {

// -1 for an index above 7, else 0.
int RefreshPad(int index) {
  if (index > 7) return -1;
  InputState& in = Input();
  PadRecord& pad = in.pads[index];
  platform::Input& service = platform::InputService();
  const int device = in.padDevice[index];
  if (device < 0) return 0;  // unplugged: reads as released
  const uint32_t now = platform::SystemService().Milliseconds();
  const bool signalled = service.PadSignalled(device);
  // The pad is read at most once per millisecond unless the device has signalled.
  if (pad.readOnce && pad.lastRead == now && !signalled) return 0;
  // The timestamp is set before the read, so a failed read still uses up this millisecond.
  pad.lastRead = now;
  pad.readOnce = true;
  platform::PadState fresh;
  bool ok = service.ReadPad(device, &fresh);
  if (!ok) {
    // Messages are pumped around the reacquire. A nonzero result from either pump returns -1 and
    // keeps the last state.
    if (DoProcessMessage() != 0) return -1;
    service.Acquire(platform::Device::Pad, device);
    if (DoProcessMessage() != 0) return -1;
    ok = service.ReadPad(device, &fresh);
  }
  // On failure the last good state stays, so the pad keeps reporting what it last read.
  if (ok) pad.state = fresh;
  if (signalled) service.ResetPadSignal(device);
  return 0;
}

}  // namespace

// The low bits of inputType select a pad, counting from 1; InputKeyboard adds keyboard bits. For
// example, InputKeyboard|2 with three pads returns pad 2's bits ORed with the keyboard's bits.
int DoGetPadState(int inputType) {
  int setup = 0;
  if (!PrepareInputRead(&setup)) return setup;
  FollowPadChanges();
  InputState& in = Input();
  const int pad = inputType & ~InputKeyboard;
  const bool keyboard = (inputType & InputKeyboard) != 0;
  int mask = 0;
  // With the keyboard flag set, an out-of-range pad number still yields the keyboard bits. With no
  // pads, the call falls through and returns 0 or the keyboard bits.
  if (in.padCount > 0 && (pad < 1 || pad > in.padCount) && !keyboard) return 0;
  if (pad >= 1 && pad <= in.padCount) {
    // RefreshPad's result is ignored, so a failed refresh reports the stored state.
    RefreshPad(pad - 1);
    mask |= PadBits(in.pads[pad - 1].state);
  }
  if (keyboard) {
    RefreshKeyboard();
    mask |= KeyboardBits(in.keyState);
  }
  return mask;
}

// Only pads that are vibrating and have a limit count time. The elapsed total grows by the time
// since the last update. For example, with a limit of 500, elapsed 300 and last update at 1000, an
// update at 1250 gives 550 and turns vibration off.
void UpdatePadVibration() {
  InputState& in = Input();
  const uint32_t now = platform::SystemService().Milliseconds();
  for (int i = 0; i < in.padCount; ++i) {
    PadRecord& pad = in.pads[i];
    if (!pad.vibrationOn || pad.durationLimit < 0) continue;
    // A timer that went backwards restarts the count.
    if (now < pad.lastVibrationUpdate) {
      pad.elapsed = 0;
    } else {
      pad.elapsed += static_cast<int>(now - pad.lastVibrationUpdate);
    }
    pad.lastVibrationUpdate = now;
    if (pad.elapsed >= pad.durationLimit) pad.vibrationOn = 0;
  }
  // Effects are switched after the timing pass, so a pad whose time ran out stops on this call.
  SwitchPadVibrationEffects();
}

// The constant effect runs while a pad vibrates and the application is active. The periodic effect
// also needs power above 5000. Start and stop are called only on a change, which effectStarted
// tracks, and effects the device lacks are skipped.
void SwitchPadVibrationEffects() {
  InputState& in = Input();
  if (!in.objectExists) return;
  platform::Input& service = platform::InputService();
  const bool active = Runtime().activeFlag != 0;
  for (int i = 0; i < in.padCount; ++i) {
    PadRecord& pad = in.pads[i];
    const int device = in.padDevice[i];
    if (device < 0) continue;
    const bool wanted[2] = {active && pad.vibrationOn != 0, active && pad.vibrationOn != 0 && pad.power > 5000};
    const platform::PadEffect effects[2] = {platform::PadEffect::Constant, platform::PadEffect::Periodic};
    for (int e = 0; e < 2; ++e) {
      if (!service.HasEffect(device, effects[e]) || wanted[e] == pad.effectStarted[e]) continue;
      if (wanted[e]) {
        service.StartEffect(device, effects[e]);
      } else {
        service.StopEffect(device, effects[e]);
      }
      // The flag changes even though start and stop return nothing, so a failed call is not
      // retried.
      pad.effectStarted[e] = wanted[e];
    }
  }
}

}  // namespace gamelib
