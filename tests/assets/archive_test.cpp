// The packed build/zumbat.data serves every committed picture and sound, byte for byte,
// to the library's archive-aware file table, so the game runs from the archive alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "asset_files.h"
#include "files/file_access.h"
#include "files/files_state.h"
#include "lib/fake_platform.h"
#include "temp_dir.h"
#include "workers.h"

namespace assets_test {
namespace {

// Gives an empty string when the file cannot be opened.
std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads in 4096-byte chunks until read returns 0. A file the table cannot open gives "<missing>",
// so it is told apart from an empty member.
std::string ReadThrough(const gamelib::FileAccessTable& table, const std::string& path) {
  const gamelib::FileHandle file = table.open(path.c_str(), 0, 0);
  if (file == 0) return "<missing>";
  std::string bytes;
  char chunk[4096];
  size_t got;
  while ((got = table.read(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  table.close(file);
  return bytes;
}

TEST(Archive, ServesEveryCommittedFileFromTheArchiveAlone) {
  testsupport::InstallFakePlatform();
  testsupport::TempWorkingDir dir("zumbat-assets");
  std::filesystem::copy_file(ZUMBAT_DATA, "zumbat.data");
  gamelib::ResetFiles();
  gamelib::DoSetArchiveExtension("data");
  gamelib::InstallFileAccessTable(true);

  int files = 0;
  // Every file in the source folders is compared with what the table returns under the backslashed
  // game path.
  for (const char* folder : {"graphic", "wav"}) {
    const std::filesystem::path host = std::filesystem::path(SOURCE_ROOT) / "zumbat" / folder;
    for (const auto& entry : std::filesystem::directory_iterator(host)) {
      const std::string name = entry.path().filename().string();
      const std::string game_path = std::string("zumbat\\") + folder + "\\" + name;
      const std::string expected = ReadHostFile(entry.path().string());
      const std::string got = ReadThrough(gamelib::FileAccess(), game_path);
      EXPECT_TRUE(got == expected) << game_path << ": " << got.size() << " bytes from the archive, "
                                   << expected.size() << " in the folder";
      ++files;
    }
  }
  // The count also fails the test when the folders are empty, since the loop would otherwise pass
  // without checking anything.
  EXPECT_EQ(files, 21) << "eleven pictures and ten sounds";

  // Clears the installed table so later tests do not see it.
  gamelib::ResetFiles();
}

}  // namespace
}  // namespace assets_test
