// The names gamelib.h gives key codes and pad bits are checked here against
// the library's own lists: a key of the host keyboard without its name, or a
// name whose value drifted, does not build.
#include "gamelib/gamelib.h"

namespace gamelib {

#define HOST_KEY(usage, keyCode, virtualKey) static_assert(KEY_##usage == (keyCode), "KEY_" #usage);
#include "platform/key_list.h"
#undef HOST_KEY

static_assert(PAD_DOWN == PadDown && PAD_LEFT == PadLeft && PAD_RIGHT == PadRight && PAD_UP == PadUp);
#define PAD_BUTTON_NAMED(n) static_assert(PAD_BUTTON_##n == PadButton(n), "PAD_BUTTON_" #n);
PAD_BUTTON_NAMED(0) PAD_BUTTON_NAMED(1) PAD_BUTTON_NAMED(2) PAD_BUTTON_NAMED(3) PAD_BUTTON_NAMED(4)
PAD_BUTTON_NAMED(5) PAD_BUTTON_NAMED(6) PAD_BUTTON_NAMED(7) PAD_BUTTON_NAMED(8) PAD_BUTTON_NAMED(9)
PAD_BUTTON_NAMED(10) PAD_BUTTON_NAMED(11) PAD_BUTTON_NAMED(12) PAD_BUTTON_NAMED(13) PAD_BUTTON_NAMED(14)
PAD_BUTTON_NAMED(15) PAD_BUTTON_NAMED(16) PAD_BUTTON_NAMED(17) PAD_BUTTON_NAMED(18) PAD_BUTTON_NAMED(19)
PAD_BUTTON_NAMED(20) PAD_BUTTON_NAMED(21) PAD_BUTTON_NAMED(22) PAD_BUTTON_NAMED(23)
#undef PAD_BUTTON_NAMED

}  // namespace gamelib
