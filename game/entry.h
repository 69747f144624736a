// The game's entry: start-up, frame loop, shutdown. Returns the process result.
#pragma once

#include "language.h"

// displaySetting 0 to 2 starts in that display setting for this run only
// (config.ini is left as it is); -1 takes config.ini's. The game's texts are
// shown in `language`.
int GameMain(int displaySetting = -1, Language language = Language::Japanese);
