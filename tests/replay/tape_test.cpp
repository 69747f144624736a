// Tapes: reading, writing, and what a replayed input service reports.
#include <gtest/gtest.h>

#include <string>

#include "sdl/replay/replay_session.h"
#include "sdl/replay/replay_wrappers.h"
#include "sdl/replay/tape.h"

using namespace platform;

TEST(Tape, ReadsRangesKeysAndPads) {
  Tape tape;
  std::string error;
  ASSERT_TRUE(tape.Parse("# a comment\npads=1\n3 k=2c\n10-12 k=cb,2d p=-1000,0,5\n", &error)) << error;
  EXPECT_EQ(tape.Pads(), 1);
  EXPECT_TRUE(tape.At(2).keys.empty());
  EXPECT_EQ(tape.At(3).keys, std::vector<uint8_t>{0x2C});
  for (int f = 10; f <= 12; ++f) {
    EXPECT_EQ(tape.At(f).keys, (std::vector<uint8_t>{0xCB, 0x2D})) << f;
    EXPECT_EQ(tape.At(f).padX, -1000);
    EXPECT_EQ(tape.At(f).buttons, 5u);
  }
  EXPECT_TRUE(tape.At(13).keys.empty());
  EXPECT_EQ(tape.LastFrame(), 12);
}

TEST(Tape, RefusesWhatItCannotRead) {
  for (const char* bad : {"x k=2c", "5 k=zz", "5 k=100", "5 q=1", "9-3 k=01", "4 p=1,2"}) {
    Tape tape;
    std::string error;
    EXPECT_FALSE(tape.Parse(bad, &error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
}

TEST(Tape, FormatReadsBackTheSame) {
  Tape tape;
  tape.SetPads(1);
  TapeFrame a;
  a.keys = {0x01, 0xC8};
  tape.Set(0, a);
  TapeFrame b;
  b.hasPad = true;
  b.padY = 1000;
  b.buttons = 0x81;
  tape.Set(40, b);
  Tape again;
  std::string error;
  ASSERT_TRUE(again.Parse(tape.Format(), &error)) << error << "\n" << tape.Format();
  EXPECT_EQ(again.Format(), tape.Format());
  EXPECT_EQ(again.At(40).buttons, 0x81u);
}

TEST(ReplayInput, ReplaysTheTapeFrameByFrame) {
  ReplaySession& s = Session();
  std::string error;
  ASSERT_TRUE(s.tape.Parse("pads=1\n0 k=2c\n1 k=01 p=0,-1000,2\n", &error));
  s.replaying = true;
  s.frame = 0;
  ReplayInput input(nullptr);  // replay never touches the real devices
  uint8_t keys[256], vk[256];
  ASSERT_TRUE(input.ReadKeyboard(keys));
  input.ReadVirtualKeys(vk);
  EXPECT_EQ(keys[0x2C], 0x80);
  EXPECT_EQ(vk[0x5A], 0x80);  // Z
  EXPECT_EQ(input.EnumeratePads(), 1);
  s.EndFrame();
  ASSERT_TRUE(input.ReadKeyboard(keys));
  EXPECT_EQ(keys[0x2C], 0);
  EXPECT_EQ(keys[0x01], 0x80);
  PadState pad;
  ASSERT_TRUE(input.ReadPad(0, &pad));
  EXPECT_EQ(pad.y, -1000);
  EXPECT_EQ(pad.buttons[1], 0x80);
  // The fixed frame clock: a frame lasts at least a sixtieth of a second.
  ReplaySystem clock(nullptr);
  const uint32_t start = clock.Milliseconds();
  s.EndFrame();
  EXPECT_GE(clock.Milliseconds() - start, 16u);
  s = ReplaySession{};
}
