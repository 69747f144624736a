// The game's entry: start-up, frame loop, shutdown. Returns the process result.
#pragma once

int GameMain();
