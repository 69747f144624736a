// A temporary folder that is the current directory for one test, with
// helpers to write host files and to read through a file table.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/subsystems.h"
#include "lib/fake_platform.h"
#include "files/file_access.h"
#include "files/files_state.h"
#include "workers.h"

namespace filestest {

inline std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::InstallFakePlatform();
    char pattern[] = "/tmp/zumbat-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    gamelib::ResetFiles();
    gamelib::DoSetArchiveExtension("data");
    gamelib::InstallFileAccessTable(true);
  }
  void TearDown() override {
    gamelib::ResetFiles();
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(dir_);
  }

  void Write(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::filesystem::path dir_;
  std::filesystem::path saved_;
};

// Reads the whole file at path through table; "<missing>" when it does not open.
inline std::string ReadAll(const gamelib::FileAccessTable& table, const char* path) {
  const gamelib::FileHandle file = table.open(path, 0, 0);
  if (file == 0) return "<missing>";
  std::string bytes;
  char chunk[7];
  size_t got;
  while ((got = table.read(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  EXPECT_EQ(table.eof(file), -1) << path;
  table.close(file);
  return bytes;
}

}  // namespace filestest
