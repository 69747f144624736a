// The base of a wrapper of a service: Forwarding<System> passes each operation
// on to the service it wraps (inner_), so that a wrapper overrides only what it
// changes. Each is written out from its service's operation list, for the
// services the replay wraps (replay_wrappers.h).
#pragma once

#include "platform/display.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/window.h"

namespace platform {

template <typename Interface>
class Forwarding;

// Opens the class of one interface; its operations and the closing brace follow.
#define PLATFORM_FORWARDING(Interface)                         \
  template <>                                                  \
  class Forwarding<Interface> : public Interface {             \
   public:                                                     \
    explicit Forwarding(Interface* inner) : inner_(inner) {}   \
                                                               \
   protected:                                                  \
    Interface* inner_;                                         \
                                                               \
   public:
#define PLATFORM_OPERATION PLATFORM_FORWARD

PLATFORM_FORWARDING(System)
#include "platform/system_operations.h"
};
PLATFORM_FORWARDING(Display)
#include "platform/display_operations.h"
};
PLATFORM_FORWARDING(Input)
#include "platform/input_operations.h"
};
PLATFORM_FORWARDING(Window)
#include "platform/window_operations.h"
};

#undef PLATFORM_OPERATION
#undef PLATFORM_FORWARDING

}  // namespace platform
