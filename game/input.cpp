/*
 * Answers from Game.Pad and Game.PadHeldFrames, which the frame loop updates before any scene
 * runs.
 */
#include "input.h"

#include "state.h"

bool IsDecideMask(int pad) {
  for (int bit : DecideBits) {
    if (pad == bit) return true;
  }
  return false;
}

bool DecideButtons() { return IsDecideMask(Game.Pad); }

bool FreshPress() { return Game.PadHeldFrames == 0; }
