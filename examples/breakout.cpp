// Breakout: knock out the wall with a ball.
//
// Move the paddle with the left and right keys or with the mouse; Space, Z
// or a left click serves the ball. Where the ball meets the paddle sets the
// angle it leaves at. Each brick is worth more the higher its row; clear the
// wall and the next one comes, a little faster. Three balls a game. P pauses;
// Escape quits. Run it in the folder that holds assets/.
//
// What the library does for it: the keys' and the mouse's presses come once
// a frame (no edges kept by hand), the texts are measured to be centred, and
// one short sound serves every hit, panned to where the ball is and pitched
// by what it struck.
#include <gamelib/gamelib.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kScreenW = 320, kScreenH = 240;
constexpr int kColumns = 8, kRows = 5;
constexpr int kBrickW = 36, kBrickH = 10, kBrickGap = 2, kWallTop = 32;
constexpr int kWallLeft = (kScreenW - kColumns * (kBrickW + kBrickGap) + kBrickGap) / 2;
constexpr int kPaddleW = 40, kPaddleH = 6, kPaddleY = 220, kPaddleSpeed = 5;
constexpr int kBallRadius = 3;
constexpr int kSub = 16;  // the ball moves in 1/16 pixels
constexpr int kBalls = 3;
constexpr double kRowPitch[kRows] = {2.0, 1.68, 1.5, 1.33, 1.12};  // the top row rings highest

enum class Scene { Serve, Play, Paused, GameOver };

struct Assets {
  SoundHandle blip;
  FontHandle big, small;
  unsigned int back, paddle, ball, text, dim, rows[kRows];
};

struct Game {
  Scene scene = Scene::Serve;
  bool bricks[kRows][kColumns];
  int left = 0;  // bricks still standing
  int paddleX = (kScreenW - kPaddleW) / 2;
  int ballX = 0, ballY = 0, speedX = 0, speedY = 0;  // in 1/16 pixels
  int score = 0, balls = kBalls, level = 1;
  int mouseX = -1;  // where the mouse was, to follow it only when it moves
};

void BuildWall(Game* g) {
  for (auto& row : g->bricks) {
    for (bool& brick : row) brick = true;
  }
  g->left = kRows * kColumns;
}

// The ball rests on the paddle until it is served.
void HoldBall(Game* g) {
  g->ballX = (g->paddleX + kPaddleW / 2) * kSub;
  g->ballY = (kPaddleY - kBallRadius - 1) * kSub;
}

void Serve(Game* g) {
  g->speedX = 20 + 4 * g->level;
  g->speedY = -(36 + 4 * g->level);
  g->scene = Scene::Play;
}

// A hit heard where the ball is, at the pitch of what it struck.
void Ring(const Game& g, const Assets& a, double pitch) {
  SetSoundPan((g.ballX / kSub - kScreenW / 2) * 255 / (kScreenW / 2), a.blip);
  SetSoundRate(pitch, a.blip);
  PlaySoundHandle(a.blip, PlayTypeBackground, 1);
}

void MovePaddle(Game* g) {
  if (IsKeyPressed(KEY_LEFT)) g->paddleX -= kPaddleSpeed;
  if (IsKeyPressed(KEY_RIGHT)) g->paddleX += kPaddleSpeed;
  int x = 0, y = 0;
  if (GetMousePosition(&x, &y) == 0 && x != g->mouseX) {
    if (g->mouseX != -1) g->paddleX = x - kPaddleW / 2;
    g->mouseX = x;
  }
  if (g->paddleX < 0) g->paddleX = 0;
  if (g->paddleX > kScreenW - kPaddleW) g->paddleX = kScreenW - kPaddleW;
}

// The brick under the ball's centre, if one stands there: knocked out.
bool HitBrick(Game* g, const Assets& a) {
  const int x = g->ballX / kSub - kWallLeft, y = g->ballY / kSub - kWallTop;
  if (x < 0 || y < 0) return false;
  const int column = x / (kBrickW + kBrickGap), row = y / (kBrickH + kBrickGap);
  if (column >= kColumns || row >= kRows || !g->bricks[row][column]) return false;
  g->bricks[row][column] = false;
  --g->left;
  g->score += (kRows - row) * 10;
  Ring(*g, a, kRowPitch[row]);
  return true;
}

void MoveBall(Game* g, const Assets& a) {
  g->ballX += g->speedX;
  g->ballY += g->speedY;
  const int x = g->ballX / kSub, y = g->ballY / kSub;
  if ((x < kBallRadius && g->speedX < 0) || (x >= kScreenW - kBallRadius && g->speedX > 0)) {
    g->speedX = -g->speedX;
    Ring(*g, a, 0.75);
  }
  if (y < kBallRadius && g->speedY < 0) {
    g->speedY = -g->speedY;
    Ring(*g, a, 0.75);
  }
  if (HitBrick(g, a)) g->speedY = -g->speedY;
  // The paddle sends the ball back up, more to the side the further out it meets it.
  if (g->speedY > 0 && y + kBallRadius >= kPaddleY && y < kPaddleY + kPaddleH && x >= g->paddleX - kBallRadius &&
      x < g->paddleX + kPaddleW + kBallRadius) {
    g->speedY = -std::abs(g->speedY);
    g->speedX = (x - (g->paddleX + kPaddleW / 2)) * 3;
    Ring(*g, a, 1.0);
  }
}

void Step(Game* g, const Assets& a) {
  const bool serve = WasKeyPressed(KEY_SPACE) || WasKeyPressed(KEY_Z) || (GetMousePressed() & MOUSE_BUTTON_LEFT);
  switch (g->scene) {
    case Scene::Serve:
      MovePaddle(g);
      HoldBall(g);
      if (serve) Serve(g);
      break;
    case Scene::Play:
      if (WasKeyPressed(KEY_P)) {
        g->scene = Scene::Paused;
        break;
      }
      MovePaddle(g);
      MoveBall(g, a);
      if (g->left == 0) {  // the next wall, a little faster
        ++g->level;
        BuildWall(g);
        g->scene = Scene::Serve;
      } else if (g->ballY / kSub > kScreenH + kBallRadius) {
        g->scene = --g->balls > 0 ? Scene::Serve : Scene::GameOver;
      }
      break;
    case Scene::Paused:
      if (WasKeyPressed(KEY_P)) g->scene = Scene::Play;
      break;
    case Scene::GameOver:
      if (serve) {
        *g = Game{};
        BuildWall(g);
      }
      break;
  }
}

// ------------------------------------------------------------------ drawing

void DrawCentred(int y, const char* text, unsigned int colour, FontHandle font) {
  DrawTextWithFont((kScreenW - GetTextWidthWithFont(text, font)) / 2, y, text, colour, font, 0, 0);
}

void DrawWall(const Game& g, const Assets& a) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      if (!g.bricks[row][column]) continue;
      const int x = kWallLeft + column * (kBrickW + kBrickGap), y = kWallTop + row * (kBrickH + kBrickGap);
      DrawRectangle(x, y, x + kBrickW, y + kBrickH, a.rows[row], 1);
    }
  }
}

void DrawStatus(const Game& g, const Assets& a) {
  char text[32];
  std::snprintf(text, sizeof text, "SCORE %d", g.score);
  DrawTextWithFont(6, 6, text, a.text, a.small, 0, 0);
  std::snprintf(text, sizeof text, "BALLS %d", g.balls);
  DrawTextWithFont(kScreenW - 6 - GetTextWidthWithFont(text, a.small), 6, text, a.text, a.small, 0, 0);
  std::snprintf(text, sizeof text, "LEVEL %d", g.level);
  DrawCentred(6, text, a.dim, a.small);
}

void DrawScene(const Game& g, const Assets& a) {
  DrawRectangle(0, 0, kScreenW, kScreenH, a.back, 1);
  DrawWall(g, a);
  DrawRectangle(g.paddleX, kPaddleY, g.paddleX + kPaddleW, kPaddleY + kPaddleH, a.paddle, 1);
  if (g.scene != Scene::GameOver) DrawCircle(g.ballX / kSub, g.ballY / kSub, kBallRadius, a.ball, 1);
  DrawStatus(g, a);
  const int line = GetFontLineHeight(a.small);
  switch (g.scene) {
    case Scene::Serve: DrawCentred(150, "Space, Z or a click serves", a.text, a.small); break;
    case Scene::Paused: DrawCentred(120, "PAUSED", a.text, a.big); break;
    case Scene::GameOver:
      DrawCentred(110, "GAME OVER", a.text, a.big);
      DrawCentred(110 + GetFontLineHeight(a.big) + line, "Space to play again", a.dim, a.small);
      break;
    case Scene::Play: break;
  }
}

bool LoadAssets(Assets* a) {
  a->blip = LoadSound("assets/blip.wav", 4);  // -1 without a sound device: the game plays silently
  a->big = CreateFontToHandle(nullptr, 24, 7, 1, -1, 2, 0, -1, -1);
  a->small = CreateFontToHandle(nullptr, 12, 4, 0, -1, -1, 0, -1, -1);
  a->back = MakeColor(16, 18, 30);
  a->paddle = MakeColor(220, 220, 230);
  a->ball = MakeColor(255, 255, 255);
  a->text = MakeColor(240, 240, 240);
  a->dim = MakeColor(140, 140, 160);
  const int rows[kRows][3] = {{230, 70, 70}, {240, 150, 50}, {230, 210, 60}, {80, 200, 90}, {70, 140, 230}};
  for (int i = 0; i < kRows; ++i) a->rows[i] = MakeColor(rows[i][0], rows[i][1], rows[i][2]);
  return a->big != -1 && a->small != -1;
}

}  // namespace

int main() {
  SetTextEncoding(TEXT_ENCODING_UTF8);
  SetMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  SetAppLogEnabled(0);
  SetMainWindowTitle("Breakout");
  ChangeWindowMode(1);
  SetScreenMode(kScreenW, kScreenH, 32, 60);
  SetWindowScale(2.0);
  if (LibInit() == -1) return 1;
  SetDrawTarget(DRAW_TARGET_BACK);
  Assets assets{};
  if (!LoadAssets(&assets)) {
    LibEnd();
    return 1;
  }
  Game game;
  BuildWall(&game);
  while (ProcessMessage() == 0 && IsKeyPressed(KEY_ESCAPE) == 0) {
    Step(&game, assets);
    DrawScene(game, assets);
    PresentScreen();
  }
  LibEnd();
  return 0;
}
