#include "fake_platform.h"

#include "fake_input.h"
#include "fake_system.h"

namespace testsupport {

platform::ServiceSet InstallFakePlatform() {
  static platform::FakeSystem* system = nullptr;
  delete system;
  system = new platform::FakeSystem();
  static platform::FakeInput* input = nullptr;
  delete input;
  input = new platform::FakeInput();
  platform::ServiceSet set;
  set.system = system;
  set.input = input;
  platform::InstallServices(set);
  return set;
}

}  // namespace testsupport
