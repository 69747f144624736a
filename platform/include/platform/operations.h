// How a service's operation list is written out. A class that declares the
// operations of a list defines PLATFORM_OPERATION as one of these around the
// list's inclusion:
//   #define PLATFORM_OPERATION PLATFORM_OVERRIDE
//   #include "platform/system_operations.h"
//   #undef PLATFORM_OPERATION
#pragma once

// The interface's own declaration.
#define PLATFORM_PURE(Ret, Name, Params, Args) virtual Ret Name Params = 0;
// An implementation's, defined elsewhere.
#define PLATFORM_OVERRIDE(Ret, Name, Params, Args) Ret Name Params override;
// A wrapper's, passing the call on to the service it wraps (platform/forwarding.h).
#define PLATFORM_FORWARD(Ret, Name, Params, Args) Ret Name Params override { return inner_->Name Args; }
