// A program that installs no platform services (or only some) before it
// calls the library runs on the host's for the rest, from its first call.
#include <gtest/gtest.h>

#include <vector>

#include "fake_audio.h"
#include "gamelib/gamelib.h"
#include "platform/host_services.h"

namespace {

void UninstallEveryService() {
  platform::Install<platform::System>(nullptr);
  platform::Install<platform::Window>(nullptr);
  platform::Install<platform::Display>(nullptr);
  platform::Install<platform::Input>(nullptr);
  platform::Install<platform::Audio>(nullptr);
  platform::Install<platform::Glyphs>(nullptr);
  platform::Install<platform::Codec>(nullptr);
}

std::vector<const void*> Members(const platform::ServiceSet& s) {
  return {s.system, s.window, s.display, s.input, s.audio, s.glyphs, s.codec};
}

std::vector<const void*> InForce() {
  return Members({platform::Installed<platform::System>(), platform::Installed<platform::Window>(),
                  platform::Installed<platform::Display>(), platform::Installed<platform::Input>(),
                  platform::Installed<platform::Audio>(), platform::Installed<platform::Glyphs>(),
                  platform::Installed<platform::Codec>()});
}

class DefaultHostTest : public ::testing::Test {
 protected:
  void SetUp() override { UninstallEveryService(); }
  void TearDown() override { platform::Install(platform::SdlServices()); }
};

TEST_F(DefaultHostTest, AProgramThatInstalledNothingGetsTheHostsServices) {
  ASSERT_FALSE(platform::AllServicesInstalled());
  GetTickCountMs(0);
  EXPECT_EQ(InForce(), Members(platform::HostServices()));
}

TEST_F(DefaultHostTest, WhatTheProgramInstalledStaysInForce) {
  platform::FakeAudio audio;
  platform::Install<platform::Audio>(&audio);
  GetTickCountMs(0);
  platform::ServiceSet expected = platform::HostServices();
  expected.audio = &audio;
  EXPECT_EQ(InForce(), Members(expected));
}

}  // namespace
