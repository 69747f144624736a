// The input rules every screen shares.
#pragma once

// The decide keys, one bit each: Z, X, C, A, S, D and Space (or pad buttons 1-6, 10).
constexpr int DecideBits[] = {0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0200, 0x2000};
constexpr int PadDown = 0x0001, PadLeft = 0x0002, PadRight = 0x0004, PadUp = 0x0008;

// True when the mask is exactly one decide key: a decide key held together with
// anything else (another decide key, a direction) is no decide press.
bool IsDecideMask(int pad);
// This frame's Pad is a decide press.
bool DecideButtons();
// The previous frame had no input at all.
bool FreshPress();
