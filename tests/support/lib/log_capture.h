// Readers for the AppLog.txt a library test makes the library write, in a
// TempDir of its own.
#pragma once

#include <string>

#include "temp_dir.h"

namespace testsupport {

// The whole file as bytes; empty when it is missing.
std::string ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);

// The log text with each line's "%d:" time stamp removed (lines end in CR LF,
// or in LF alone in UTF-8).
std::string WithoutStamps(const std::string& log);

// Points the library's log at dir (as LibInit would) with logging on.
void PrepareTestLog(const std::string& dir);

}  // namespace testsupport
