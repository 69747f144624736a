// Installs the fake platform services for a library test.
#pragma once

#include "platform/services.h"

namespace testsupport {

// Installs every fake service that exists (fresh instances) and returns them.
platform::ServiceSet InstallFakePlatform();

}  // namespace testsupport
