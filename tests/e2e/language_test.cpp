// The game's texts in Japanese and in English, by their pictures: every text
// that depends on the language, saved from a replay and cut out at its place,
// against the crops committed in crops/<language>/. With E2E_WRITE_CROPS set
// in the environment the crops are written there instead, to be looked at and
// committed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "e2e_support.h"

using e2e::GameRun;
using e2e::Picture;
using e2e::ReadTape;

namespace {

// Where a text is drawn, in the picture of a frame.
struct Place {
  std::string name;
  int frame;
  int x1, y1, x2, y2;
};

// A tape and the places it shows texts at.
struct Play {
  std::string what;
  std::string tape;
  std::vector<Place> places;
};

// The fall tape begun at another calendar time: another road, another
// game-over line.
std::string FallTapeAt(long long start) {
  return std::regex_replace(ReadTape("fall_retry.tape"), std::regex("start=[0-9]+"),
                            "start=" + std::to_string(start));
}

// Calendar times whose fall ends in game-over line 0, 1, ... 5.
constexpr long long kFallStarts[] = {1700000001, 1700000073, 1700000047, 1700000031, 1700000006, 1700000003};

std::vector<Play> Plays() {
  std::vector<Play> plays;
  for (int kind = 0; kind < 6; ++kind) {
    plays.push_back({"fall " + std::to_string(kind), FallTapeAt(kFallStarts[kind]),
                     {{"gameover_" + std::to_string(kind), 700, 0, 106, 320, 134}}});
  }
  // The option screen's cursor on each item in turn.
  std::vector<Place> help;
  const int helpFrames[] = {100, 125, 135, 240, 255};
  for (int item = 0; item < 5; ++item) {
    help.push_back({"help_" + std::to_string(item), helpFrames[item], 0, 196, 320, 214});
  }
  plays.push_back({"options", ReadTape("options.tape"), help});
  plays.push_back({"full run", ReadTape("full_run.tape"), {{"tally", 1100, 140, 36, 320, 184}}});
  return plays;
}

std::string CropPath(const std::string& language, const std::string& name) {
  return std::string(CROP_DIR) + "/" + language + "/" + name + ".png";
}

// The place's part of a frame against its committed crop (or written as it).
void ExpectCrop(const Picture& frame, const Place& place, const std::string& language, const std::string& run) {
  const Picture part = frame.Crop(place.x1, place.y1, place.x2, place.y2);
  const std::string path = CropPath(language, place.name);
  if (std::getenv("E2E_WRITE_CROPS")) {
    ASSERT_TRUE(part.Save(path)) << path;
    return;
  }
  Picture want;
  ASSERT_TRUE(want.Load(path)) << path;
  ASSERT_EQ(want.width, part.width) << path;
  ASSERT_EQ(want.height, part.height) << path;
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < part.height; ++y) {
    for (int x = 0; x < part.width; ++x) {
      if (part.At(x, y) == want.At(x, y)) continue;
      if (differing++ == 0) firstX = place.x1 + x, firstY = place.y1 + y;
    }
  }
  EXPECT_EQ(differing, 0) << run << ": " << place.name << " in frame " << place.frame << " differs from " << path
                          << " in " << differing << " pixels, the first at " << firstX << "," << firstY;
}

bool Inside(const Place& place, int x, int y) {
  return x >= place.x1 && x < place.x2 && y >= place.y1 && y < place.y2;
}

std::vector<int> Frames(const Play& play) {
  std::vector<int> frames;
  for (const Place& place : play.places) frames.push_back(place.frame);
  return frames;
}

int Replay(GameRun& game, const Play& play, int lastFrame) {
  game.UseTapeText(play.tape);
  game.Shots(Frames(play));
  return game.Run(lastFrame + 1);
}

}  // namespace

// With no locale the game is Japanese, as it has always been; --lang=en shows
// each text in English at its place, and nothing else of the picture, nor the
// two saved files, changes with the language.
TEST(Languages, EachTextShowsInItsLanguageAndNothingElseChanges) {
  for (const Play& play : Plays()) {
    int lastFrame = 0;
    for (const Place& place : play.places) lastFrame = std::max(lastFrame, place.frame);
    GameRun japanese, english;
    english.Arg("--lang=en");
    ASSERT_EQ(Replay(japanese, play, lastFrame), 0) << play.what << "\n" << japanese.Output();
    ASSERT_EQ(Replay(english, play, lastFrame), 0) << play.what << "\n" << english.Output();
    for (const Place& place : play.places) {
      Picture ja, en;
      ASSERT_TRUE(ja.Load(japanese.Shot(place.frame))) << play.what << " frame " << place.frame;
      ASSERT_TRUE(en.Load(english.Shot(place.frame))) << play.what << " frame " << place.frame;
      ExpectCrop(ja, place, "ja", play.what + " with no locale");
      ExpectCrop(en, place, "en", play.what + " with --lang=en");
      int outside = 0, inside = 0;
      for (int y = 0; y < ja.height; ++y) {
        for (int x = 0; x < ja.width; ++x) {
          if (ja.At(x, y) == en.At(x, y)) continue;
          ++(Inside(place, x, y) ? inside : outside);
        }
      }
      EXPECT_EQ(outside, 0) << play.what << ": frame " << place.frame << " differs outside " << place.name;
      EXPECT_GT(inside, 20) << play.what << ": " << place.name << " looks the same in both languages";
    }
    for (const char* file : {"score.dat", "config.ini"}) {
      EXPECT_EQ(japanese.ReadFile(file), english.ReadFile(file)) << play.what << ": " << file;
    }
  }
}

// The locale chooses as gettext does, quietly whatever its name; the command
// line wins over it. Seen on the option screen's first help line.
TEST(Languages, TheLocaleChoosesUnlessTheCommandLineDoes) {
  const Place help = {"help_0", 100, 0, 196, 320, 214};
  const struct {
    std::vector<std::string> env;
    const char* arg;
    const char* language;
  } cases[] = {
      {{"LANG=ja_JP.UTF-8"}, nullptr, "ja"},
      {{"LANG=en_GB.UTF-8"}, nullptr, "en"},
      {{"LANG=xx_YY.no-such-codeset@@"}, nullptr, "en"},
      {{"LC_ALL=C", "LANG=en_GB.UTF-8"}, nullptr, "ja"},
      {{"LANGUAGE=fr:en", "LANG=ja_JP.UTF-8"}, nullptr, "en"},
      {{"LANG=en_GB.UTF-8"}, "--lang=ja", "ja"},
  };
  for (const auto& c : cases) {
    std::string run;
    GameRun game;
    for (const std::string& assignment : c.env) {
      game.Env(assignment);
      run += assignment + " ";
    }
    if (c.arg) {
      game.Arg(c.arg);
      run += c.arg;
    }
    game.UseTapeText(ReadTape("options.tape"));
    game.Shots({help.frame});
    ASSERT_EQ(game.Run(help.frame + 1), 0) << run << "\n" << game.Output();
    EXPECT_EQ(game.Output(), "") << run << ": the game said something";
    Picture frame;
    ASSERT_TRUE(frame.Load(game.Shot(help.frame))) << run;
    ExpectCrop(frame, help, c.language, run);
  }
}
