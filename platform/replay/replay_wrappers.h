#pragma once

#include "platform/display.h"
#include "platform/input.h"
#include "platform/system.h"

namespace platform {

// The clock: real while recording, a fixed frame clock while replaying.
class ReplaySystem : public System {
 public:
  explicit ReplaySystem(System* inner) : inner_(inner) {}
  uint32_t Milliseconds() override;
  uint64_t Counter() override;
  uint64_t CounterFrequency() override;
  void SleepMs(uint32_t ms) override;
  void SleepUntil(uint64_t counter) override;
  MemoryStatus Memory() override { return inner_->Memory(); }
  std::string OsDescription() override { return inner_->OsDescription(); }
  OsVersion Version() override { return inner_->Version(); }
  CpuInfo Cpu() override { return inner_->Cpu(); }
  uint64_t TimeStampCounter() override { return inner_->TimeStampCounter(); }
  uint32_t TimerMinimumPeriodMs() override { return inner_->TimerMinimumPeriodMs(); }
  std::string CurrentDirectory() override { return inner_->CurrentDirectory(); }
  bool SetCurrentDirectory(const std::string& path) override { return inner_->SetCurrentDirectory(path); }
  bool AcquireSingleInstance(const std::string& key) override { return inner_->AcquireSingleInstance(key); }
  void ReleaseSingleInstance() override { inner_->ReleaseSingleInstance(); }
  bool DebugOutputHeard() override { return inner_->DebugOutputHeard(); }

 private:
  System* inner_;
};

// Keys and the first pad: recorded from the real devices, or read from the tape.
class ReplayInput : public Input {
 public:
  explicit ReplayInput(Input* inner) : inner_(inner) {}
  bool Setup(Device device, DeviceStep step, int pad) override;
  void Release(Device device, int pad) override;
  int EnumeratePads() override;
  PadInfo PadDescription(int pad) override;
  bool PadAttached(int pad) override;
  bool TakePadsChanged() override;
  bool ReadKeyboard(uint8_t state[256]) override;
  void ReadVirtualKeys(uint8_t state[256]) override;
  bool KeyboardSignalled() override;
  void ResetKeyboardSignal() override;
  bool ReadPad(int pad, PadState* state) override;
  bool PadSignalled(int pad) override;
  void ResetPadSignal(int pad) override;
  bool Acquire(Device device, int pad) override;
  void Unacquire(Device device, int pad) override;
  bool HasEffect(int pad, PadEffect effect) override;
  void StartEffect(int pad, PadEffect effect) override;
  void StopEffect(int pad, PadEffect effect) override;

 private:
  Input* inner_;
};

// Counts frames at each frame's own present and saves the chosen ones.
class ReplayDisplay : public Display {
 public:
  explicit ReplayDisplay(Display* inner) : inner_(inner) {}
  bool Open() override { return inner_->Open(); }
  void Close() override { inner_->Close(); }
  bool IsOpen() override { return inner_->IsOpen(); }
  DisplayDriverInfo DriverInfo() override { return inner_->DriverInfo(); }
  DisplayMode DesktopMode() override { return inner_->DesktopMode(); }
  bool SetFullScreenMode(int width, int height, int bits, int refresh) override {
    return inner_->SetFullScreenMode(width, height, bits, refresh);
  }
  void RestoreMode() override { inner_->RestoreMode(); }
  DisplayMode CurrentMode() override { return inner_->CurrentMode(); }
  void Stage(const Picture& picture, int destX, int destY, int destWidth, int destHeight) override {
    inner_->Stage(picture, destX, destY, destWidth, destHeight);
  }
  bool Present(const Picture& picture, int destX, int destY, int destWidth, int destHeight) override;
  bool InVerticalBlank() override { return inner_->InVerticalBlank(); }
  int ScanLine() override { return inner_->ScanLine(); }
  void SetBlankRate(int refresh) override { inner_->SetBlankRate(refresh); }
  int64_t UsUntilBlankAfter(int64_t delayUs) override { return inner_->UsUntilBlankAfter(delayUs); }
  // The frame clock paces every frame: the monitor's sync stays off.
  bool SetPresentSync(bool) override { return false; }
  bool TakeDeviceLost() override { return inner_->TakeDeviceLost(); }

 private:
  Display* inner_;
};

}  // namespace platform
