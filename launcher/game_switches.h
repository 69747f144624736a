// Zumbat's own names for the library's switches. The game has always been
// recorded, replayed and limited with ZUMBAT_RECORD and the like; the library
// reads GAMELIB_RECORD and the like, so each one given under the game's name is
// handed on under the library's before the host's services are made. Under
// both names, the game's wins.
#pragma once

namespace launcher {

void HandGameSwitchesToLibrary();

}  // namespace launcher
