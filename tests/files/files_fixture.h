// A temporary folder that is the current directory for one test, with
// helpers to write host files and to read through a file table.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "files/files_state.h"
#include "lib/fake_platform.h"
#include "temp_dir.h"
#include "workers.h"

namespace filestest {

inline std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Member contents: bytes that do not compress, and text that does.
inline std::string Noise(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

inline std::string Repetitive(size_t size) {
  std::string bytes;
  while (bytes.size() < size) bytes += "the road ends at a drop; brake before the edge. ";
  bytes.resize(size);
  return bytes;
}


class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::InstallFakePlatform();
    gamelib::ResetFiles();
    gamelib::DoSetArchiveExtension("data");
    gamelib::InstallFileAccessTable(true);
  }
  void TearDown() override { gamelib::ResetFiles(); }

  void Write(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  testsupport::TempWorkingDir work_{"zumbat-files"};
  const std::filesystem::path dir_ = work_.path();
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
