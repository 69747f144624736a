// Lines a test leaves for the test command's summary: what it covered on this
// machine that another machine may not (the SIMD levels, for instance).
#pragma once

#include <string>

namespace testsupport {

// Prints `line` with the test's output, and adds it to the file named by
// ZUMBAT_TEST_NOTES (the test command's summary) where that is set.
void NoteForSummary(const std::string& line);

}  // namespace testsupport
