// Every key code the library can report has a name in gamelib.h. The host
// keyboard's keys are checked as the library builds (input_names.cpp); the
// key table's other codes, which come from the Japanese layout's keys, are
// checked here.
#include <gtest/gtest.h>

#include <set>

#include "gamelib/gamelib.h"
#include "input/key_table.h"

TEST(KeyNames, EveryCodeOfTheKeyTableHasAName) {
  std::set<int> named = {KEY_AT, KEY_COLON};
#define HOST_KEY(usage, keyCode, virtualKey) named.insert(KEY_##usage);
#include "platform/key_list.h"
#undef HOST_KEY
  for (int i = 0; gamelib::VkToKeyTable[i].virtualKey != 0; ++i) {
    const gamelib::VkKeyPair& pair = gamelib::VkToKeyTable[i];
    if (pair.virtualKey == gamelib::kVkTableMarker) continue;
    EXPECT_TRUE(named.count(pair.keyCode)) << "key code 0x" << std::hex << pair.keyCode << " has no name";
  }
}
