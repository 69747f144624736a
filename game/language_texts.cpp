#include "language_texts.h"

#include "game_text.h"

namespace {

struct LanguageTexts {
  GameOverLines gameOver[GameOverKinds];
  PlacedText help[HelpLineCount];
  PlacedText tally[TallyLabelCount];
};

namespace ja = game_text::ja;
namespace en = game_text::en;

constexpr LanguageTexts Japanese = {
    {
        {{{120, 110, ja::kGameOver1}, {0, 0, nullptr}}},
        {{{90, 110, ja::kGameOver2a}, {90, 120, ja::kGameOver2b}}},
        {{{90, 110, ja::kGameOver3a}, {90, 120, ja::kGameOver3b}}},
        {{{120, 110, ja::kGameOver4}, {0, 0, nullptr}}},
        {{{90, 110, ja::kGameOver5}, {0, 0, nullptr}}},
        {{{90, 110, ja::kGameOver6}, {0, 0, nullptr}}},
    },
    {
        {32, 200, ja::kHelpFullScreen},
        {32, 200, ja::kHelpWindow320},
        {32, 200, ja::kHelpWindow640},
        {32, 200, ja::kHelpResetRanking},
        {32, 200, ja::kHelpBackToTitle},
    },
    {{160, 40, ja::kTopSpeed}, {160, 90, ja::kBrakes}, {160, 140, ja::kFinalScore}},
};

// "TOP SPEED" is a letter longer than the Japanese label: at the Japanese
// place it would run under the speed meter (x 240 on), so it starts 10
// pixels further left.
constexpr LanguageTexts English = {
    {
        {{{120, 110, en::kGameOver1}, {0, 0, nullptr}}},
        {{{90, 110, en::kGameOver2a}, {90, 120, en::kGameOver2b}}},
        {{{90, 110, en::kGameOver3a}, {90, 120, en::kGameOver3b}}},
        {{{120, 110, en::kGameOver4}, {0, 0, nullptr}}},
        {{{90, 110, en::kGameOver5}, {0, 0, nullptr}}},
        {{{90, 110, en::kGameOver6}, {0, 0, nullptr}}},
    },
    {
        {32, 200, en::kHelpFullScreen},
        {32, 200, en::kHelpWindow320},
        {32, 200, en::kHelpWindow640},
        {32, 200, en::kHelpResetRanking},
        {32, 200, en::kHelpBackToTitle},
    },
    {{150, 40, en::kTopSpeed}, {160, 90, en::kBrakes}, {160, 140, en::kFinalScore}},
};

const LanguageTexts& TextsOf(Language language) { return language == Language::English ? English : Japanese; }

}  // namespace

const GameOverLines& GameOverLinesOf(Language language, int kind) { return TextsOf(language).gameOver[kind]; }

const PlacedText& HelpLineOf(Language language, int item) { return TextsOf(language).help[item]; }

const PlacedText& TallyLabelOf(Language language, TallyLabel label) { return TextsOf(language).tally[label]; }
