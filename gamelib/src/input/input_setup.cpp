// Bringing the keyboard, mouse and joypads up and down.
#include "core/log.h"
#include "core/runtime.h"
#include "gamelib/gamelib.h"
#include "input/input_device.h"
#include "input/input_state.h"
#include "input_text.h"
#include "platform/services.h"
#include "platform/system.h"
#include "workers.h"

namespace gamelib {

using platform::Device;
using platform::DeviceStep;

namespace {
// The one input state, zero-initialised before any code runs; Input hands out this object.
constinit InputState g_input;
}

InputState& Input() { return g_input; }

void ResetInput() { g_input = InputState{}; }

namespace {

// Creates, then initialises, the system object, releasing it if initialisation fails. On success
// one log indent stays open; InitInput closes it at its end.
bool CreateInputObject(platform::Input& service) {
  LogText(input_text::kInit);
  LogIndent();
  LogText(input_text::kGetObject);
  if (!service.Setup(Device::System, DeviceStep::CreateObject, 0)) {
    LogFailure(input_text::kGetFailed);
    return false;
  }
  LogText(input_text::kSucceeded);
  LogIndent();
  LogText(input_text::kInitContinues);
  if (!service.Setup(Device::System, DeviceStep::InitObject, 0)) {
    LogFailure(input_text::kInitFailed);
    service.Release(Device::System, 0);
    return false;
  }
  LogText(input_text::kInitSucceeded);
  LogUnindent();
  return true;
}

// Runs the steps of one pad; the first failing step's message is logged.
bool ConfigurePad(platform::Input& service, int pad) {
  struct Step {
    DeviceStep step;
    const Message* failure;  // null: a failure is ignored
  };
  // The steps run in this order. Z and Rz ranges and dead zones have no message, so their failure
  // is ignored.
  static const Step kSteps[] = {
      {DeviceStep::DataFormat, &input_text::kPadDataFormatFailed},
      {DeviceStep::CooperativeLevel, &input_text::kPadCooperativeLevelFailed},
      {DeviceStep::RangeX, &input_text::kPadRangeXFailed},
      {DeviceStep::RangeY, &input_text::kPadRangeYFailed},
      {DeviceStep::RangeZ, nullptr},
      {DeviceStep::RangeRz, nullptr},
      {DeviceStep::DeadZoneX, &input_text::kPadDeadZoneXFailed},
      {DeviceStep::DeadZoneY, &input_text::kPadDeadZoneYFailed},
      {DeviceStep::DeadZoneZ, nullptr},
      {DeviceStep::DeadZoneRz, nullptr},
  };
  for (const Step& s : kSteps) {
    // Moves on when the step succeeded or is optional. The first required failure releases the pad
    // and rejects it.
    if (service.Setup(Device::Pad, s.step, pad) || !s.failure) continue;
    service.Release(Device::Pad, pad);
    LogText(*s.failure);
    return false;
  }
  return true;
}

// The record a new pad takes: the first one an unplugged pad left, else the
// next one; 8 when all are in use.
int FreeRecord() {
  // E.g. padCount 3 with padDevice {0,-1,2} gives 1; with {0,1,2} it gives 3. Callers stop adding
  // once this reaches 8.
  const InputState& in = Input();
  for (int i = 0; i < in.padCount; ++i) {
    if (in.padDevice[i] < 0) return i;
  }
  return in.padCount;
}

// One enumerated device; returns false when enumeration should stop.
bool AddPad(platform::Input& service, int device) {
  // A device that fails any step is skipped, and enumeration goes on with the next. The result of
  // Acquire is not checked. The record is cleared before it takes the device, and padCount grows
  // only when the record is appended.
  InputState& in = Input();
  LogText(input_text::kDeviceFound);
  if (!service.Setup(Device::Pad, DeviceStep::Create, device)) {
    LogText(input_text::kDeviceFailed);
    return true;
  }
  const platform::PadInfo info = service.PadDescription(device);
  LogIndent();
  LogFormat(input_text::kDeviceName, info.instanceName.c_str());
  LogFormat(input_text::kProductName, info.productName.c_str());
  LogUnindent();
  if (!ConfigurePad(service, device)) return true;
  // Pads without force feedback simply have no effects.
  service.Setup(Device::Pad, DeviceStep::Effects, device);
  if (!service.Setup(Device::Pad, DeviceStep::Notification, device)) {
    service.Release(Device::Pad, device);
    LogText(input_text::kPadEventFailed);
    return true;
  }
  service.Acquire(Device::Pad, device);
  const int record = FreeRecord();
  in.pads[record] = PadRecord{};
  in.padDevice[record] = device;
  if (record == in.padCount) in.padCount++;
  LogText(input_text::kPadAdded);
  // Enumeration stops only once all 8 records hold a pad.
  return FreeRecord() < 8;
}

// Unacquires, stops both effect kinds, then releases the device.
void ReleasePad(platform::Input& service, int device) {
  service.Unacquire(Device::Pad, device);
  service.StopEffect(device, platform::PadEffect::Constant);
  service.StopEffect(device, platform::PadEffect::Periodic);
  service.Release(Device::Pad, device);
}

// Whether a device index already sits in a record; emptied records hold -1 and never match.
bool HasRecord(int device) {
  const InputState& in = Input();
  for (int i = 0; i < in.padCount; ++i) {
    if (in.padDevice[i] == device) return true;
  }
  return false;
}

void SetUpPads(platform::Input& service) {
  LogText(input_text::kPadInit);
  // Records are rebuilt from scratch: padCount restarts at 0 before every device is offered.
  Input().padCount = 0;
  const int found = service.EnumeratePads();
  for (int device = 0; device < found; ++device) {
    if (!AddPad(service, device)) break;
  }
  LogText(input_text::kPadInitDone);
}

// Any failure here exits fatally. The mouse is released first when it was already created.
void SetUpMouse(platform::Input& service) {
  LogText(input_text::kMouseInit);
  if (!service.Setup(Device::Mouse, DeviceStep::Create, 0)) FatalExit(input_text::kMouseFailed);
  if (!service.Setup(Device::Mouse, DeviceStep::DataFormat, 0)) {
    service.Release(Device::Mouse, 0);
    FatalExit(input_text::kMouseDataFormatFailed);
  }
  if (!service.Setup(Device::Mouse, DeviceStep::CooperativeLevel, 0)) {
    service.Release(Device::Mouse, 0);
    FatalExit(input_text::kMouseCooperativeLevelFailed);
  }
  Input().mouseExists = true;
  LogText(input_text::kInitSucceeded);
}

// Returns 1 when the keyboard's event notice could not be set up, else 0.
int SetUpKeyboard(platform::Input& service) {
  // keyboardExists is set right after creation, so TermInput releases the keyboard even if a later
  // step fails. A failed buffer size is only logged. A failed notice returns 1 before acquiring,
  // leaving the refresh time unset. Acquire gets a second try before the fatal exit.
  InputState& in = Input();
  LogText(input_text::kKeyboardInit);
  if (!service.Setup(Device::Keyboard, DeviceStep::Create, 0)) FatalExit(input_text::kKeyboardFailed);
  in.keyboardExists = true;
  if (!service.Setup(Device::Keyboard, DeviceStep::DataFormat, 0)) {
    FatalExit(input_text::kKeyboardDataFormatFailed);
  }
  if (!service.Setup(Device::Keyboard, DeviceStep::CooperativeLevel, 0)) {
    FatalExit(input_text::kKeyboardCooperativeLevelFailed);
  }
  if (!service.Setup(Device::Keyboard, DeviceStep::BufferSize, 0)) {
    LogText(input_text::kKeyboardPropertyFailed);
  }
  if (!service.Setup(Device::Keyboard, DeviceStep::Notification, 0)) {
    LogText(input_text::kKeyboardEventFailed);
    return 1;
  }
  if (!service.Acquire(Device::Keyboard, 0) && !service.Acquire(Device::Keyboard, 0)) {
    FatalExit(input_text::kKeyboardFailed);
  }
  LogText(input_text::kInitSucceeded);
  in.keyRefreshTime = platform::SystemService().Milliseconds();
  in.keyRefreshedOnce = true;
  return 0;
}

}  // namespace

// Does nothing while the object exists; otherwise starts from a fresh state. Returns -1 when the
// system object fails. Devices come up in this order: pads, mouse, keyboard.
int InitInput() {
  InputState& in = Input();
  if (in.objectExists) return 0;
  in = InputState{};
  platform::Input& service = platform::InputService();
  if (!CreateInputObject(service)) return -1;
  in.objectExists = true;
  DoProcessMessage();
  SetUpPads(service);
  SetUpMouse(service);
  // Returning 1 skips the closing unindent and the done message.
  if (SetUpKeyboard(service) == 1) return 1;
  LogUnindent();
  LogText(input_text::kInitDone);
  return 0;
}

// Releases pads still in records, then the keyboard and mouse, and the system object last. The
// cleared flags let InitInput run again.
void TermInput() {
  InputState& in = Input();
  if (!in.objectExists) return;
  platform::Input& service = platform::InputService();
  LogText(input_text::kEndDone);
  for (int i = 0; i < in.padCount; ++i) {
    if (in.padDevice[i] >= 0) ReleasePad(service, in.padDevice[i]);
  }
  in.padCount = 0;
  if (in.keyboardExists) {
    service.Unacquire(Device::Keyboard, 0);
    service.Release(Device::Keyboard, 0);
    in.keyboardExists = false;
  }
  if (in.mouseExists) {
    service.Unacquire(Device::Mouse, 0);
    service.Release(Device::Mouse, 0);
    in.mouseExists = false;
  }
  service.Release(Device::System, 0);
  in.objectExists = false;
}

// Each recorded pad and the keyboard are unacquired, then acquired again; the mouse is not
// touched.
void ReacquireInputDevices() {
  InputState& in = Input();
  if (!in.objectExists) return;
  platform::Input& service = platform::InputService();
  for (int i = 0; i < in.padCount; ++i) {
    if (in.padDevice[i] < 0) continue;
    service.Unacquire(Device::Pad, in.padDevice[i]);
    service.Acquire(Device::Pad, in.padDevice[i]);
  }
  if (in.keyboardExists) {
    service.Unacquire(Device::Keyboard, 0);
    service.Acquire(Device::Keyboard, 0);
  }
}

// Pads come and go while the game runs. One unplugged reads as released and
// leaves its record empty, so the other pads keep their numbers; one plugged
// in takes the first empty record (a pad plugged back is the same pad number
// again) or the next one.
void FollowPadChanges() {
  // Runs only when the service reports a change. E.g. devices 0, 1, 2 in records 0 to 2:
  // unplugging device 1 empties record 1, while padCount stays 3. The next new pad then takes
  // record 1.
  InputState& in = Input();
  platform::Input& service = platform::InputService();
  if (!in.objectExists || !service.TakePadsChanged()) return;
  for (int i = 0; i < in.padCount; ++i) {
    const int device = in.padDevice[i];
    if (device < 0 || service.PadAttached(device)) continue;
    ReleasePad(service, device);
    in.pads[i] = PadRecord{};
    in.padDevice[i] = -1;
  }
  const int found = service.EnumeratePads();
  // Only attached devices without a record are added, and only while a record below 8 is free.
  for (int device = 0; device < found && FreeRecord() < 8; ++device) {
    if (HasRecord(device) || !service.PadAttached(device)) continue;
    if (!AddPad(service, device)) break;
  }
}

}  // namespace gamelib
