/*
 * Thin wrappers that fill in the library's extra arguments: text with no edge colour, sprites
 * taken from Game.SpriteSheet with transparency on, and sounds played from their start.
 */
#include "draw.h"

#include <cstdio>

#include "gamelib/gamelib.h"
#include "state.h"

unsigned int White() { return MakeColor(255, 255, 255); }
unsigned int Black() { return MakeColor(0, 0, 0); }

void FillBlack(int x1, int y1, int x2, int y2) { DrawRectangle(x1, y1, x2, y2, Black(), 1); }

void DrawString(int x, int y, const char* text, unsigned int color, int font) {
  DrawTextWithFont(x, y, text, color, font, 0, 0);
}

void DrawNumber(int x, int y, int value, unsigned int color, int font) {
  // DrawNumber and DrawLetter share Game.TextBuffer, so its text holds only until the next call to
  // either. snprintf cuts any output that is too long to the buffer's size.
  std::snprintf(Game.TextBuffer, sizeof Game.TextBuffer, "%d", value);
  DrawString(x, y, Game.TextBuffer, color, font);
}

void DrawLetter(int x, int y, char letter, unsigned int color, int font) {
  std::snprintf(Game.TextBuffer, sizeof Game.TextBuffer, "%c", letter);
  DrawString(x, y, Game.TextBuffer, color, font);
}

void DrawSprite(int x, int y, int srcX, int srcY, int width, int height, int mirrored) {
  DrawImageRect(x, y, srcX, srcY, width, height, Game.SpriteSheet, 1, mirrored);
}

void PlayEffect(int sound) { PlaySoundHandle(sound, PlayTypeBackground, 1); }
void PlayLoop(int sound) { PlaySoundHandle(sound, PlayTypeLoop, 1); }
