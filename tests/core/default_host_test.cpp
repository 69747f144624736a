// A program that installs no platform services (or only some) before it
// calls the library runs on the host's for the rest, from its first call.
#include <gtest/gtest.h>

#include <vector>

#include "fake_audio.h"
#include "gamelib/gamelib.h"
#include "platform/host_services.h"

namespace {

// Expands the service list once per service and installs null in each, so every slot starts empty.
void UninstallEveryService() {
#define PLATFORM_SERVICE(Interface, member) platform::Install<platform::Interface>(nullptr);
#include "platform/service_list.h"
#undef PLATFORM_SERVICE
}

// Walks the same list in the same order as InForce, so the two vectors line up member by member.
std::vector<const void*> Members(const platform::ServiceSet& s) {
  std::vector<const void*> members;
#define PLATFORM_SERVICE(Interface, member) members.push_back(s.member);
#include "platform/service_list.h"
#undef PLATFORM_SERVICE
  return members;
}

std::vector<const void*> InForce() {
  std::vector<const void*> installed;
#define PLATFORM_SERVICE(Interface, member) installed.push_back(platform::Installed<platform::Interface>());
#include "platform/service_list.h"
#undef PLATFORM_SERVICE
  return installed;
}

class DefaultHostTest : public ::testing::Test {
 protected:
  void SetUp() override { UninstallEveryService(); }
  // Puts the SdlServices set back, since SetUp left every slot empty.
  void TearDown() override { platform::Install(platform::SdlServices()); }
};

TEST_F(DefaultHostTest, AProgramThatInstalledNothingGetsTheHostsServices) {
  ASSERT_FALSE(platform::AllServicesInstalled());
  // Any library call will do here: the first call has to fill each empty slot from HostServices.
  GetTickCountMs(0);
  EXPECT_EQ(InForce(), Members(platform::HostServices()));
}

TEST_F(DefaultHostTest, WhatTheProgramInstalledStaysInForce) {
  platform::FakeAudio audio;
  platform::Install<platform::Audio>(&audio);
  GetTickCountMs(0);
  // The expected set is the host's, with only the audio slot replaced by the fake that the test
  // installed.
  platform::ServiceSet expected = platform::HostServices();
  expected.audio = &audio;
  EXPECT_EQ(InForce(), Members(expected));
}

}  // namespace
