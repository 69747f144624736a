/*
 * Calls the two input predicates directly, with no frame loop, after setting the Game fields they
 * read: DecideButtons against single and combined pad bits, FreshPress against counts of held
 * frames.
 */
#include <gtest/gtest.h>

#include "gamelib/gamelib.h"
#include "input.h"
#include "state.h"

namespace {

TEST(DecideButtons, OnlyExactlyOneDecideKey) {
  struct Case {
    int pad;
    bool decide;
  };
  // Worked from the cases: buttons 0 to 5 and 9 count only when pressed alone. Buttons 6 to 8, any
  // direction, an empty pad, or any second bit alongside a decide button all give false.
  const Case cases[] = {
      {PadButton(0), true},
      {PadButton(1), true},
      {PadButton(2), true},
      {PadButton(3), true},
      {PadButton(4), true},
      {PadButton(5), true},
      {PadButton(9), true},
      {0, false},
      {PadButton(0) | PadButton(1), false},
      {PadButton(0) | PadLeft, false},
      {PadButton(0) | PadDown, false},
      {PadButton(6), false},
      {PadButton(7), false},
      {PadButton(8), false},
      {PadButton(0) | PadButton(9), false},
      {PadDown, false},
      {PadUp, false},
      {PadButton(0) | PadButton(8), false},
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
