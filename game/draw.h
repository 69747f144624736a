// Small drawing and sound helpers shared by the screens.
#pragma once

unsigned int White();
unsigned int Black();

// A filled black rectangle, right and bottom exclusive.
void FillBlack(int x1, int y1, int x2, int y2);
// Text with no edge colour, horizontal.
void DrawString(int x, int y, const char* text, unsigned int color, int font);
// A number as "%d", formatted into Game.TextBuffer.
void DrawNumber(int x, int y, int value, unsigned int color, int font);
// A character as "%c", formatted into Game.TextBuffer.
void DrawLetter(int x, int y, char letter, unsigned int color, int font);
// A colour-keyed part of the sprite sheet.
void DrawSprite(int x, int y, int srcX, int srcY, int width, int height, int mirrored = 0);

// A sound effect from its start, in the background.
void PlayEffect(int sound);
// A looping piece of music from its start.
void PlayLoop(int sound);
