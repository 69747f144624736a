// Who hears the log's running copy on this host: a debugger attached to the
// process, or a person who asked with GAMELIB_LOG_STDERR=1; nobody else.
#include <gtest/gtest.h>

#include <string>

#include "posix/debug_listener.h"

namespace {

// A process status in the key, tab, value form, with other fields around TracerPid so the reader
// has to find that one field by name; %s marks where the tracer's pid goes.
const std::string kStatus = "Name:\tgame\nState:\tS (sleeping)\nTracerPid:\t%s\nUid:\t0\t0\t0\t0\n";

std::string StatusWithTracer(const char* pid) {
  std::string s = kStatus;
  // Replaces the two characters of %s with the pid, so "4242" yields a line of TracerPid, a tab,
  // then 4242.
  return s.replace(s.find("%s"), 2, pid);
}

// Heard when the switch is exactly "1" or the tracer pid is not 0. A switch of "0" or "yes" turns
// nothing on. A line whose name only ends in TracerPid is not read as that field.
TEST(DebugListenerTest, HeardOnlyByAnAttachedDebuggerOrOnRequest) {
  struct Case {
    const char* name;
    const char* switchValue;
    std::string status;
    bool heard;
  } cases[] = {
      {"a plain run", nullptr, StatusWithTracer("0"), false},
      {"under a debugger", nullptr, StatusWithTracer("4242"), true},
      {"asked for", "1", StatusWithTracer("0"), true},
      {"asked for, no process status", "1", "", true},
      {"switch given as 0", "0", StatusWithTracer("0"), false},
      {"switch given as another word", "yes", StatusWithTracer("0"), false},
      {"switch 0 does not silence a debugger", "0", StatusWithTracer("17"), true},
      {"no process status at all", nullptr, "", false},
      {"a field that merely ends in TracerPid", nullptr, "NotTracerPid:\t5\nTracerPid:\t0\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::DebugOutputListener(c.switchValue, c.status), c.heard) << c.name;
  }
}

}  // namespace
