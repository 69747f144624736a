// The input rules every screen shares.
#pragma once

#include "gamelib/gamelib.h"

// The decide keys, one bit each: Z, X, C, A, S, D and Space (or pad buttons 1-6, 10).
constexpr int DecideBits[] = {PadButton(0), PadButton(1), PadButton(2), PadButton(3),
                              PadButton(4), PadButton(5), PadButton(9)};

// True when the mask is exactly one decide key: a decide key held together with
// anything else (another decide key, a direction) is no decide press.
bool IsDecideMask(int pad);
// This frame's Pad is a decide press.
bool DecideButtons();
// The previous frame had no input at all.
bool FreshPress();
