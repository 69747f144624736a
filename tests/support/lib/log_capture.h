// A scratch directory for a library test and readers for the AppLog.txt the
// library writes there.
#pragma once

#include <string>

namespace testsupport {

// Creates a fresh directory under the system's temporary folder and removes
// it (with its content) when destroyed.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The whole file as bytes; empty when it is missing.
std::string ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);

// The log text with each line's "%d:" time stamp removed (lines end in CR LF).
std::string WithoutStamps(const std::string& log);

// Points the library's log at dir (as LibInit would) with logging on.
void PrepareTestLog(const std::string& dir);

}  // namespace testsupport
