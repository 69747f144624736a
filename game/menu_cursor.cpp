/*
 * MoveMenuCursor itself ignores FreshPress. A caller that wants one move per press tests
 * FreshPress first, as the option screen does.
 */
#include "menu_cursor.h"

#include "draw.h"
#include "input.h"
#include "state.h"

void DrawMenuCursor(int x, int y) { DrawSprite(x, y, 192, 288, 16, 16); }

void MoveMenuCursor() {
  if (Game.Pad & PadUp) {
    --Game.Cursor;
    PlayEffect(Game.StepSound);
  } else if (Game.Pad & PadDown) {
    ++Game.Cursor;
    PlayEffect(Game.StepSound);
  }
}
