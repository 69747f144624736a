// A file of its own (what streamed music reads): the same bytes as the table
// gives, from a plain file or an archive member stored or compressed, read at
// any position, while the library opens and closes its other files, and
// after the archive it came from is closed.
#include <thread>

#include "files/archive_access.h"
#include "files/own_file.h"
#include "files_fixture.h"
#include "glapack/gla_writer.h"

namespace {

using filestest::Noise;
using filestest::ReadAll;
using filestest::Repetitive;

// The stream's whole content from position at on, in reads of odd sizes.
std::string ReadFrom(const gamelib::Stream& s, int64_t at) {
  s.Seek(at, 0);
  std::string bytes;
  char chunk[333];
  while (size_t got = s.Read(chunk, 1, sizeof chunk)) bytes.append(chunk, got);
  EXPECT_EQ(-1, s.Eof());
  return bytes;
}

class OwnFileTest : public filestest::TempDirTest {
 protected:
  void Pack(int version) {
    std::string error;
    ASSERT_TRUE(glapack::PackFolder((dir_ / "pak").string(), (dir_ / "pak.data").string(), {version, true, false},
                                    &error))
        << error;
  }
};

TEST_F(OwnFileTest, ReadsWhatTheTableReads) {
  const std::string stored = Noise(5000, 7), packed = Repetitive(5000);
  Write("pak/stored.bin", stored);
  Write("pak/packed.txt", packed);
  for (int version : {1, 3}) {
    Pack(version);
    struct Case {
      const char* path;
      const gamelib::FileAccessTable* table;
      const std::string& bytes;
    } cases[] = {
        {"pak\\stored.bin", &gamelib::PlainFileAccessTable(), stored},
        {"pak\\stored.bin", &gamelib::ArchiveFileAccessTable(), stored},
        {"pak\\packed.txt", &gamelib::ArchiveFileAccessTable(), packed},
    };
    for (const Case& c : cases) {
      gamelib::InstallFileAccessTable(c.table == &gamelib::ArchiveFileAccessTable());
      const std::string what = std::string(c.path) + " v" + std::to_string(version);
      gamelib::OwnFile file;
      ASSERT_TRUE(gamelib::OpenOwnFile(c.path, &file)) << what;
      EXPECT_EQ(ReadAll(*c.table, c.path), c.bytes) << what;
      const gamelib::Stream stream = gamelib::OwnFileStream(&file);
      EXPECT_EQ(5000, gamelib::StreamLength(stream)) << what;
      EXPECT_EQ(ReadFrom(stream, 4321), c.bytes.substr(4321)) << what;
      EXPECT_EQ(ReadFrom(stream, 0), c.bytes) << what;
      gamelib::CloseOwnFile(&file);
    }
  }
  std::filesystem::remove_all(dir_ / "pak");
  gamelib::OwnFile file;
  EXPECT_FALSE(gamelib::OpenOwnFile("pak\\missing.bin", &file)) << "an archive without the member";
  EXPECT_FALSE(gamelib::OpenOwnFile(nullptr, &file));
  EXPECT_EQ(-1, file.fd);
}

// The table's open-file record is gone once the file is opened: the library
// may open, read and close other files (and close the archive) meanwhile.
TEST_F(OwnFileTest, StaysReadableWhileTheLibraryUsesItsTables) {
  const std::string bytes = Noise(200000, 7);
  Write("pak/music.bin", bytes);
  Write("pak/other.bin", Repetitive(3000));
  Pack(3);
  std::filesystem::remove_all(dir_ / "pak");
  gamelib::OwnFile file;
  ASSERT_TRUE(gamelib::OpenOwnFile("pak\\music.bin", &file));
  std::string read;
  std::thread reader([&] { read = ReadFrom(gamelib::OwnFileStream(&file), 0); });
  for (int i = 0; i < 200; ++i) EXPECT_EQ(ReadAll(gamelib::FileAccess(), "pak\\other.bin"), Repetitive(3000));
  reader.join();
  EXPECT_EQ(read, bytes);
  gamelib::CloseUnusedArchives();
  EXPECT_EQ(0, gamelib::OpenArchiveCount());
  EXPECT_EQ(ReadFrom(gamelib::OwnFileStream(&file), 199000), bytes.substr(199000));
  gamelib::CloseOwnFile(&file);
}

}  // namespace
