/*
 * Tests the five-row ranking table: where EnterRanking inserts a score, how SaveRanking and
 * LoadRanking move the table to and from its file, and how RankingStep animates the screen and
 * takes the initials. Row, Table and SetTable copy scores and fixed-length names in and out of the
 * global Game arrays, so whole tables can be compared as values, and PrintTo and Describe make
 * failures readable. RankingScreenTest starts each test in the ranking scene with the default
 * table. Its FrameAt sets SceneTimer one below the value the step should see.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "gamelib/gamelib.h"
#include "input.h"
#include "ranking.h"
#include "scenes.h"
#include "screen_fixture.h"

namespace {

class RankingTest : public ScreenTest {};

struct Row {
  int score;
  std::string name;
  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.score << " " << row.name; }

std::vector<Row> Table() {
  std::vector<Row> rows;
  for (int i = 0; i < RankRows; ++i) {
    // Names are taken as exactly RankNameLength characters, not as terminated strings, so a full
    // name compares correctly.
    rows.push_back({Game.RankScore[i], std::string(Game.RankName[i], RankNameLength)});
  }
  return rows;
}

void SetTable(const std::vector<Row>& rows) {
  for (int i = 0; i < RankRows; ++i) {
    Game.RankScore[i] = rows[i].score;
    // Reads RankRows rows and RankNameLength bytes of each name, so callers must pass a full table
    // whose names have that many characters.
    std::memcpy(Game.RankName[i], rows[i].name.data(), RankNameLength);
  }
}

std::string Describe(const std::vector<Row>& rows) {
  std::string text;
  for (const Row& row : rows) text += std::to_string(row.score) + " " + row.name + "; ";
  return text;
}

// The table a missing file loads, lowest score first; lower scores rank higher.
const std::vector<Row> Defaults = {
    {200, "BAX"}, {400, "FEL"}, {600, "JOR"}, {800, "MIV"}, {1000, "PUD"}};

struct EntryCase {
  std::vector<Row> before;
  int score;
  int row;  // 0: no entry
  std::vector<Row> after;
};

TEST_F(RankingTest, EnterRankingPlacesAScoreBelowEqualOnesAndDropsTheLastRow) {
  const std::vector<Row> unordered = {
      {500, "AAB"}, {100, "AAC"}, {300, "AAD"}, {900, "AAE"}, {700, "AAF"}};
  // A score enters only when it is below the last row's. It is placed before the first row,
  // scanning from row 1, whose score is strictly greater, so a tie goes below the equal score. The
  // last row drops out and the new name starts as AAA. For example, 200 passes BAX's 200 and stops
  // before FEL's 400, taking row 2, while 1000 ties the last row and does not enter.
  const EntryCase cases[] = {
      {Defaults, 1000, 0, Defaults},
      {Defaults, 5000, 0, Defaults},
      {Defaults, 999, 5, {{200, "BAX"}, {400, "FEL"}, {600, "JOR"}, {800, "MIV"}, {999, "AAA"}}},
      {Defaults, 800, 5, {{200, "BAX"}, {400, "FEL"}, {600, "JOR"}, {800, "MIV"}, {800, "AAA"}}},
      {Defaults, 799, 4, {{200, "BAX"}, {400, "FEL"}, {600, "JOR"}, {799, "AAA"}, {800, "MIV"}}},
      {Defaults, 600, 4, {{200, "BAX"}, {400, "FEL"}, {600, "JOR"}, {600, "AAA"}, {800, "MIV"}}},
      {Defaults, 401, 3, {{200, "BAX"}, {400, "FEL"}, {401, "AAA"}, {600, "JOR"}, {800, "MIV"}}},
      {Defaults, 200, 2, {{200, "BAX"}, {200, "AAA"}, {400, "FEL"}, {600, "JOR"}, {800, "MIV"}}},
      {Defaults, 199, 1, {{199, "AAA"}, {200, "BAX"}, {400, "FEL"}, {600, "JOR"}, {800, "MIV"}}},
      {Defaults, -350, 1, {{-350, "AAA"}, {200, "BAX"}, {400, "FEL"}, {600, "JOR"}, {800, "MIV"}}},
      // An edited table out of order: the first range test that matches wins.
      {unordered, 600, 4, {{500, "AAB"}, {100, "AAC"}, {300, "AAD"}, {600, "AAA"}, {900, "AAE"}}},
      {unordered, 50, 1, {{50, "AAA"}, {500, "AAB"}, {100, "AAC"}, {300, "AAD"}, {900, "AAE"}}},
      {unordered, 950, 0, unordered},
  };
  for (const EntryCase& c : cases) {
    SetTable(c.before);
    // EntryRow is cleared so that a case that does not enter shows 0 instead of the previous
    // case's row.
    Game.EntryRow = 0;
    Game.Score = c.score;
    EnterRanking();
    EXPECT_EQ(Game.EntryRow, c.row) << "score " << c.score << " into " << Describe(c.before);
    EXPECT_EQ(Table(), c.after) << "score " << c.score << " into " << Describe(c.before)
                                << "gave " << Describe(Table());
  }
}

TEST_F(RankingTest, EnteringARankingDoesNotWriteTheFile) {
  ResetRanking();
  Game.Score = 10;
  EnterRanking();
  // The entry changes only the table in memory; the file is written once the initials are
  // complete, as the typing test checks.
  EXPECT_FALSE(std::filesystem::exists(ScoreFileName));
}

TEST_F(RankingTest, SaveWritesTheThirtyFiveBytesOfTheTable) {
  ResetRanking();
  ASSERT_TRUE(SaveRanking());
  EXPECT_EQ(ReadBytes(ScoreFileName), DefaultScoreFile());
  EXPECT_FALSE(std::filesystem::exists(std::string(ScoreFileName) + ".tmp"));

  // A negative score, a score above 65535 and names beyond the letters check that each score and
  // name reach the file at full width.
  SetTable({{-2, "ZZZ"}, {70000, "ABC"}, {3, "Q@["}, {4, "DEF"}, {5, "GHI"}});
  ASSERT_TRUE(SaveRanking());
  EXPECT_EQ(ReadBytes(ScoreFileName),
            ScoreFile({{-2, "ZZZ"}, {70000, "ABC"}, {3, "Q@["}, {4, "DEF"}, {5, "GHI"}}));
}

TEST_F(RankingTest, LoadKeepsWhatAShortFileLacksAndIgnoresExtraBytes) {
  struct LoadCase {
    const char* what;
    std::vector<uint8_t> file;
    std::vector<Row> expected;  // loaded over the default table
  };
  // Each row takes seven bytes, a four-byte score followed by three name bytes, which gives the
  // thirty-five bytes of a whole file.
  const std::vector<uint8_t> whole = ScoreFile({{7, "ABC"}, {8, "DEF"}, {9, "GHI"}, {10, "JKL"}, {11, "MNO"}});
  std::vector<uint8_t> longer = whole;
  longer.insert(longer.end(), {1, 2, 3, 4, 5, 6, 7});
  // A file that ends two bytes into the second score: those two bytes count.
  std::vector<uint8_t> shorter(whole.begin(), whole.begin() + 9);
  const LoadCase cases[] = {
      {"whole", whole, {{7, "ABC"}, {8, "DEF"}, {9, "GHI"}, {10, "JKL"}, {11, "MNO"}}},
      {"longer", longer, {{7, "ABC"}, {8, "DEF"}, {9, "GHI"}, {10, "JKL"}, {11, "MNO"}}},
      {"shorter", shorter, {{7, "ABC"}, {8, "FEL"}, {600, "JOR"}, {800, "MIV"}, {1000, "PUD"}}},
      {"empty", {}, Defaults},
  };
  for (const LoadCase& c : cases) {
    // Each load starts from the defaults, so the shorter case shows which bytes were kept. FEL's
    // 400 is 0x0190, and writing the low bytes 8 and 0 over it leaves 8.
    SetTable(Defaults);
    WriteBytes(ScoreFileName, c.file);
    LoadRanking();
    EXPECT_EQ(Table(), c.expected) << c.what << " file gave " << Describe(Table());
  }
}

TEST_F(RankingTest, LoadOfAMissingOrUnreadableFile) {
  // A table that differs from the defaults shows that a missing file restores the defaults instead
  // of keeping what was there.
  SetTable({{1, "AAA"}, {2, "AAA"}, {3, "AAA"}, {4, "AAA"}, {5, "AAA"}});
  LoadRanking();
  EXPECT_EQ(Table(), Defaults) << "missing file gave " << Describe(Table());

  // A folder in the file's place opens but reads nothing: the table stays.
  std::filesystem::create_directory(ScoreFileName);
  SetTable({{1, "AAA"}, {2, "AAA"}, {3, "AAA"}, {4, "AAA"}, {5, "AAA"}});
  LoadRanking();
  EXPECT_EQ(Table()[4], (Row{5, "AAA"})) << Describe(Table());
}

TEST_F(RankingTest, AFailedSaveKeepsThePreviousFile) {
  WriteBytes(ScoreFileName, DefaultScoreFile());
  SetTable({{1, "NEW"}, {2, "NEW"}, {3, "NEW"}, {4, "NEW"}, {5, "NEW"}});
  // The temporary file cannot be created.
  std::filesystem::create_directory(std::string(ScoreFileName) + ".tmp");
  EXPECT_FALSE(SaveRanking());
  EXPECT_EQ(ReadBytes(ScoreFileName), DefaultScoreFile());
  std::filesystem::remove(std::string(ScoreFileName) + ".tmp");

  // The disk fills up ten bytes into the new file.
  {
    // Setting RLIMIT_FSIZE to 10 bytes makes writes past that point fail. SIGXFSZ is ignored so
    // the write returns an error instead of ending the test process, and both the limit and the
    // handler are restored before any check.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 10;
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = SaveRanking();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(ScoreFileName), DefaultScoreFile());
    EXPECT_FALSE(std::filesystem::exists(std::string(ScoreFileName) + ".tmp"));
  }

  // The old file cannot be replaced: the temporary file is cleaned away.
  std::filesystem::remove(ScoreFileName);
  std::filesystem::create_directory(ScoreFileName);
  EXPECT_FALSE(SaveRanking());
  EXPECT_TRUE(std::filesystem::is_directory(ScoreFileName));
  EXPECT_FALSE(std::filesystem::exists(std::string(ScoreFileName) + ".tmp"));
}

// --- The ranking screen ------------------------------------------------------

class RankingScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ResetRanking();
    Game.Scene = SceneRanking;
  }
  // Runs the step once with SceneTimer set so that the step sees `s`.
  void FrameAt(int s, int pad = 0) {
    Game.SceneTimer = s - 1;
    Frame(RankingStep, pad);
  }
};

TEST_F(RankingScreenTest, WithoutAnEntryTheScreenReturnsToTheTitleAfter901Frames) {
  // The unskipped screen lasts 901 steps; the switch to the title also resets SceneTimer to 0 and
  // Zoom to 1.
  Frames(RankingStep, 900);
  EXPECT_EQ(Game.Scene, SceneRanking);
  Frame(RankingStep);
  EXPECT_EQ(Game.Scene, SceneTitle);
  EXPECT_EQ(Game.SceneTimer, 0);
  EXPECT_FLOAT_EQ(Game.Zoom, 1.0f);
}

TEST_F(RankingScreenTest, ADecidePressAfterFrame100SkipsToTheZoomOut) {
  Frames(RankingStep, 100, PadButton(0));  // held from the start, counted once past 100
  EXPECT_EQ(Game.SceneTimer, 100);
  Frame(RankingStep, PadButton(0));
  EXPECT_EQ(Game.SceneTimer, 101);
  Frame(RankingStep, PadButton(0));
  // The press seen at 102 jumps the timer to 851, inside the zoom-out, in the same step. From
  // there, 49 more steps reach 900 and the next leaves, matching the end of the unskipped screen.
  EXPECT_EQ(Game.SceneTimer, 851);
  EXPECT_NEAR(Game.Zoom, 1.051f, 1e-6);
  Frames(RankingStep, 49);
  EXPECT_EQ(Game.Scene, SceneRanking);
  Frame(RankingStep);
  EXPECT_EQ(Game.Scene, SceneTitle);
}

TEST_F(RankingScreenTest, FiguresByFrame) {
  struct Figure {
    int s;
    int brightness;
    std::vector<std::vector<int64_t>> scaled;  // DrawImageRectScaled arguments before the image
  };
  const Figure cases[] = {
      {1, 2, {{-8, -16, 152, 240, 0, 352, 80, 128}, {328, -16, 168, 240, 0, 352, 80, 128}}},
      {10, 20, {{-8, -16, 152, 240, 80, 352, 80, 128}, {328, -16, 168, 240, 80, 352, 80, 128}}},
      {500, 100, {{-8, -16, 152, 240, 0, 352, 80, 128}, {328, -16, 168, 240, 0, 352, 80, 128}}},
      {1000, 0, {}},
      // The running figure: to the right in the first half of every 320 frames,
      // mirrored and to the left in the second.
      {1010, 20, {{-10, 8, 186, 232, 192 + 112 * 1, 0, 112, 128}}},
      {1171, 100, {{327, 8, 131, 232, 192 + 112 * 1, 0, 112, 128}}},
  };
  // The first brightness fades in: 2 at S 1, 20 at S 10 and 100 by 500; the second, 255, belongs
  // to the text. The two still figures change their source x from 0 to 80 between S 1 and 10. At
  // 1000 nothing scaled is drawn, and the running figure moves from x -10 at 1010 to 327 at 1171.
  for (const Figure& c : cases) {
    ResetGameState();
    ResetRanking();
    FrameAt(c.s);
    const int frame = lib->frame;
    auto brightness = lib->Find("SetBrightness", frame);
    ASSERT_EQ(brightness.size(), 2u) << lib->Dump(frame);
    EXPECT_EQ(brightness[0]->Int(0), c.brightness) << "S " << c.s << "\n" << lib->Dump(frame);
    EXPECT_EQ(brightness[1]->Int(0), 255);
    auto scaled = lib->Find("DrawImageRectScaled", frame);
    ASSERT_EQ(scaled.size(), c.scaled.size()) << "S " << c.s << "\n" << lib->Dump(frame);
    for (size_t i = 0; i < scaled.size(); ++i) {
      for (size_t a = 0; a < c.scaled[i].size(); ++a) {
        EXPECT_EQ(scaled[i]->Int(a), c.scaled[i][a]) << "S " << c.s << ": " << scaled[i]->Describe();
      }
      EXPECT_EQ(scaled[i]->Int(8), Game.SpriteSheet);
      EXPECT_EQ(scaled[i]->Int(9), 1);
    }
  }
}

TEST_F(RankingScreenTest, TheZoomedFiguresSpreadApart) {
  // Compared with the unzoomed -8, -16, 152, 240 and 328, -16, 168, 240 above, Zoom 1.5 moves the
  // left figure by -20, -32, +20, +32 and the right by +20, -32, -20, +32.
  Game.Zoom = 1.5f;
  FrameAt(300);
  auto scaled = lib->Find("DrawImageRectScaled", lib->frame);
  ASSERT_EQ(scaled.size(), 2u);
  const std::vector<int64_t> left = {-28, -48, 172, 272}, right = {348, -48, 148, 272};
  for (size_t a = 0; a < 4; ++a) {
    EXPECT_EQ(scaled[0]->Int(a), left[a]) << scaled[0]->Describe();
    EXPECT_EQ(scaled[1]->Int(a), right[a]) << scaled[1]->Describe();
  }
}

TEST_F(RankingScreenTest, TableTextsAndTheBlinkingMark) {
  Game.Score = 500;
  EnterRanking();  // row 3
  Game.EntryPos = 1;
  const unsigned int white = Rgb(255, 255, 255);
  struct Shown {
    int s;
    bool mark;
  };
  // The S values come from both halves of the blink. With EntryPos at 1, the mark sits at x 190,
  // between the first letter at 184 and the last at 196.
  for (Shown c : {Shown{1012, true}, Shown{1020, false}, Shown{1044, false}, Shown{1035, true}}) {
    FrameAt(c.s);
    const int frame = lib->frame;
    auto title = lib->FindText("TOP 5 ZUMBAT", frame);
    ASSERT_EQ(title.size(), 1u) << lib->Dump(frame);
    EXPECT_EQ(title[0]->Int(0), 120);
    EXPECT_EQ(title[0]->Int(1), 40);
    EXPECT_EQ(title[0]->Int(3), white);
    EXPECT_EQ(title[0]->Int(4), Game.Font10);
    // Rows are 20 pixels apart from y 60 for row 1, so rank 4 is at 120; the new 500 took row 3
    // and pushed 600 down to row 4.
    EXPECT_EQ(lib->FindWith("DrawTextWithFont", {108, 120}, frame)[0]->Text(2), "4");
    EXPECT_EQ(lib->FindWith("DrawTextWithFont", {124, 100}, frame)[0]->Text(2), "500");
    EXPECT_EQ(lib->FindWith("DrawTextWithFont", {124, 120}, frame)[0]->Text(2), "600");
    // Row 1's initials are drawn letter by letter.
    auto b = lib->FindWith("DrawTextWithFont", {184, 60}, frame);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0]->Text(2), "B");
    EXPECT_EQ(lib->FindWith("DrawTextWithFont", {196, 60}, frame)[0]->Text(2), "X");
    // Row 3: the mark replaces all three letters in its visible half.
    auto mark = lib->FindText("_", frame);
    auto letters = lib->FindWith("DrawTextWithFont", {184, 100}, frame);
    auto lastLetter = lib->FindWith("DrawTextWithFont", {196, 100}, frame);
    if (c.mark) {
      ASSERT_EQ(mark.size(), 1u) << "S " << c.s << "\n" << lib->Dump(frame);
      EXPECT_EQ(mark[0]->Int(0), 190);
      EXPECT_EQ(mark[0]->Int(1), 100);
      EXPECT_TRUE(letters.empty() && lastLetter.empty()) << lib->Dump(frame);
    } else {
      EXPECT_TRUE(mark.empty()) << "S " << c.s << "\n" << lib->Dump(frame);
      ASSERT_EQ(letters.size(), 1u);
      EXPECT_EQ(letters[0]->Text(2), "A");
    }
  }
}

TEST_F(RankingScreenTest, InitialsAreTypedWithUpDownRightAndDecide) {
  Game.Score = 150;
  EnterRanking();
  ASSERT_EQ(Game.EntryRow, 1);
  struct Key {
    int pad;
    const char* sound;  // "step", "decide" or ""
  };
  // Each key follows a frame without input; the entry ends on the third letter.
  const Key keys[] = {
      {PadUp, "step"},               // A -> Z
      {PadUp, "step"},               // Z -> Y
      {PadRight, "decide"},          // next letter
      {PadDown, "step"},             // A -> B
      {PadLeft, "step"},             // back to the first letter
      {PadLeft, ""},                 // nothing left of the first letter
      {PadDown, "step"},             // Y -> Z
      {PadDown, "step"},             // Z -> A
      {PadDown, "step"},             // A -> B
      {PadButton(1), "decide"},      // next letter
      {PadDown | PadButton(0), ""},  // a combination types nothing
      {PadRight, "decide"},          // on to the third letter
      {PadButton(0), "decide"},      // the third letter stays A: entry complete
  };
  // An empty frame precedes each key, so every press is fresh; only the key's own frame is
  // searched for sounds.
  for (const Key& key : keys) {
    Frame(RankingStep);
    Frame(RankingStep, key.pad);
    const int frame = lib->frame;
    auto sounds = lib->Find("PlaySoundHandle", frame);
    if (*key.sound == '\0') {
      EXPECT_TRUE(sounds.empty()) << "pad " << key.pad << "\n" << lib->Dump(frame);
      continue;
    }
    ASSERT_EQ(sounds.size(), 1u) << "pad " << key.pad << "\n" << lib->Dump(frame);
    const int expected = std::string(key.sound) == "step" ? Game.StepSound : Game.DecideSound;
    EXPECT_EQ(sounds[0]->Int(0), expected) << "pad " << key.pad;
  }
  // Row 1 ends as BBA: the first letter went A to Z to Y and later Y to Z to A to B, the second
  // went A to B, and the third stayed A.
  EXPECT_EQ(Table()[0], (Row{150, "BBA"})) << Describe(Table());
  EXPECT_EQ(Game.EntryRow, 0);
  EXPECT_EQ(Game.EntryPos, 0);
  // Completing the entry sets SceneTimer to 900 and saves the table, so one more step leaves for
  // the title.
  EXPECT_EQ(Game.SceneTimer, 900);
  EXPECT_EQ(ReadBytes(ScoreFileName),
            ScoreFile({{150, "BBA"}, {200, "BAX"}, {400, "FEL"}, {600, "JOR"}, {800, "MIV"}}));
  Frame(RankingStep);
  EXPECT_EQ(Game.Scene, SceneTitle);
}

TEST_F(RankingScreenTest, KeysHeldFromTheResultsTypeNothing) {
  Game.Score = 150;
  EnterRanking();
  Game.Pad = PadButton(0);  // held through the last results frame
  // Input runs without a gap from the held button into thirty frames of PadDown, so no press is
  // fresh and no letter changes.
  Frames(RankingStep, 30, PadDown);
  EXPECT_EQ(Table()[0], (Row{150, "AAA"}));
  EXPECT_EQ(Game.EntryPos, 0);
  EXPECT_EQ(lib->Count("PlaySoundHandle"), 0) << lib->Dump();
}

TEST_F(RankingScreenTest, TheScreenWaitsForTheInitials) {
  Game.Score = 150;
  EnterRanking();
  // Two thousand steps, far past the 901 of a screen without an entry, leave the scene, the entry
  // row and the file untouched while the initials are incomplete.
  Frames(RankingStep, 2000);
  EXPECT_EQ(Game.Scene, SceneRanking);
  EXPECT_EQ(Game.EntryRow, 1);
  EXPECT_FALSE(std::filesystem::exists(ScoreFileName));
}

}  // namespace
