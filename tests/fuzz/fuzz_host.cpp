// Every fuzz target is a program of its own and chooses its services before
// libFuzzer's main runs: the host's, as the game's; a target that needs others
// installs them over these.
#include "platform/host_services.h"

namespace {

struct HostServicesFirst {
  HostServicesFirst() { platform::Install(platform::SdlServices()); }
} g_hostServicesFirst;

}  // namespace
