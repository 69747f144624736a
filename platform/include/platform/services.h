// The platform seam: one small interface per service the library needs from
// the host (service_list.h). The library reaches the host only through what is
// installed (platform/install.h): the program installs its host's set, tests
// install the fake set or single services over it.
#pragma once

#include "platform/install.h"

namespace platform {

#define PLATFORM_SERVICE(Interface, member) class Interface;
#include "platform/service_list.h"
#undef PLATFORM_SERVICE

// One host's services, as its maker hands them out.
struct ServiceSet {
#define PLATFORM_SERVICE(Interface, member) Interface* member = nullptr;
#include "platform/service_list.h"
#undef PLATFORM_SERVICE
};

// The service in force, for its callers: SystemService(), WindowService() ...
#define PLATFORM_SERVICE(Interface, member) inline Interface& Interface##Service() { return Service<Interface>(); }
#include "platform/service_list.h"
#undef PLATFORM_SERVICE

// The set of a host's services, made by the host in its own order: one member
// of each service, named as in the list (system, window ...).
template <typename Host>
ServiceSet SetOf(Host& host) {
  ServiceSet set;
#define PLATFORM_SERVICE(Interface, member) set.member = &host.member;
#include "platform/service_list.h"
#undef PLATFORM_SERVICE
  return set;
}

namespace detail {
template <typename Interface>
void Put(Interface* service, bool keepInstalled) {
  if (service && !(keepInstalled && Installed<Interface>())) Install<Interface>(service);
}

inline void PutAll(const ServiceSet& set, bool keepInstalled) {
#define PLATFORM_SERVICE(Interface, member) Put(set.member, keepInstalled);
#include "platform/service_list.h"
#undef PLATFORM_SERVICE
}
}  // namespace detail

// Installs each service of the set; a null member keeps the one installed.
inline void Install(const ServiceSet& services) { detail::PutAll(services, false); }
// Installs the set's services only where none is installed yet.
inline void InstallWhereMissing(const ServiceSet& services) { detail::PutAll(services, true); }
// True when every service has an implementation installed.
inline bool AllServicesInstalled() {
#define PLATFORM_SERVICE(Interface, member) if (!Installed<Interface>()) return false;
#include "platform/service_list.h"
#undef PLATFORM_SERVICE
  return true;
}

}  // namespace platform
