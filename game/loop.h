// The frame loop's pieces, so that tests can run frames one at a time.
#pragma once

// The loop goes on while the window is open and Escape is not held.
bool LoopContinues();
// One pass: pad bookkeeping, the full-screen key, clear, the scene's steps, present, pacing.
void RunFrame();

// Frames last at least this long from their time stamp, in milliseconds.
constexpr unsigned int MinimumFrameMs = 11;
