/*
 * Builds two tables of placed texts at compile time, one for each language, from a single list of
 * places. For English, In takes the English string and moves it to enX when enX is set. The
 * lookups choose a table and index it directly, so kind, item and label must be in range; the
 * crash code reduces its kind with % GameOverKinds first.
 */
#include "language_texts.h"

#include "game_text.h"

namespace {

namespace ja = game_text::ja;
namespace en = game_text::en;

// A place on the screen and the text drawn there in each language.
struct Place {
  int x, y;
  const char* ja;
  const char* en;
  // Because 0 means unset, an English text can never be moved to x 0.
  int enX = 0;  // where the English text stands aside; 0: at x
};

struct PlaceTable {
  // A one-line kind's empty second entry becomes a null text at 0,0, and the crash drawing skips
  // it.
  Place gameOver[GameOverKinds][2];
  Place help[HelpLineCount];
  Place tally[TallyLabelCount];
};

// "TOP SPEED" is a letter longer than the Japanese label: at the Japanese
// place it would run under the speed meter (x 240 on), so it starts 10
// pixels further left.
constexpr PlaceTable Places = {
    {
        {{120, 110, ja::kGameOver1, en::kGameOver1}, {}},
        {{90, 110, ja::kGameOver2a, en::kGameOver2a}, {90, 120, ja::kGameOver2b, en::kGameOver2b}},
        {{90, 110, ja::kGameOver3a, en::kGameOver3a}, {90, 120, ja::kGameOver3b, en::kGameOver3b}},
        {{120, 110, ja::kGameOver4, en::kGameOver4}, {}},
        {{90, 110, ja::kGameOver5, en::kGameOver5}, {}},
        {{90, 110, ja::kGameOver6, en::kGameOver6}, {}},
    },
    {
        {32, 200, ja::kHelpFullScreen, en::kHelpFullScreen},
        {32, 200, ja::kHelpWindow320, en::kHelpWindow320},
        {32, 200, ja::kHelpWindow640, en::kHelpWindow640},
        {32, 200, ja::kHelpResetRanking, en::kHelpResetRanking},
        {32, 200, ja::kHelpBackToTitle, en::kHelpBackToTitle},
    },
    {
        {160, 40, ja::kTopSpeed, en::kTopSpeed, 150},
        {160, 90, ja::kBrakes, en::kBrakes},
        {160, 140, ja::kFinalScore, en::kFinalScore},
    },
};

struct LanguageTexts {
  GameOverLines gameOver[GameOverKinds];
  PlacedText help[HelpLineCount];
  PlacedText tally[TallyLabelCount];
};

constexpr PlacedText In(Language language, const Place& place) {
  // Example: TOP SPEED has enX 150, so English gives (150, 40) while Japanese stays at (160, 40).
  if (language == Language::English) return {place.enX ? place.enX : place.x, place.y, place.en};
  return {place.x, place.y, place.ja};
}

constexpr LanguageTexts TextsIn(Language language) {
  // The value-initialised struct starts with every slot zeroed, and the loops then overwrite all
  // of them.
  LanguageTexts texts{};
  for (int kind = 0; kind < GameOverKinds; ++kind) {
    for (int line = 0; line < 2; ++line) texts.gameOver[kind].lines[line] = In(language, Places.gameOver[kind][line]);
  }
  for (int item = 0; item < HelpLineCount; ++item) texts.help[item] = In(language, Places.help[item]);
  for (int label = 0; label < TallyLabelCount; ++label) texts.tally[label] = In(language, Places.tally[label]);
  return texts;
}

// Both tables are fixed at compile time, so each lookup is only an array read.
constexpr LanguageTexts Japanese = TextsIn(Language::Japanese);
constexpr LanguageTexts English = TextsIn(Language::English);

const LanguageTexts& TextsOf(Language language) { return language == Language::English ? English : Japanese; }

}  // namespace

const GameOverLines& GameOverLinesOf(Language language, int kind) { return TextsOf(language).gameOver[kind]; }

const PlacedText& HelpLineOf(Language language, int item) { return TextsOf(language).help[item]; }

const PlacedText& TallyLabelOf(Language language, TallyLabel label) { return TextsOf(language).tally[label]; }
