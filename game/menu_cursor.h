// The 16x16 cursor of the menu and the option screen.
#pragma once

void DrawMenuCursor(int x, int y);
// Moves Game.Cursor one item up or down when the pad has the up or down bit
// (up wins), with the step sound. The caller wraps the cursor.
void MoveMenuCursor();
