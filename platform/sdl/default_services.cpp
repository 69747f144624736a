// The services the real program runs on.
#include "platform/services.h"
#include "sdl/host_system.h"

namespace platform {

ServiceSet MakeDefaultServices() {
  static HostSystem system;
  ServiceSet set;
  set.system = &system;
  return set;
}

}  // namespace platform
