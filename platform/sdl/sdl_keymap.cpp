/*
 * Builds the scan-code table from platform/key_list.h, one entry per HOST_KEY line, and counts its
 * entries.
 */
#include "sdl/sdl_keymap.h"

namespace platform {

const HostKey kHostKeys[] = {
#define HOST_KEY(usage, keyCode, virtualKey) {SDL_SCANCODE_##usage, keyCode, virtualKey},
#include "platform/key_list.h"
#undef HOST_KEY
};

const int kHostKeyCount = static_cast<int>(sizeof kHostKeys / sizeof kHostKeys[0]);

}  // namespace platform
