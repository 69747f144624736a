// The library tests' program: like the game, it runs on the host's services
// until a test installs its own over them (most install the fake platform).
#include <gtest/gtest.h>

#include "platform/host_services.h"

int main(int argc, char** argv) {
  platform::Install(platform::SdlServices());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
