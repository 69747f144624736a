/*
 * Fills each platform service still missing with the host's own, at every public entry.
 */
#include "core/default_host.h"

#include "platform/host_services.h"

namespace gamelib {

void InstallDefaultHostWhereMissing() {
  if (!platform::AllServicesInstalled()) platform::InstallWhereMissing(platform::HostServices());
}

}  // namespace gamelib
