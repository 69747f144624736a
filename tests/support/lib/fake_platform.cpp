#include "fake_platform.h"

#include "fake_system.h"

namespace testsupport {

platform::ServiceSet InstallFakePlatform() {
  static platform::FakeSystem* system = nullptr;
  delete system;
  system = new platform::FakeSystem();
  platform::ServiceSet set;
  set.system = system;
  platform::InstallServices(set);
  return set;
}

}  // namespace testsupport
