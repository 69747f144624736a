#include "fake_platform.h"

#include "fake_services.h"

namespace testsupport {

platform::ServiceSet InstallFakePlatform() {
  // A new set each call; the previous one is deleted.
  static platform::FakeServices* fakes = nullptr;
  delete fakes;
  fakes = new platform::FakeServices();
  const platform::ServiceSet set = platform::SetOf(*fakes);
  platform::Install(set);
  return set;
}

}  // namespace testsupport
