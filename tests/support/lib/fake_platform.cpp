#include "fake_platform.h"

#include "fake_input.h"
#include "fake_system.h"
#include "fake_window.h"

namespace testsupport {

platform::ServiceSet InstallFakePlatform() {
  static platform::FakeSystem* system = nullptr;
  delete system;
  system = new platform::FakeSystem();
  static platform::FakeInput* input = nullptr;
  delete input;
  input = new platform::FakeInput();
  static platform::FakeWindow* window = nullptr;
  delete window;
  window = new platform::FakeWindow();
  platform::ServiceSet set;
  set.system = system;
  set.input = input;
  set.window = window;
  platform::InstallServices(set);
  return set;
}

}  // namespace testsupport
