// The results after a run that stopped short of the edge: the tally, the
// character's reaction to the final score and the hand-over to the ranking.
#include "results.h"

#include "draw.h"
#include "gamelib/gamelib.h"
#include "language_texts.h"
#include "ranking.h"
#include "scenes.h"
#include "state.h"

namespace {

constexpr int ReactionFrame = 191;
constexpr int EndFrame = 320;

// Lower bounds of the "km" bands and their bonus (readings of 220 and more
// earn half or all of the reading back, see SpeedBonusFor). The band from 150
// to 160 sits halfway between its neighbours; without a figure of its own it
// would keep whatever an earlier results screen left behind.
struct BonusBand {
  float from;
  int bonus;
};
constexpr BonusBand BonusBands[] = {
    {200.0f, 0}, {180.0f, -100}, {170.0f, -300}, {160.0f, -600},
    {150.0f, -650}, {140.0f, -700}, {130.0f, -800}, {120.0f, -900},
};

struct Sprite {
  int sourceX, sourceY, width, height, dy;
};

void DrawAtCar(const Sprite& sprite) {
  DrawSprite(static_cast<int>(Game.CarX), static_cast<int>(Game.CarY + sprite.dy),
             sprite.sourceX, sprite.sourceY, sprite.width, sprite.height);
}

enum class Reaction { Good, Fair, Poor };

Reaction ReactionTo(int finalScore) {
  if (finalScore < 250) return Reaction::Good;
  if (finalScore < 500) return Reaction::Fair;
  return Reaction::Poor;
}

// The reaction sprite of frame t: a short turn towards the player, then a
// two-frame loop (a cheer, a nod or a slump).
Sprite ReactionSprite(Reaction reaction, int t) {
  if (t <= 193) return {0, 0, 80, 128, 0};
  const bool firstHalf = t % 4 < 2;
  switch (reaction) {
    case Reaction::Good:
      if (t <= 197) return {160, 352, 80, 128, 0};
      return {firstHalf ? 0 : 80, 352, 80, 128, 0};
    case Reaction::Fair:
      if (t <= 197) return {192, 624, 96, 128, 0};
      return {firstHalf ? 0 : 96, 624, 96, 128, 0};
    case Reaction::Poor:
      if (t <= 195) return {160, 352, 80, 128, 0};
      if (t <= 197) return {256, 384, 80, 96, 32};
      return {336, 384, 80, 96, 32};
  }
  return {0, 0, 80, 128, 0};
}

void React(int t) {
  const Reaction reaction = ReactionTo(FinalScore());
  DrawAtCar(ReactionSprite(reaction, t));
  if (t != 195) return;
  if (reaction == Reaction::Good) PlayEffect(Game.GoodResultSound);
  if (reaction == Reaction::Fair) PlayEffect(Game.FairResultSound);
}

// The run's figures are final: the score becomes the final score, the car
// goes back to the start and the score is offered to the TOP 5.
void Finish() {
  StopSoundHandle(Game.MusicSound);
  Game.ResultTimer = 0;
  Game.Score = FinalScore();
  ReturnCarToStart();
  EnterRanking();
  FillBlack(0, 0, 320, 240);
  Game.Scene = SceneRanking;
}

// Tally text with its dark drop shadow one pixel right and down.
void DrawShadowed(int x, int y, const char* text) {
  DrawString(x + 1, y + 1, text, MakeColor(55, 55, 55), Game.Font20);
  DrawString(x, y, text, White(), Game.Font20);
}

void DrawFigure(int x, int y, int value) {
  DrawNumber(x + 1, y + 1, value, MakeColor(55, 55, 55), Game.Font20);
  DrawNumber(x, y, value, White(), Game.Font20);
}

void DrawLabel(TallyLabel which) {
  const PlacedText& label = TallyLabelOf(CurrentLanguage(), which);
  DrawShadowed(label.x, label.y, label.text);
}

void DrawTally(int t) {
  if (t >= 31) DrawLabel(TopSpeedLabel);
  if (t >= 61) {
    DrawFigure(160, 60, static_cast<int>(Game.MaxSpeed10));
    DrawShadowed(190, 60, "km");
    Game.SpeedBonus = SpeedBonusFor(Game.MaxSpeed10);
  }
  if (t >= 91) DrawLabel(BrakeLabel);
  if (t >= 121) {
    DrawFigure(160, 110, BrakePenalty());
    DrawShadowed(192, 110, "cp");
  }
  if (t >= 151) DrawLabel(FinalScoreLabel);
  if (t >= 181) {
    DrawFigure(160, 160, FinalScore());
    DrawShadowed(208, 160, "cp");
  }
}

}  // namespace

int SpeedBonusFor(float maxSpeed10) {
  if (maxSpeed10 >= 240.0f) return static_cast<int>(maxSpeed10);
  if (maxSpeed10 >= 220.0f) return static_cast<int>(maxSpeed10 * 0.5f);
  for (const BonusBand& band : BonusBands) {
    if (maxSpeed10 >= band.from) return band.bonus;
  }
  return -1000;
}

int BrakePenalty() { return 256 - 2 * Game.BrakeGauge; }

// Derived from this run's reading every time, so that a bonus left in
// GameState by an earlier results screen can never count.
int FinalScore() { return Game.Score - SpeedBonusFor(Game.MaxSpeed10) + BrakePenalty(); }

void ResultStep() {
  const int t = Game.ResultTimer;
  StopSoundHandle(Game.BrakeSound);
  if (t < ReactionFrame) {
    DrawWaitingCharacter(t);
  } else {
    React(t);
  }
  if (++Game.ResultTimer == EndFrame) Finish();
  DrawTally(Game.ResultTimer);
}
