// A library test on the fake platform: a scratch directory as the start-up
// directory, the log on, and the core (window options included) as a fresh
// process has it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/alloc_internal.h"
#include "core/core_state.h"
#include "core/lock.h"
#include "core/log.h"
#include "core/runtime.h"
#include "core/window_state.h"
#include "fake_system.h"
#include "fake_window.h"
#include "gamelib/gamelib.h"
#include "lib/fake_platform.h"
#include "lib/log_capture.h"

class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const platform::ServiceSet set = testsupport::InstallFakePlatform();
    sys = static_cast<platform::FakeSystem*>(set.system);
    win = static_cast<platform::FakeWindow*>(set.window);
    sys->directory = dir.path();
    gamelib::ResetCore();
    SetScreenMode(640, 480, 16, 0);
    gamelib::SetLogEnabled(true);
    testsupport::PrepareTestLog(dir.path());
  }
  void TearDown() override {
    if (gamelib::Runtime().mainWindowExists) {
      gamelib::LockScope lock;
      gamelib::TearDownMainWindow();
    }
    LibEnd();
  }

  std::string RawLog() { return testsupport::ReadFileBytes(dir.File(gamelib::kLogFileName)); }
  std::string Log() { return testsupport::WithoutStamps(RawLog()); }

  int SetUpWindow() {
    gamelib::LockScope lock;
    return gamelib::SetUpMainWindow();
  }

  testsupport::TempDir dir;
  platform::FakeSystem* sys = nullptr;
  platform::FakeWindow* win = nullptr;
};

// Each expected line (with its CR LF) appears in the log, in this order.
inline ::testing::AssertionResult LinesInOrder(const std::string& log, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t found = log.find(line, at);
    if (found == std::string::npos) {
      return ::testing::AssertionFailure() << "missing after offset " << at << ": [" << line << "]\nlog:\n" << log;
    }
    at = found + line.size();
  }
  return ::testing::AssertionSuccess();
}
