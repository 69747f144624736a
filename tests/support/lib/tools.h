// The programs some tests make their fixtures with or run the game under
// (sox, ffmpeg, lame, oggenc, ImageMagick's convert, xvfb-run). scripts/packages.txt
// installs them all. A test whose program is missing is skipped, naming it,
// unless tools are required: then it fails, naming it. They are required
// where ZUMBAT_REQUIRE_TOOLS is set (the test command sets it) and under
// CI=true, so that a missing program never passes for a test that ran.
#pragma once

#include <gtest/gtest.h>

namespace testsupport {

// Whether `tool` is a program on PATH.
bool HaveTool(const char* tool);
// Whether a missing tool fails the test rather than skipping it.
bool ToolsRequired();

}  // namespace testsupport

// In a test body or a fixture's SetUp: goes on when `tool` is there, else
// skips or fails the test, naming the tool.
#define NEED_TOOL(tool)                                                          \
  if (testsupport::HaveTool(tool)) {                                             \
  } else if (testsupport::ToolsRequired())                                       \
    GTEST_FAIL() << (tool) << " is not installed, and the tests require it";     \
  else                                                                           \
    GTEST_SKIP() << (tool) << " is not installed"
