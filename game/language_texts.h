// The texts whose words depend on the language, each with the place it is
// drawn at in that language: where an English text would not fit at the
// Japanese one's place, it stands a little aside.
#pragma once

#include "language.h"

struct PlacedText {
  int x, y;
  const char* text;  // null: no text here
};

constexpr int GameOverKinds = 6;
constexpr int HelpLineCount = 5;
enum TallyLabel { TopSpeedLabel, BrakeLabel, FinalScoreLabel, TallyLabelCount };

// The one or two lines shown after a fall of this kind (0-5), in the 10-pixel
// face; a kind of one line has a null second text.
struct GameOverLines {
  PlacedText lines[2];
};
const GameOverLines& GameOverLinesOf(Language language, int kind);

// The option screen's help line for the item under the cursor (0-4), in the
// 10-pixel face.
const PlacedText& HelpLineOf(Language language, int item);

// The results' labels above their figures, in the 20-pixel face with a
// shadow one pixel right and down.
const PlacedText& TallyLabelOf(Language language, TallyLabel label);
