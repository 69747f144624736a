/*
 * Installs the services of a ServiceSet one by one: Install replaces whatever is installed,
 * InstallWhereMissing only fills the gaps, and AllServicesInstalled checks all seven interfaces.
 */
#include "platform/services.h"

namespace platform {
namespace {

template <typename Interface>
void Put(Interface* service, bool keepInstalled) {
  // A null member is skipped, so a partial set leaves the present service in place; with
  // keepInstalled, an installed service also stays.
  if (service && !(keepInstalled && Installed<Interface>())) Install<Interface>(service);
}

void PutAll(const ServiceSet& s, bool keepInstalled) {
  Put(s.system, keepInstalled);
  Put(s.window, keepInstalled);
  Put(s.display, keepInstalled);
  Put(s.input, keepInstalled);
  Put(s.audio, keepInstalled);
  Put(s.glyphs, keepInstalled);
  Put(s.codec, keepInstalled);
}

}  // namespace

void Install(const ServiceSet& services) { PutAll(services, false); }

void InstallWhereMissing(const ServiceSet& services) { PutAll(services, true); }

bool AllServicesInstalled() {
  return Installed<System>() && Installed<Window>() && Installed<Display>() && Installed<Input>() &&
         Installed<Audio>() && Installed<Glyphs>() && Installed<Codec>();
}

}  // namespace platform
