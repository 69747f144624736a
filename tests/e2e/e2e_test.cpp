// The real game, played from tapes with no display and no sound card.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"

using e2e::GameRun;
using e2e::Picture;
using e2e::ReadTape;

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// The lines of a tape for the frames before `frame`, then Escape held there.
std::string TapeUntil(const std::string& name, int frame) {
  std::stringstream in(ReadTape(name));
  std::string line;
  std::ostringstream out;
  while (std::getline(in, line)) {
    const int first = std::atoi(line.c_str());
    const bool frameLine = !line.empty() && line[0] >= '0' && line[0] <= '9';
    if (!frameLine || first < frame) out << line << '\n';
  }
  out << frame << '-' << frame + 2 << " k=01\n";
  return out.str();
}

// A 35-byte ranking: five rows of a 32-bit score and three letters.
std::vector<uint8_t> Ranking(const std::vector<std::pair<int, std::string>>& rows) {
  std::vector<uint8_t> bytes;
  for (const auto& [score, name] : rows) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(score) >> (8 * i)));
    bytes.insert(bytes.end(), name.begin(), name.end());
  }
  return bytes;
}

const std::vector<uint8_t> kDefaultRanking =
    Ranking({{200, "BAX"}, {400, "FEL"}, {600, "JOR"}, {800, "MIV"}, {1000, "PUD"}});

// White-ish pixels in a box of a picture.
int Bright(const Picture& p, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) n += (p.At(x, y) & 0xE0E0E0) == 0xE0E0E0;
  }
  return n;
}


// Two colours within 8 in every channel (the screen may be 5:6:5).
bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > 8 || d < -8) return false;
  }
  return true;
}

bool White(const Picture& p, int x, int y) { return (p.At(x, y) & 0xE0E0E0) == 0xE0E0E0; }

// The leftmost column of the score box (x 8 to 57, y 0 to 23) holding white.
int FirstScoreColumn(const Picture& p) {
  for (int x = 8; x < 58; ++x) {
    for (int y = 0; y < 24; ++y) {
      if (White(p, x, y)) return x;
    }
  }
  return -1;
}

// Whether the 10-pixel digit cells at x1 and x2 hold the same white shape.
bool SameDigit(const Picture& p, int x1, int x2) {
  int lit = 0;
  for (int y = 0; y < 24; ++y) {
    for (int i = 0; i < 10; ++i) {
      if (White(p, x1 + i, y) != White(p, x2 + i, y)) return false;
      lit += White(p, x1 + i, y);
    }
  }
  return lit > 20;
}

// The needle's angle in radians as the game turns it: 0 points straight
// down from the pivot at (280, 40) and the angle grows clockwise on screen.
// Measured from the needle's two reds beyond its hub.
double NeedleAngle(const Picture& p) {
  double sx = 0, sy = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 230; x < 320; ++x) {
      const double dx = x + 0.5 - 280, dy = y + 0.5 - 40;
      const uint32_t c = p.At(x, y);
      const bool red = Near(c, 0xC02020) || Near(c, 0xFF4030);
      if (red && dx * dx + dy * dy > 100) sx += dx, sy += dy;
    }
  }
  const double a = std::atan2(-sx, sy);
  return a < 0 ? a + 2 * M_PI : a;
}

// The needle of a saved frame against the speed it should show.
void ExpectNeedle(const GameRun& game, int frame, double speed) {
  Picture shot;
  ASSERT_TRUE(shot.Load(game.Shot(frame))) << frame;
  const double want = 0.7 + 0.155 * speed, got = NeedleAngle(shot);
  EXPECT_NEAR(got, want, 0.07) << "frame " << frame << ": speed " << speed << " shown as " << (got - 0.7) / 0.155;
}

}  // namespace

TEST(PlayThrough, RunStopsShortOfTheEdgeAndTheInitialsReachTheTop5) {
  GameRun game;
  game.UseTape("full_run.tape");
  game.Shots({1100});
  ASSERT_EQ(game.Run(3000), 0) << game.Output();
  const auto expected = Ranking({{200, "BAX"}, {275, "ZBA"}, {400, "FEL"}, {600, "JOR"}, {800, "MIV"}});
  EXPECT_EQ(game.ReadFile("score.dat"), expected);
  Picture results;
  ASSERT_TRUE(results.Load(game.Shot(1100)));
  EXPECT_EQ(results.width, 320);
  EXPECT_EQ(results.height, 240);
  EXPECT_GT(Bright(results, 150, 30, 320, 180), 100) << "the tally's texts";
}

TEST(PlayThrough, OverSpeedCrashThenEndGoesToTheRanking) {
  GameRun game;
  game.UseTape("crash_end.tape");
  game.Shots({955, 1000});
  ASSERT_EQ(game.Run(1400), 0) << game.Output();
  EXPECT_FALSE(Exists(game.Dir() + "/score.dat")) << "a crash enters nothing";
  Picture choice, ranking;
  ASSERT_TRUE(choice.Load(game.Shot(955)));
  ASSERT_TRUE(ranking.Load(game.Shot(1000)));
  EXPECT_GT(Bright(choice, 130, 154, 200, 174), 20) << "END";
  EXPECT_EQ(Bright(ranking, 130, 154, 200, 174), 0) << "the choice is gone";
  EXPECT_NE(ranking.At(10, 10), choice.At(10, 10)) << "the run's score box is gone";
}

TEST(PlayThrough, FallOverTheEdgeShowsItsLineAndRetryStartsANewRoad) {
  GameRun game;
  game.UseTape("fall_retry.tape");
  game.Shots({510, 700, 900});
  ASSERT_EQ(game.Run(1400), 0) << game.Output();
  Picture falling, line, again;
  ASSERT_TRUE(falling.Load(game.Shot(510)));
  ASSERT_TRUE(line.Load(game.Shot(700)));
  ASSERT_TRUE(again.Load(game.Shot(900)));
  EXPECT_GT(Bright(line, 60, 100, 260, 130), 20) << "the game-over line";
  EXPECT_EQ(Bright(falling, 60, 100, 260, 130) > 20, false);
  EXPECT_NE(again.At(10, 10), line.At(10, 10)) << "the new road's score box";
}

TEST(PlayThrough, OptionsSwitchTheWindowAndResetTheRanking) {
  GameRun game;
  game.WriteFile("score.dat", Ranking({{5, "AAA"}, {6, "BBB"}, {7, "CCC"}, {8, "DDD"}, {9, "EEE"}}));
  game.UseTape("options.tape");
  game.Shots({145});
  ASSERT_EQ(game.Run(500), 0) << game.Output();
  EXPECT_EQ(game.ReadFile("config.ini"), (std::vector<uint8_t>{2, 0, 0, 0}));
  EXPECT_EQ(game.ReadFile("score.dat"), kDefaultRanking);
  Picture options;
  ASSERT_TRUE(options.Load(game.Shot(145)));
  EXPECT_GT(Bright(options, 10, 30, 200, 180), 200) << "the option screen's items";
}

TEST(PlayThrough, EscapeEndsTheGameFromEveryScene) {
  struct Case {
    const char* scene;
    const char* tape;
    int frame;
  } cases[] = {
      {"title", "full_run.tape", 3},      {"menu", "full_run.tape", 25},
      {"instructions", "full_run.tape", 150}, {"run", "full_run.tape", 600},
      {"results", "full_run.tape", 1100}, {"ranking", "full_run.tape", 1795},
      {"crash", "crash_end.tape", 900},   {"options", "options.tape", 110},
  };
  for (const Case& c : cases) {
    GameRun game;
    game.UseTapeText(TapeUntil(c.tape, c.frame));
    game.Shots({c.frame - 1, c.frame + 30});
    EXPECT_EQ(game.Run(c.frame + 200), 0) << c.scene << "\n" << game.Output();
    EXPECT_TRUE(Exists(game.Shot(c.frame - 1))) << c.scene << ": ended too early";
    EXPECT_FALSE(Exists(game.Shot(c.frame + 30))) << c.scene << ": Escape did not end it";
  }
}

// F11 and Alt+Enter switch the display from every scene that draws, and the
// play goes on frame for frame as it does without them; config.ini keeps the
// last choice. Full screen draws in 16 bits, the window in the desktop's 32,
// so colours agree to the 16-bit step. The option screen shows the setting in
// force: there the frames agree again once the keys have switched back.
TEST(PlayThrough, FullScreenKeysSwitchWithoutDisturbingThePlay) {
  struct Case {
    const char* tape;
    std::vector<std::pair<int, const char*>> keys;  // frame, keys held there
    std::vector<int> shots;
    uint8_t config;
  };
  const Case cases[] = {
      // title, menu, instructions, run, results, ranking twice
      {"full_run.tape",
       {{3, "57"}, {25, "38,1c"}, {150, "57"}, {600, "b8,1c"}, {1200, "57"}, {1795, "38,9c"}, {2000, "57"}},
       {2, 3, 4, 24, 25, 26, 150, 151, 600, 601, 640, 1200, 1201, 1795, 1796, 2000, 2001},
       0},
      {"crash_end.tape", {{900, "57"}}, {899, 900, 901, 940}, 0},
      {"options.tape", {{110, "38,1c"}, {118, "57"}}, {109, 119, 150}, 2},
  };
  for (const Case& c : cases) {
    std::string keyed = ReadTape(c.tape);
    for (const auto& [frame, keys] : c.keys) {
      keyed += std::to_string(frame) + " k=" + keys + "\n";  // frames the tape leaves free
    }
    GameRun plain, switched;
    plain.UseTape(c.tape);
    switched.UseTapeText(keyed);
    for (GameRun* game : {&plain, &switched}) {
      game->WriteFile("config.ini", {2, 0, 0, 0});
      game->Shots(c.shots);
      ASSERT_EQ(game->Run(2100), 0) << c.tape << "\n" << game->Output();
    }
    for (int frame : c.shots) {
      Picture a, b;
      ASSERT_TRUE(a.Load(plain.Shot(frame))) << c.tape << " frame " << frame;
      ASSERT_TRUE(b.Load(switched.Shot(frame))) << c.tape << " frame " << frame;
      int differing = 0;
      for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) differing += !Near(a.At(x, y), b.At(x, y));
      EXPECT_EQ(0, differing) << c.tape << ": frame " << frame << " differs from the play without the keys";
    }
    EXPECT_EQ(switched.ReadFile("config.ini"), (std::vector<uint8_t>{c.config, 0, 0, 0})) << c.tape;
  }
}

TEST(PlayThrough, MusicIsHeardWhileItPlays) {
  GameRun game;
  game.UseTape("fall_retry.tape");
  game.Env("SDL_AUDIODRIVER=disk");
  game.Env("SDL_DISKAUDIOFILE=" + game.Dir() + "/audio.raw");
  ASSERT_EQ(game.Run(1400), 0) << game.Output();
  const std::vector<uint8_t> audio = game.ReadFile("audio.raw");
  ASSERT_GT(audio.size(), 4096u) << game.Output();
  size_t loud = 0;
  for (size_t i = 0; i + 1 < audio.size(); i += 2) {
    const int sample = static_cast<int16_t>(audio[i] | (audio[i + 1] << 8));
    loud += sample > 1000 || sample < -1000;
  }
  EXPECT_GT(loud, audio.size() / 200) << "the output is (nearly) silent";
}

TEST(PlayThrough, PacedReplayKeepsTheRecordingsPaceAndItsFrames) {
  // 60 frames a second of real time at the most, the same pictures as a
  // replay at full speed.
  GameRun fast, paced;
  for (GameRun* run : {&fast, &paced}) {
    run->UseTape("full_run.tape");
    run->Shots({120});
  }
  paced.Env("ZUMBAT_PACED=1");
  ASSERT_EQ(fast.Run(120), 0) << fast.Output();
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(paced.Run(120), 0) << paced.Output();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_GE(seconds, 119 / 60.0) << "120 paced frames took " << seconds << " s";
  EXPECT_EQ(fast.ReadFile("frame_120.png"), paced.ReadFile("frame_120.png")) << "pacing changed the picture";
}

TEST(PlayThrough, AudioOutHearsTheWholeRunExactlyAndNeverClips) {
  // The sound of the full run mixed against the frame clock: 1/60 s of
  // output a frame, the same bytes every time, no sample at full scale.
  std::vector<uint8_t> first;
  for (int run = 0; run < 2; ++run) {
    GameRun game;
    game.UseTape("full_run.tape");
    game.Env("ZUMBAT_AUDIO_OUT=" + game.Dir() + "/run.wav");
    ASSERT_EQ(game.Run(3000), 0) << game.Output();
    const std::vector<uint8_t> wav = game.ReadFile("run.wav");
    ASSERT_GT(wav.size(), 44u) << game.Output();
    if (run == 1) {
      EXPECT_TRUE(wav == first) << "two replays gave different sound";
      break;
    }
    first = wav;
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // 44100 Hz stereo, 16 bits: 735 frames of output for each of the run's frames.
    EXPECT_EQ((wav.size() - 44) % (735 * 4), 0u) << wav.size();
    EXPECT_GT(wav.size(), 44u + 2000u * 735 * 4) << "the run lasts more than 2000 frames";
    size_t clipped = 0, loud = 0;
    for (size_t i = 44; i + 1 < wav.size(); i += 2) {
      const int sample = static_cast<int16_t>(wav[i] | (wav[i + 1] << 8));
      clipped += sample >= 32767 || sample <= -32768;
      loud += sample > 1000 || sample < -1000;
    }
    EXPECT_EQ(clipped, 0u) << "samples at full scale";
    EXPECT_GT(loud, (wav.size() - 44) / 20) << "the run is (nearly) silent";
  }
}

TEST(PlayThrough, LogoSettlesAtY150) {
  GameRun game;
  game.UseTapeText("5 k=2c\n");
  game.Shots({30});
  ASSERT_EQ(game.Run(40), 0) << game.Output();
  Picture menu, logo;
  ASSERT_TRUE(menu.Load(game.Shot(30)));
  ASSERT_TRUE(logo.Load(std::string(ZUMBAT_DATA_DIR) + "/graphic/rogo.png"));
  int compared = 0, off = 0;
  for (int y = 0; y < logo.height && 150 + y < 240; ++y) {
    for (int x = 0; x < logo.width && x < 320; ++x) {
      const uint32_t want = logo.At(x, y);
      if (want == 0x00FF00) continue;  // the colour key
      ++compared;
      off += !Near(want, menu.At(x, 150 + y));
    }
  }
  EXPECT_GT(compared, 1000);
  EXPECT_LT(off, compared / 100) << off << " of " << compared << " logo pixels are not where the logo should be";
}

TEST(PlayThrough, SkyBandsAndTheOpeningCurtain) {
  GameRun game;
  game.UseTape("full_run.tape");
  game.Shots({242, 300});
  ASSERT_EQ(game.Run(310), 0) << game.Output();
  Picture curtain, sky;
  ASSERT_TRUE(curtain.Load(game.Shot(242)));
  ASSERT_TRUE(sky.Load(game.Shot(300)));
  // Band i is MakeColor(16 i, 174 + 4 i, 231 + 2 i) on the 5:6:5 screen.
  auto band = [](int i) {
    const int r = (16 * i) >> 3, g = (174 + 4 * i) >> 2, b = (231 + 2 * i) >> 3;
    return static_cast<uint32_t>((r * 255 / 31) << 16 | (g * 255 / 63) << 8 | (b * 255 / 31));
  };
  for (int i : {1, 2}) {
    EXPECT_TRUE(Near(sky.At(0, 20 * i + 5), band(i))) << "band " << i << ": " << std::hex << sky.At(0, 20 * i + 5);
  }
  EXPECT_EQ(curtain.At(0, 0), 0u) << "the curtain's upper half";
  EXPECT_EQ(curtain.At(0, 239), 0u) << "the curtain's lower half";
  EXPECT_NE(curtain.At(160, 120), 0u) << "the opening between them";
}

// The full run's road starts 6220 cp from the edge and the run stops 353 short:
// four digits from x 18, three from x 28, each digit in its own 10-pixel box.
TEST(PlayThrough, ScoreDigitsStandRightAlignedInTheirBoxes) {
  GameRun game;
  game.UseTape("full_run.tape");
  game.Shots({450, 1100});
  ASSERT_EQ(game.Run(1110), 0) << game.Output();
  Picture start, stop;
  ASSERT_TRUE(start.Load(game.Shot(450)));
  ASSERT_TRUE(stop.Load(game.Shot(1100)));
  const int startColumn = FirstScoreColumn(start), stopColumn = FirstScoreColumn(stop);
  EXPECT_TRUE(startColumn >= 18 && startColumn <= 20) << "6220 begins at x " << startColumn;
  EXPECT_TRUE(stopColumn >= 28 && stopColumn <= 30) << "353 begins at x " << stopColumn;
  EXPECT_TRUE(SameDigit(start, 28, 38)) << "the two 2s of 6220";
  EXPECT_TRUE(SameDigit(stop, 28, 48)) << "the two 3s of 353";
  EXPECT_FALSE(SameDigit(stop, 28, 38)) << "3 and 5 of 353";
}

// At rest the needle stands at 0.7 rad; it turns 0.155 rad per unit of speed.
// The tape's taps give 20 boosts of 1.2 (24.0), then the first decay of 0.8.
TEST(PlayThrough, NeedleTurnsWithTheSpeed) {
  GameRun game;
  game.UseTape("full_run.tape");
  const struct {
    int frame;
    double speed;
  } cases[] = {{450, 0.0}, {478, 3.6}, {590, 24.0}, {615, 23.2}};
  std::vector<int> frames;
  for (const auto& c : cases) frames.push_back(c.frame);
  game.Shots(frames);
  ASSERT_EQ(game.Run(620), 0) << game.Output();
  for (const auto& c : cases) ExpectNeedle(game, c.frame, c.speed);
}

// Taps left over from one run count toward the next run's first boost: a fifth
// tap after the fall run's first boost leaves two, so after RETRY two taps
// boost where a first run needs four.
TEST(PlayThrough, TapsLeftOverCountTowardTheNextRunsFirstBoost) {
  GameRun game;
  game.UseTapeText(ReadTape("fall_retry.tape") + "468 k=2c\n1060 k=2c\n1062 k=2c\n");
  const struct {
    int frame;
    double speed;
  } cases[] = {{1059, 0.0}, {1061, 0.0}, {1063, 1.2}};
  game.Shots({1059, 1061, 1063});
  ASSERT_EQ(game.Run(1400), 0) << game.Output();
  for (const auto& c : cases) ExpectNeedle(game, c.frame, c.speed);
}
