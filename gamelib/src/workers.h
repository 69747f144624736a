// The workers behind the public operations. Each locked entry point takes the
// call lock and calls its worker DoName; the worker lives in the area that owns
// the operation.
#pragma once

#include "gamelib/gamelib.h"

namespace gamelib {

#define GAMELIB_LOCKED(Ret, Name, Params, Args) Ret Do##Name Params;
#define GAMELIB_CLOSING GAMELIB_LOCKED
#define GAMELIB_PURE(Ret, Name, Params, Args)
#include "gamelib/operation_list.h"
#undef GAMELIB_LOCKED
#undef GAMELIB_CLOSING
#undef GAMELIB_PURE

}  // namespace gamelib
