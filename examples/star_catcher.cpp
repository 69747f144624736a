// Star Catcher: a small complete game.
//
// Stars and bombs fall from the sky. Move the basket with the left and right
// keys (or a gamepad) to catch the stars; a bomb caught costs a life, and
// the third one ends the game. The stars fall faster as the score grows.
// Title screen, play, game over with the best score of the session. Z (or
// the pad's first button) decides; Escape quits. Run it in the folder that
// holds assets/.
//
// Its strings are UTF-8 and the library's messages English, both chosen
// before LibInit: a missing asset is named on stderr in plain words, and the
// text is measured to be centred.
#include <gamelib/gamelib.h>

#include <cstdio>

namespace {

constexpr int kScreenW = 320, kScreenH = 240;
constexpr int kDecide = PadButton(0);  // Z, or the pad's button 0
constexpr int kMaxThings = 16;
constexpr int kBasketW = 40, kBasketY = 214, kBasketSpeed = 4;
constexpr int kLives = 3;
constexpr int kSpriteSize = 16;

enum class Scene { Title, Play, GameOver };

struct Thing {
  bool alive;
  bool bomb;
  int x, y;  // top-left, in 1/16 pixels vertically for smooth slow falls
  int speed;
};

struct Assets {
  GraphHandle star, bomb;
  SoundHandle catchSound, boom;
  FontHandle big, small;
  unsigned int white, yellow, red, grey, sky[4], ground, basket;
};

struct Game {
  Scene scene = Scene::Title;
  int frame = 0;        // frames in the current scene
  int basketX = (kScreenW - kBasketW) / 2;
  int score = 0, best = 0, lives = kLives;
  Thing things[kMaxThings] = {};
  unsigned int random = 1;
};

// The classic 15-bit linear congruential generator: the same sequence on every
// machine, so that a recorded play replays the same.
int Random(Game* g, int below) {
  g->random = g->random * 1103515245u + 12345u;
  return static_cast<int>((g->random >> 16) & 0x7FFF) % below;
}

bool LoadAssets(Assets* a) {
  SetTransparentColor(0, 255, 0);  // the star is drawn on green
  a->star = LoadImageFile("assets\\star.png");
  a->bomb = LoadImageFile("assets\\bomb.png");  // has an alpha channel
  a->catchSound = LoadSound("assets\\blip.wav", 4);
  a->boom = LoadSound("assets\\boom.wav", 2);
  a->big = CreateFontToHandle(nullptr, 24, 7, 1, -1, 2, 0, -1, -1);
  a->small = CreateFontToHandle(nullptr, 12, 4, 0, -1, -1, 0, -1, -1);
  a->white = MakeColor(255, 255, 255);
  a->yellow = MakeColor(255, 220, 40);
  a->red = MakeColor(200, 40, 40);
  a->grey = MakeColor(150, 150, 170);
  const int sky[4][3] = {{10, 10, 40}, {20, 20, 70}, {40, 30, 100}, {70, 40, 120}};
  for (int i = 0; i < 4; ++i) a->sky[i] = MakeColor(sky[i][0], sky[i][1], sky[i][2]);
  a->ground = MakeColor(40, 90, 50);
  a->basket = MakeColor(200, 140, 60);
  // Sounds may be missing (no sound device): the game plays silently.
  return a->star != -1 && a->bomb != -1 && a->big != -1 && a->small != -1;
}

void DrawBackground(const Assets& a) {
  for (int i = 0; i < 4; ++i) DrawRectangle(0, i * 56, kScreenW, (i + 1) * 56, a.sky[i], 1);
  DrawRectangle(0, 224, kScreenW, kScreenH, a.ground, 1);
}

void DrawCentred(int y, const char* text, unsigned int colour, FontHandle font) {
  DrawTextWithFont((kScreenW - GetTextWidthWithFont(text, font)) / 2, y, text, colour, font, 0, 0);
}

// ------------------------------------------------------------------ scenes

void StartPlay(Game* g) {
  g->scene = Scene::Play;
  g->frame = 0;
  g->score = 0;
  g->lives = kLives;
  g->basketX = (kScreenW - kBasketW) / 2;
  for (Thing& t : g->things) t.alive = false;
}

void TitleStep(Game* g, const Assets& a, int pressed) {
  DrawBackground(a);
  DrawCentred(50, "STAR CATCHER", a.yellow, a.big);
  DrawCentred(100, "Catch the stars — dodge the bombs", a.white, a.small);
  DrawImage(120, 124, a.star, 1);
  DrawTextWithFont(140, 126, "+10", a.white, a.small, 0, 0);
  DrawImage(176, 124, a.bomb, 1);
  DrawTextWithFont(196, 126, "-1 life", a.white, a.small, 0, 0);
  if ((g->frame / 30) % 2 == 0) DrawCentred(164, "Press Z to start", a.white, a.small);
  char best[32];
  std::snprintf(best, sizeof best, "Best %d", g->best);
  DrawCentred(190, best, a.grey, a.small);
  if (pressed & kDecide) {
    g->random = 1 + g->frame;  // the time spent on the title seeds the sky
    StartPlay(g);
  }
}

void DropThing(Game* g) {
  for (Thing& t : g->things) {
    if (t.alive) continue;
    t.alive = true;
    t.bomb = Random(g, 4) == 0;
    t.x = Random(g, kScreenW - kSpriteSize);
    t.y = -kSpriteSize * 16;
    t.speed = 16 + Random(g, 16) + g->score / 5;  // faster as the score grows
    return;
  }
}

// Moves the falling things; a thing that reaches the basket is caught.
void MoveThings(Game* g, const Assets& a) {
  for (Thing& t : g->things) {
    if (!t.alive) continue;
    t.y += t.speed;
    const int top = t.y / 16;
    if (top + kSpriteSize >= kBasketY && top < kBasketY + 6 && t.x + kSpriteSize > g->basketX &&
        t.x < g->basketX + kBasketW) {
      t.alive = false;
      if (t.bomb) {
        --g->lives;
        PlaySoundHandle(a.boom, PlayTypeBackground, 1);
      } else {
        g->score += 10;
        PlaySoundHandle(a.catchSound, PlayTypeBackground, 1);
      }
    } else if (top > kScreenH) {
      t.alive = false;  // missed stars cost nothing
    }
  }
}

void PlayStep(Game* g, const Assets& a, int held) {
  if (held & PadLeft) g->basketX -= kBasketSpeed;
  if (held & PadRight) g->basketX += kBasketSpeed;
  if (g->basketX < 0) g->basketX = 0;
  if (g->basketX > kScreenW - kBasketW) g->basketX = kScreenW - kBasketW;
  if (g->frame % 20 == 0) DropThing(g);
  MoveThings(g, a);

  DrawBackground(a);
  for (const Thing& t : g->things) {
    if (t.alive) DrawImage(t.x, t.y / 16, t.bomb ? a.bomb : a.star, 1);
  }
  DrawRectangle(g->basketX, kBasketY, g->basketX + kBasketW, kBasketY + 8, a.basket, 1);
  DrawRectangle(g->basketX, kBasketY - 6, g->basketX + 4, kBasketY, a.basket, 1);
  DrawRectangle(g->basketX + kBasketW - 4, kBasketY - 6, g->basketX + kBasketW, kBasketY, a.basket, 1);

  char hud[48];
  std::snprintf(hud, sizeof hud, "SCORE %d", g->score);
  DrawTextWithFont(6, 4, hud, a.white, a.small, 0, 0);
  for (int i = 0; i < g->lives; ++i) {  // one small basket a life
    const int x = kScreenW - 22 - i * 20;
    DrawRectangle(x, 10, x + 16, 14, a.basket, 1);
    DrawRectangle(x, 6, x + 2, 10, a.basket, 1);
    DrawRectangle(x + 14, 6, x + 16, 10, a.basket, 1);
  }

  if (g->lives <= 0) {
    if (g->score > g->best) g->best = g->score;
    g->scene = Scene::GameOver;
    g->frame = 0;
  }
}

void GameOverStep(Game* g, const Assets& a, int pressed) {
  DrawBackground(a);
  // The sky under a half-transparent black veil.
  SetBlendMode(BlendAlpha, 160);
  DrawRectangle(0, 0, kScreenW, kScreenH, MakeColor(0, 0, 0), 1);
  SetBlendMode(BlendNone, 0);
  DrawCentred(60, "GAME OVER", a.red, a.big);
  char line[48];
  std::snprintf(line, sizeof line, "Score %d", g->score);
  DrawCentred(120, line, a.white, a.small);
  std::snprintf(line, sizeof line, g->score == g->best && g->score > 0 ? "A new best!" : "Best %d", g->best);
  DrawCentred(140, line, a.yellow, a.small);
  if (g->frame > 60) DrawCentred(180, "Press Z", a.white, a.small);
  if (g->frame > 60 && (pressed & kDecide)) {
    g->scene = Scene::Title;
    g->frame = 0;
  }
}

}  // namespace

int main() {
  SetTextEncoding(TEXT_ENCODING_UTF8);
  SetMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  SetAppLogEnabled(0);
  SetMainWindowTitle("Star Catcher");
  ChangeWindowMode(1);
  SetScreenMode(kScreenW, kScreenH, 32, 60);
  SetWindowScale(2.0);
  if (LibInit() == -1) return 1;
  SetDrawTarget(DRAW_TARGET_BACK);
  Assets assets{};
  if (!LoadAssets(&assets)) {
    std::fprintf(stderr, "star_catcher: run me in the folder that holds assets/\n");
    LibEnd();
    return 1;
  }
  // The tune is streamed from its file while it plays, over and over.
  SetMusicVolume(160);
  PlayMusic("assets\\tune.wav", PlayTypeLoop);  // -1 without a sound device: the game plays silently

  Game game;
  while (ProcessMessage() == 0 && IsKeyPressed(KEY_ESCAPE) == 0) {
    const int held = GetPadState(InputPad1 | InputKeyboard);
    const int pressed = GetPadPressed(InputPad1 | InputKeyboard);  // down this frame only
    ClearDrawTarget();
    switch (game.scene) {
      case Scene::Title: TitleStep(&game, assets, pressed); break;
      case Scene::Play: PlayStep(&game, assets, held); break;
      case Scene::GameOver: GameOverStep(&game, assets, pressed); break;
    }
    ++game.frame;
    PresentScreen();
  }
  LibEnd();
  return 0;
}
