/*
 * Tests the file access tables against files that the fixture writes into a temporary folder. The
 * parameterised suite runs each case once through the archive-aware table and once through the
 * plain table, and expects the same results for a plain file from both. It covers whole-item
 * reads, the end flag, seeks, failed opens, and the mapping of Windows-style and Shift-JIS paths
 * onto the host. Two more tests use the installed table and the stream layer: one changes the
 * current directory, the other reads files and memory.
 */
#include <cstring>

#include "core/alloc.h"

#include "files/file_access.h"
#include "files/host_path.h"
#include "files_fixture.h"
#include "sjis_literal.h"

namespace {

using filestest::ReadAll;
using filestest::TempDirTest;
using gamelib::FileAccessTable;

class PlainFilesTest : public TempDirTest, public ::testing::WithParamInterface<bool> {
 protected:
  // GetParam() true picks the archive-aware table and false the plain one; ::testing::Bool() below
  // runs every test with both.
  const FileAccessTable& Table() {
    return GetParam() ? gamelib::ArchiveFileAccessTable() : gamelib::PlainFileAccessTable();
  }
};

// Both tables treat a plain file alike: whole items only, the end flag set by
// the read that finds nothing left, seeks relative to each origin.
TEST_P(PlainFilesTest, ReadsSeeksAndReportsTheEnd) {
  Write("data/ten.bin", "0123456789");
  const FileAccessTable& t = Table();
  const gamelib::FileHandle f = t.open("data\\ten.bin", 0, 0);
  ASSERT_NE(f, 0u);
  char buffer[16] = {};
  // Two 4-byte items are "01234567", which leaves "89": two bytes, less than one item.
  EXPECT_EQ(t.read(buffer, 4, 2, f), 2u);
  EXPECT_EQ(std::string(buffer, 8), "01234567");
  EXPECT_EQ(t.read(buffer, 4, 1, f), 0u) << "a partial item is not read";
  EXPECT_EQ(t.eof(f), -1);
  struct Case {
    int64_t offset;
    int origin;
    int64_t position;
  } cases[] = {{3, 0, 3}, {2, 1, 5}, {-4, 2, 6}, {7, 9, 0}, {0, 2, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(t.seek(f, c.offset, c.origin), 0) << c.offset << "/" << c.origin;
    EXPECT_EQ(t.tell(f), c.position) << c.offset << "/" << c.origin;
    // A successful seek clears the end flag, even one that lands exactly on the end.
    EXPECT_EQ(t.eof(f), 0);
  }
  // At position 10 the read finds nothing left, and only then is the flag set.
  EXPECT_EQ(t.read(buffer, 1, 1, f), 0u);
  EXPECT_EQ(t.eof(f), -1);
  EXPECT_EQ(t.seek(f, -1, 0), -1) << "before the start";
  EXPECT_EQ(t.seek(f, 8, 0), 0);
  // The count is in whole items: 100 are asked for, and only the 2 bytes after position 8 come
  // back.
  EXPECT_EQ(t.read(buffer, 1, 100, f), 2u);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(t.read(buffer, 0, 5, f), 0u);
  EXPECT_EQ(t.idle(f), 1);
  EXPECT_EQ(t.close(f), 0);
}

TEST_P(PlainFilesTest, MissingFilesAndFoldersDoNotOpen) {
  Write("here/file.txt", "x");
  // A missing file, a folder, an empty path, a missing folder, and a file used as a folder (in
  // other case) must all return handle 0.
  for (const char* path : {"here\\nothing.txt", "here", "", "nowhere\\file.txt", "HERE\\file.txt\\x"}) {
    EXPECT_EQ(Table().open(path, 0, 0), 0u) << path;
  }
}

TEST_P(PlainFilesTest, MapsWindowsPathsOntoTheHost) {
  // ソ and 表 end in the byte 0x5C; it must stay inside the name.
  Write(filestest::Utf8(u8"フォルダ/ソ表.txt"), "kana");
  Write("a/b/c.txt", "abc");
  // The absolute host path, used alone and behind a drive letter; both forms must reach the same
  // file.
  const std::string absolute = (dir_ / "a" / "b" / "c.txt").string();
  struct Case {
    std::string path;
    std::string bytes;
  } cases[] = {
      {"フォルダ\\ソ表.txt"_sjis, "kana"},
      {"フォルダ/ソ表.txt"_sjis, "kana"},
      {"a/b\\c.txt", "abc"},
      {".\\a\\x\\..\\b\\c.txt", "abc"},
      {absolute, "abc"},
      {"C:" + absolute, "abc"},
      {"A\\B\\C.TXT", "abc"},
      {"a/B/c.Txt", "abc"},
      {"フォルダ\\ソ表.TXT"_sjis, "kana"},
  };
  // Each case covers both separators, "." and ".." steps through a folder that does not exist, or
  // a name in other letter case.
  for (const Case& c : cases) EXPECT_EQ(ReadAll(Table(), c.path.c_str()), c.bytes) << c.path;
}

INSTANTIATE_TEST_SUITE_P(BothTables, PlainFilesTest, ::testing::Bool());

// Uses the installed table and restores the starting directory at the end, so later tests run
// where they began.
TEST_F(TempDirTest, CurrentDirectoryRoundTripsThroughTheTable) {
  const FileAccessTable& t = gamelib::FileAccess();
  Write(filestest::Utf8(u8"日本/x.txt"), "x");
  char buffer[4096];
  ASSERT_EQ(t.getCurrentDirectory(buffer, sizeof buffer), 0);
  const std::string start = buffer;
  ASSERT_EQ(t.setCurrentDirectory("日本"_sjis.c_str()), 0);
  ASSERT_EQ(t.getCurrentDirectory(buffer, sizeof buffer), 0);
  // A relative change is appended with '/', and the name keeps its Shift-JIS bytes.
  EXPECT_EQ(std::string(buffer), start + "/日本"_sjis);
  EXPECT_EQ(ReadAll(t, "x.txt"), "x");
  // The current path and its terminator do not fit in 3 bytes, so the call fails with -1.
  EXPECT_EQ(t.getCurrentDirectory(buffer, 3), -1) << "too small a buffer";
  EXPECT_EQ(t.setCurrentDirectory("no such folder"), -1);
  EXPECT_EQ(t.setCurrentDirectory(start.c_str()), 0);
}

TEST_F(TempDirTest, StreamsForwardToTheTableAndReadMemory) {
  Write("s.bin", "stream!");
  // Installs the tables that the stream functions below forward to.
  gamelib::InstallStreamTables();
  gamelib::Stream s = gamelib::OpenFileStream("s.bin");
  ASSERT_TRUE(s.IsOpen());
  char buffer[8] = {};
  EXPECT_EQ(s.Seek(3, 0), 0);
  // After a seek to 3, eight one-byte items are asked for and only 4 remain, so the position ends
  // at 7.
  EXPECT_EQ(s.Read(buffer, 1, 8), 4u);
  EXPECT_EQ(std::string(buffer, 4), "eam!");
  EXPECT_EQ(s.Tell(), 7);
  gamelib::CloseStream(s);
  EXPECT_FALSE(gamelib::OpenFileStream("none.bin").IsOpen());

  gamelib::MemoryStreamData memory;
  // A stream over the 6 bytes of "memory"; seeks beyond them stop at 6.
  gamelib::Stream m = gamelib::OpenMemoryStream(memory, "memory", 6);
  EXPECT_EQ(m.Seek(100, 0), 0);
  EXPECT_EQ(m.Tell(), 6) << "clamped to the size";
  EXPECT_EQ(m.Read(buffer, 1, 1), 0u);
  EXPECT_EQ(m.Eof(), -1);
  // The seek goes 2 back from the end, to 4, so one 2-byte item reads "ry".
  EXPECT_EQ(m.Seek(-2, 2), 0);
  EXPECT_EQ(m.Read(buffer, 2, 1), 1u);
  EXPECT_EQ(std::string(buffer, 2), "ry");

  size_t size = 0;
  // Returns a buffer allocated by the library, which GL_FREE releases, and the size through the
  // pointer; a missing file gives nullptr.
  uint8_t* whole = gamelib::ReadWholeFile("s.bin", &size);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(whole), size), "stream!");
  GL_FREE(whole);
  EXPECT_EQ(gamelib::ReadWholeFile("none.bin", &size), nullptr);
}

}  // namespace
