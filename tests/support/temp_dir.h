// Scratch folders for tests, fuzz targets and play-throughs: one made fresh
// under the system's temporary folder and removed with all it holds, and one
// that is also the working directory while it lives.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class TempDir {
 public:
  // A folder named prefix plus six random characters inside parent; throws
  // when it cannot be made (a test reports the exception as its failure).
  explicit TempDir(const std::string& prefix = "zumbat-test",
                   const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    std::string pattern = (parent / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "cannot make a folder like " + pattern);
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!keep_) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Leaves the folder in place for a person to look at.
  void Keep() { keep_ = true; }

 private:
  std::string path_;
  bool keep_ = false;
};

// A TempDir that is the working directory until it goes; the directory that
// was current before comes back first.
class TempWorkingDir : public TempDir {
 public:
  explicit TempWorkingDir(const std::string& prefix = "zumbat-test",
                          const std::filesystem::path& parent = std::filesystem::temp_directory_path())
      : TempDir(prefix, parent), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path());
  }
  ~TempWorkingDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
};

}  // namespace testsupport
