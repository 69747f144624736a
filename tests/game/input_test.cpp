#include <gtest/gtest.h>

#include "input.h"
#include "state.h"

namespace {

TEST(DecideButtons, OnlyExactlyOneDecideKey) {
  struct Case {
    int pad;
    bool decide;
  };
  const Case cases[] = {
      {0x0010, true},  {0x0020, true},  {0x0040, true},  {0x0080, true},  {0x0100, true},
      {0x0200, true},  {0x2000, true},  {0x0000, false}, {0x0030, false}, {0x0012, false},
      {0x0011, false}, {0x0400, false}, {0x0800, false}, {0x1000, false}, {0x2010, false},
      {0x0001, false}, {0x0008, false}, {0x1010, false},
  };
  for (const Case& c : cases) {
    Game.Pad = c.pad;
    EXPECT_EQ(DecideButtons(), c.decide) << "pad 0x" << std::hex << c.pad;
  }
}

TEST(FreshPress, OnlyAfterAFrameWithoutInput) {
  for (int held : {0, 1, 7}) {
    Game.PadHeldFrames = held;
    EXPECT_EQ(FreshPress(), held == 0) << held;
  }
}

}  // namespace
