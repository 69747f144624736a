// Archives packed by the packer read back through the archive-aware table.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/alloc_internal.h"
#include "files/archive_access.h"
#include "files/archive_format.h"
#include "files/lz_decode.h"
#include "files_fixture.h"
#include "gamelib/gamelib.h"
#include "glapack/gla_writer.h"
#include "lib/log_capture.h"
#include "sjis_literal.h"
#include "utf8_strings.h"

namespace {

using filestest::ReadAll;
using filestest::TempDirTest;
using filestest::Noise;
using filestest::Repetitive;
using filestest::Utf8;

// One file for the round trip: the host path it is written to, the path the game reads it by
// (differing in case, separators or encoding), and its contents.
struct Member {
  std::string host;     // relative host path (UTF-8)
  std::string windows;  // the same path as the game names it (Shift-JIS)
  std::string bytes;
};

// Builds the list anew on each call, so the write loop and the read loop in a test see equal data.
// The names run from one to nine characters, which fill the padded four-byte units of a search
// form in each possible way. The list also covers empty contents, 70000 copies of one byte, three
// nested folders and two Shift-JIS names.
std::vector<Member> Members() {
  std::vector<Member> members = {
      {"a", "a", "1"},
      {"bB", "BB", Repetitive(300)},
      {"ccc", "cCc", ""},
      {"Dddd", "dddd", Noise(1000, 1)},
      {"eeeee", "EEEEE", Repetitive(5000) + Noise(50, 2)},
      {"ffffff", "ffffff", std::string(70000, '\xB7')},
      {"GgGgGgG", "gggggGG", Noise(3, 3)},
      {"hhhhhhhh", "HHHHHHHH", "eight"},
      {"iiiiiiiii", "iiiiiiiii", Repetitive(9)},
      {"empty.txt", "EMPTY.TXT", ""},
      {"sub/deeper/deepest/file.bin", "sub\\Deeper/deepest\\FILE.bin", Repetitive(2000)},
      {"sub/sibling.txt", "SUB\\sibling.txt", "sibling"},
      {Utf8(u8"ソ表/ソ.txt"), "ソ表\\ソ.txt"_sjis, "trail bytes"},
      {Utf8(u8"表示.bin"), "表示.bin"_sjis, Noise(100, 4) + Repetitive(400)},
  };
  // Escape-heavy content: every byte value, repeated, so that whichever value
  // the packer picks as its escape appears as a literal and inside matches.
  std::string all;
  // 40 rounds of the 256 byte values give 10240 bytes, with each value appearing 40 times.
  for (int r = 0; r < 40; r++) {
    for (int v = 0; v < 256; v++) all += static_cast<char>(v);
  }
  members.push_back({"all.bin", "all.bin", all});
  return members;
}

// Packs folders under the temporary directory and reads members back through the archive-aware
// table.
class ArchiveTest : public TempDirTest {
 protected:
  // ASSERT_TRUE returns only from this helper. A failed pack reports the packer's error, and the
  // calling test still runs on.
  void Pack(const std::string& folder, const std::string& archive, glapack::PackOptions options = {}) {
    std::string error;
    ASSERT_TRUE(glapack::PackFolder(folder, archive, options, &error)) << error;
  }
  // Returns the archive-aware table itself, whichever table InstallFileAccessTable last chose, so
  // these tests read archives even where FileAccess() would not.
  const gamelib::FileAccessTable& Table() { return gamelib::ArchiveFileAccessTable(); }
};

struct Format {
  int version;
  bool compress;
};

// Runs the round trip once for each archive version and compression choice.
class RoundTripTest : public ArchiveTest, public ::testing::WithParamInterface<Format> {};

TEST_P(RoundTripTest, EveryMemberReadsBackByteForByte) {
  for (const Member& m : Members()) Write("pak/" + m.host, m.bytes);
  // An empty folder gives the packer a folder with no files, which must not become a readable
  // member.
  std::filesystem::create_directories(dir_ / "pak" / "empty folder");
  Pack("pak", "pak.data", {GetParam().version, GetParam().compress, false});
  // With the source folder gone, a read can only succeed if it comes from the archive.
  std::filesystem::remove_all(dir_ / "pak");  // nothing to fall back on
  for (const Member& m : Members()) {
    const std::string path = std::string("pak\\") + m.windows;
    EXPECT_EQ(ReadAll(Table(), path.c_str()), m.bytes) << path;
  }
  // A folder inside the archive, including one that holds only other folders, does not open as a
  // file.
  EXPECT_EQ(ReadAll(Table(), "pak\\sub"), "<missing>") << "a folder is not a file";
  EXPECT_EQ(ReadAll(Table(), "pak\\empty folder"), "<missing>");
  EXPECT_EQ(ReadAll(Table(), "pak\\sub\\deeper"), "<missing>");
}

// Versions 0 and 1 are packed only uncompressed, while versions 2 and 3 are packed both ways.
INSTANTIATE_TEST_SUITE_P(Versions, RoundTripTest,
                         ::testing::Values(Format{0, false}, Format{1, false}, Format{2, true}, Format{3, true},
                                           Format{2, false}, Format{3, false}),
                         [](const auto& info) {
                           // Names each instance from its format: Format{2, true} gives "v2z" and
                           // Format{3, false} gives "v3".
                           return "v" + std::to_string(info.param.version) + (info.param.compress ? "z" : "");
                         });

// Stored and compressed members move alike: whole-member clamps, the end
// flag from the read that finds nothing, a byte-for-byte position.
TEST_F(ArchiveTest, MembersSeekClampedAndFlagTheEnd) {
  // Noise does not compress and the repeated text does, so one member is likely stored as is and
  // the other compressed. Both are 100 bytes, so the same positions hold for each.
  const std::string stored = Noise(100, 9);
  const std::string packed = Repetitive(100);
  Write("m/stored.bin", stored);
  Write("m/packed.txt", packed);
  Pack("m", "m.data");
  std::filesystem::remove_all(dir_ / "m");
  for (const auto& [path, bytes] : {std::pair{"m\\stored.bin", stored}, std::pair{"m\\packed.txt", packed}}) {
    const gamelib::FileHandle f = Table().open(path, 0, 0);
    ASSERT_NE(f, 0u) << path;
    char buffer[128] = {};
    // Origin 0 counts from the start. A seek past the end still returns 0, and the position stops
    // at 100.
    EXPECT_EQ(Table().seek(f, 1000, 0), 0);
    EXPECT_EQ(Table().tell(f), 100) << path << ": a seek past the end stops at the size";
    EXPECT_EQ(Table().read(buffer, 1, 1, f), 0u);
    // The end flag is raised by the read that finds nothing, not by the seek to the end.
    EXPECT_EQ(Table().eof(f), -1);
    EXPECT_EQ(Table().read(buffer, 1, 1, f), 0u) << "stays at the end";
    struct Case {
      int64_t offset;
      int origin;
      int64_t position;
    } seeks[] = {{-1000, 0, 0}, {-10, 2, 90}, {-5, 1, 85}, {1000, 1, 100}, {-2000, 2, 0}, {40, 7, 40}};
    for (const Case& c : seeks) {
      EXPECT_EQ(Table().seek(f, c.offset, c.origin), 0);
      EXPECT_EQ(Table().tell(f), c.origin == 7 ? c.offset : c.position) << path << " " << c.offset;
      // Every seek clears the end flag left by the earlier empty read.
      EXPECT_EQ(Table().eof(f), 0);
    }
    EXPECT_EQ(Table().seek(f, 95, 0), 0);
    // At position 95, five bytes remain. The read copies all five and moves to 100, yet returns 2,
    // because only two whole 2-byte items fit.
    EXPECT_EQ(Table().read(buffer, 2, 4, f), 2u) << "five bytes are two whole items";
    EXPECT_EQ(std::string(buffer, 5), bytes.substr(95)) << path;
    EXPECT_EQ(Table().tell(f), 100);
    // This read found bytes, so the end flag stays down even at position 100.
    EXPECT_EQ(Table().eof(f), 0);
    EXPECT_EQ(Table().seek(f, 10, 0), 0);
    EXPECT_EQ(Table().read(buffer, 1, 20, f), 20u);
    EXPECT_EQ(std::string(buffer, 20), bytes.substr(10, 20)) << path;
    EXPECT_EQ(Table().idle(f), 1);
    EXPECT_EQ(Table().close(f), 0);
    // A handle that is already closed gives -1 instead of closing again.
    EXPECT_EQ(Table().close(f), -1) << "closed twice";
  }
}

TEST_F(ArchiveTest, GameDataComesFromTheArchiveWhenItExists) {
  Write("zumbat/graphic/car.png", "plain car");
  EXPECT_EQ(ReadAll(Table(), "zumbat\\graphic\\car.png"), "plain car");
  Write("packed/graphic/car.png", "packed car");
  Pack("packed", "zumbat.data");
  // The first read ran before zumbat.data existed. The reset lets the next look-up find the
  // archive.
  gamelib::ResetArchiveTable();
  EXPECT_EQ(ReadAll(Table(), "zumbat\\graphic\\car.png"), "packed car");
  // ASCII letters match in either case, and "." and ".." steps are resolved before the member is
  // looked up.
  EXPECT_EQ(ReadAll(Table(), "ZUMBAT\\GRAPHIC\\CAR.PNG"), "packed car");
  EXPECT_EQ(ReadAll(Table(), "zumbat\\graphic\\..\\graphic\\.\\car.png"), "packed car");
  Write("zumbat/graphic/bike.png", "plain bike");
  EXPECT_EQ(ReadAll(Table(), "zumbat\\graphic\\bike.png"), "<missing>")
      << "a readable archive without the member does not fall back";
  // InstallFileAccessTable(false) makes FileAccess() the plain table, which ignores the archive.
  gamelib::InstallFileAccessTable(false);
  EXPECT_EQ(ReadAll(gamelib::FileAccess(), "zumbat\\graphic\\car.png"), "plain car") << "archives off";
}

// The archive is packed as res.GLA, while SetUp has set the extension to "data".
TEST_F(ArchiveTest, ExtensionFollowsTheSetting) {
  Write("src/x.txt", "in archive");
  Pack("src", "res.GLA");
  Write("res/x.txt", "plain");
  const std::string longest(63, 'e');
  struct Case {
    const char* extension;
    const char* expected;
  } cases[] = {{"", "in archive"}, {nullptr, "in archive"}, {"data", "plain"}, {"GLA", "in archive"}};
  for (const Case& c : cases) {
    gamelib::DoSetArchiveExtension(c.extension);
    EXPECT_EQ(ReadAll(Table(), "res\\x.txt"), c.expected) << (c.extension ? c.extension : "null");
  }
  std::filesystem::rename(dir_ / "res.GLA", dir_ / ("res." + longest));
  gamelib::DoSetArchiveExtension(longest.c_str());
  EXPECT_EQ(ReadAll(Table(), "res\\x.txt"), "in archive") << "63 characters";
  gamelib::DoSetArchiveExtension((longest + "e").c_str());
  // The limit is 63 characters. A longer extension is refused, and the default takes its place.
  EXPECT_STREQ(gamelib::ArchiveExtension(), "GLA") << "64 characters fall back to the default";
}

// The packer's command line names an archive after its folder as the library
// looks for it: with the library's own extension unless told another.
TEST_F(ArchiveTest, PackerNamesTheArchiveTheLibraryLooksFor) {
  struct Case {
    const char* options;
    const char* extension;  // as the game sets it; null for none
    const char* archive;
  } cases[] = {{"", nullptr, "res.GLA"}, {"-e data", "data", "res.data"}, {"--extension dat", "dat", "res.dat"}};
  for (const Case& c : cases) {
    Write("res/x.txt", "in archive");
    // The program path is quoted for the shell.
    const std::string command = std::string("'") + GLAPACK_PROGRAM + "' pack " + c.options + " res";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(std::filesystem::exists(dir_ / c.archive)) << command;
    Write("res/x.txt", "plain");
    // Clears the files state left by the previous case, so the next extension and the new archive
    // are looked up anew.
    gamelib::ResetFiles();
    gamelib::DoSetArchiveExtension(c.extension);
    EXPECT_EQ(ReadAll(Table(), "res\\x.txt"), "in archive") << command;
    std::filesystem::remove(dir_ / c.archive);
  }
  // The packer must refuse an empty extension, one containing a slash, and one of 64 characters.
  for (const std::string& refused : {std::string("-e ''"), std::string("-e a/b"), "-e " + std::string(64, 'e')}) {
    const std::string command = std::string("'") + GLAPACK_PROGRAM + "' pack " + refused + " res 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0) << command;
  }
  // Only the res folder is left. The accepted archives were removed at the end of each case, so
  // any extra entry would be an archive from a refused run.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1) << "no archive written";
}

// A program whose strings are UTF-8 names files in UTF-8 all along: folders,
// files, the archive and its extension with accents. An archive keeps its
// members' names in Shift-JIS: a name is converted for the look-up, and one
// Shift-JIS cannot hold is in no archive, and the packer refuses it by name.
TEST_F(ArchiveTest, Utf8NamesReadFromFoldersAndArchives) {
  // The object lives for the whole test, so each call below takes and gives UTF-8 strings.
  testsupport::Utf8Strings utf8;
  gamelib::DoSetArchiveExtension(Utf8(u8"pâque").c_str());
  Write(Utf8(u8"données/café.txt"), "plain café");
  Write(Utf8(u8"trésor/Ёлка.txt"), "archived fir");
  Write(Utf8(u8"trésor/日本/語.txt"), "archived kanji");
  Write(Utf8(u8"trésor/ΑΒΓ.txt"), "archived Greek");
  Pack(Utf8(u8"trésor"), Utf8(u8"trésor.pâque"));
  std::filesystem::remove_all(dir_ / Utf8(u8"trésor"));
  // The plain file sits where the archive now answers for trésor. Since the archive has no
  // café.txt member, the read is not served from the plain file either.
  Write(Utf8(u8"trésor/café.txt"), "plain beside the archive");
  struct Case {
    std::string path, bytes;
  } const cases[] = {
      {Utf8(u8"données\\café.txt"), "plain café"},
      {Utf8(u8"DONNÉES/CAFé.TXT"), "<missing>"},  // only ASCII letters match either case
      {Utf8(u8"Données/CAFé.TXT"), "plain café"},
      {Utf8(u8"trésor\\Ёлка.txt"), "archived fir"},
      {Utf8(u8"TRÉSOR\\Ёлка.txt"), "<missing>"},
      {Utf8(u8"Trésor\\日本\\語.TXT"), "archived kanji"},
      {Utf8(u8"trésor/ΑΒΓ.txt"), "archived Greek"},
      {Utf8(u8"trésor\\café.txt"), "<missing>"},  // the archive has no such member, and never could
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(Table(), c.path.c_str()), c.bytes) << c.path;

  // é has no Shift-JIS form, so packing données must fail and name the file and the character.
  // 2>&1 captures the packer's error text.
  const std::string command = std::string("'") + GLAPACK_PROGRAM + "' pack " + Utf8(u8"données") + " 2>&1";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  char said[512] = "";
  // Reads at most 511 bytes, leaving room for the terminating NUL.
  const size_t got = fread(said, 1, sizeof said - 1, out);
  said[got] = '\0';
  EXPECT_NE(pclose(out), 0) << said;
  EXPECT_NE(std::string(said).find(Utf8(u8"données/café.txt: an archive keeps names in Shift-JIS, which has no \"é\"")),
            std::string::npos)
      << said;
  EXPECT_FALSE(std::filesystem::exists(dir_ / Utf8(u8"données.GLA")));
}

TEST_F(ArchiveTest, SecondOpenUnderTheSameFolderUsesTheCachedArchive) {
  Write("inner/file.txt", "from b.data");
  Write("inner/other.txt", "other from b.data");
  std::filesystem::create_directories(dir_ / "a");
  // a/b.data is the archive for the path a\b, one folder below a.
  Pack("inner", "a/b.data");
  EXPECT_EQ(ReadAll(Table(), "a\\b\\file.txt"), "from b.data");
  // An archive named after an outer folder would win a fresh walk.
  Write("outer/b/other.txt", "from a.data");
  Pack("outer", "a.data");
  // The path a\b was already found in b.data, and the cached result is used again.
  EXPECT_EQ(ReadAll(Table(), "a\\b\\other.txt"), "other from b.data");
  gamelib::ForgetArchiveCache();
  EXPECT_EQ(ReadAll(Table(), "a\\b\\other.txt"), "from a.data") << "walked again without the cache";
}

TEST_F(ArchiveTest, ArchivesStayOpenUntilClosedWhenUnused) {
  Write("src/x.txt", "x");
  Pack("src", "p.data");
  // An open member keeps its archive in use.
  const gamelib::FileHandle held = Table().open("p\\x.txt", 0, 0);
  ASSERT_NE(held, 0u);
  EXPECT_EQ(ReadAll(Table(), "p\\x.txt"), "x");
  // The member read through ReadAll shares the one open archive with the held handle.
  EXPECT_EQ(gamelib::OpenArchiveCount(), 1);
  gamelib::CloseUnusedArchives();
  EXPECT_EQ(gamelib::OpenArchiveCount(), 1) << "a member is still open";
  Table().close(held);
  // With no member open, the archive is closed. The next read opens it again through the cached
  // look-up.
  gamelib::CloseUnusedArchives();
  EXPECT_EQ(gamelib::OpenArchiveCount(), 0);
  EXPECT_EQ(ReadAll(Table(), "p\\x.txt"), "x") << "reopened through the cache";
}

TEST_F(ArchiveTest, LibEndLeavesNothingOfTheArchivesAllocated) {
  Write("src/x.txt", "x");
  Pack("src", "p.data");
  // Counts the tracked allocations before any archive is touched. Reading the member must add
  // some, and LibEnd must free them all.
  const int before = gamelib::InspectTrackedAllocations().count;
  EXPECT_EQ(ReadAll(Table(), "p\\x.txt"), "x");
  EXPECT_GT(gamelib::InspectTrackedAllocations().count, before);
  EXPECT_EQ(LibEnd(), 0);
  EXPECT_EQ(gamelib::InspectTrackedAllocations().count, before) << "the archive's name is still cached";
}

TEST_F(ArchiveTest, AFullArchiveTableClosesTheUnusedOnes) {
  Write("src/x.txt", "x");
  Pack("src", "a0.data");
  for (int i = 1; i <= gamelib::kMaxOpenArchives; i++) {
    // Copies a0.data to a1.data through aN.data, where N is kMaxOpenArchives. For example, i = 3
    // gives "a3.data".
    std::filesystem::copy_file(dir_ / "a0.data", dir_ / std::to_string(i).insert(0, 1, 'a').append(".data"));
  }
  for (int i = 0; i <= gamelib::kMaxOpenArchives; i++) {
    const std::string path = std::to_string(i).insert(0, 1, 'a').append("\\x.txt");
    // There is one archive more than the table holds. The last reads succeed only if a full table
    // closes archives that have no open member.
    ASSERT_EQ(ReadAll(Table(), path.c_str()), "x") << path;
  }
  EXPECT_LE(gamelib::OpenArchiveCount(), gamelib::kMaxOpenArchives);
}

// Only folders the caller names are archive candidates: an archive beside the
// current directory, named after it, is not consulted for "x.txt".
TEST_F(ArchiveTest, NoArchiveIsLookedForAboveThePathGiven) {
  Write("src/x.txt", "in archive");
  Pack("src", "game.data");
  Write("game/x.txt", "plain");
  // Moves into game, so "x.txt" has no folder in its path that could name an archive. The
  // directory is restored at the end; EXPECT failures do not stop the test early.
  std::filesystem::current_path(dir_ / "game");
  EXPECT_EQ(ReadAll(Table(), "x.txt"), "plain");
  // The path names the game folder, so game.data beside it is consulted.
  EXPECT_EQ(ReadAll(Table(), "..\\game\\x.txt"), "in archive") << "named by the path itself";
  std::filesystem::current_path(dir_);
}

TEST_F(ArchiveTest, FallbackKeyArchivesAreRead) {
  Write("src/x.txt", "under the fallback key");
  // The third option is set here, unlike in every other pack, and the library must still read the
  // result.
  Pack("src", "fb.data", {3, true, true});
  EXPECT_EQ(ReadAll(Table(), "fb\\x.txt"), "under the fallback key");
}

TEST_F(ArchiveTest, TheFileLimitIsLogged) {
  testsupport::PrepareTestLog(dir_.string());
  Write("src/x.txt", "x");
  Write("plain.txt", "p");
  Pack("src", "p.data");
  std::vector<gamelib::FileHandle> open;
  for (int i = 0; i < gamelib::kMaxOpenFiles; i++) {
    // Alternates between plain files and archive members, so both kinds count toward one limit.
    open.push_back(Table().open(i % 2 ? "p\\x.txt" : "plain.txt", 0, 0));
    ASSERT_NE(open.back(), 0u) << i;
    // Every handle carries the top four bits set.
    EXPECT_EQ(open.back() & 0xF0000000u, 0xF0000000u);
  }
  // One open past kMaxOpenFiles fails and writes the Shift-JIS message to AppLog.txt.
  EXPECT_EQ(Table().open("plain.txt", 0, 0), 0u) << "the 513th";
  const std::string log = testsupport::WithoutStamps(testsupport::ReadFileBytes((dir_ / "AppLog.txt").string()));
  EXPECT_NE(log.find("同時に開けるファイルの数が限界を超えました\r\n"_sjis), std::string::npos) << log;
  Table().close(open[7]);
  // A closed slot can be handed out again once the table is full.
  EXPECT_NE(open[7] = Table().open("p\\x.txt", 0, 0), 0u) << "a freed slot is reused";
  for (gamelib::FileHandle f : open) EXPECT_EQ(Table().close(f), 0);
}

// Damage of every kind makes the candidate "not an archive" (the plain file
// is read) or fails the member open; none reads out of bounds.
TEST_F(ArchiveTest, DamagedArchivesAreNotArchives) {
  Write("src/sub/x.txt", Repetitive(500));
  Write("src/y.bin", Noise(64, 5));
  Pack("src", "good.data");
  std::string good;
  {
    // Reads the good archive's bytes, so each case can damage a copy of them.
    std::ifstream in(dir_ / "good.data", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  Write("bad/y.bin", "plain y");
  // Writes value little-endian at offset, XORing each byte with the 12-byte key at index (offset +
  // i) % 12. For example, offset 4 uses key bytes 4 to 7, and offset 12 wraps to key bytes 0 to 3.
  const auto header = [&](size_t offset, uint32_t value) {
    std::string bytes = good;
    gamelib::gla::Key key = gamelib::gla::MakeKey();
    for (int i = 0; i < 4; i++) {
      bytes[offset + i] = static_cast<char>(static_cast<uint8_t>(value >> (8 * i)) ^ key[(offset + i) % 12]);
    }
    return bytes;
  };
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header cut", good.substr(0, 20)},
      {"directory cut", good.substr(0, 60)},
      {"bad signature", "XX" + good.substr(2)},
      {"version 4", header(0, 'G' | ('L' << 8) | (4u << 16))},
      {"directory size huge", header(4, 0xFFFFFFF0u)},
      {"directory offset past the end", header(12, 0x7FFFFFFFu)},
      {"file table past the directory", header(16, 0xFFFFFF00u)},
      {"folder table past the directory", header(20, 0xFFFFFF00u)},
  };
  for (const Case& c : cases) {
    // A new bad.data each round, with a reset so it is examined again and not taken from the
    // earlier result.
    Write("bad.data", c.bytes);
    gamelib::ResetArchiveTable();
    EXPECT_EQ(ReadAll(Table(), "bad\\y.bin"), "plain y") << c.name;
  }
  // Damage to the data: the member opens fail, nothing falls back.
  Write("bad.data", good.substr(0, good.size() - 10));
  gamelib::ResetArchiveTable();
  EXPECT_EQ(ReadAll(Table(), "bad\\y.bin"), "<missing>") << "member data cut short";
  // sub/x.txt's data lies wholly before the cut, so it still reads.
  EXPECT_EQ(ReadAll(Table(), "bad\\sub\\x.txt"), Repetitive(500)) << "members before the cut still read";
}

// Hand-made codes with escape value 0x10.
TEST(LzDecodeTest, DecodesCodesAndRejectsDamage) {
  // Builds the input as a 9-byte header followed by the codes. Bytes 0 to 3 hold the output size,
  // bytes 4 to 7 the whole input size including the header, and byte 8 the escape value. For
  // "literals" the sizes are 3 and 12.
  const auto run = [](std::vector<uint8_t> codes, size_t outputSize, std::string* out) {
    std::vector<uint8_t> input(9);
    gamelib::StoreLe32(input.data(), static_cast<uint32_t>(outputSize));
    gamelib::StoreLe32(input.data() + 4, static_cast<uint32_t>(9 + codes.size()));
    input[8] = 0x10;
    input.insert(input.end(), codes.begin(), codes.end());
    out->assign(outputSize, '\0');
    return gamelib::LzDecompress(input.data(), input.size(), reinterpret_cast<uint8_t*>(out->data()), outputSize);
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> codes;
    size_t size;
    const char* expected;  // nullptr: rejected
  } cases[] = {
      {"literals", {'a', 'b', 'c'}, 3, "abc"},
      {"escaped escape", {'a', 0x10, 0x10, 'b'}, 3, "a\x10" "b"},
      // e = 0: length 4, one distance byte 0 -> distance 1, overlapping.
      {"overlapping run", {'x', 0x10, 0x00, 0x00}, 5, "xxxxx"},
      // c = 0x11 > escape -> e = 0x10: length 2 + 4 = 6, distance 3.
      {"code above the escape", {'a', 'b', 'c', 0x10, 0x11, 0x02}, 9, "abcabcabc"},
      // e = 0x0D: bit 2 set -> length 1 + (1 << 5) + 4 = 37, two distance bytes.
      {"long match, two-byte distance", {'a', 'b', 0x10, 0x0D, 0x01, 0x01, 0x00}, 39,
       "abababababababababababababababababababa"},
      // e = 0x02: three distance bytes.
      {"three-byte distance", {'q', 0x10, 0x02, 0x00, 0x00, 0x00}, 5, "qqqqq"},
      {"distance code 3", {'q', 0x10, 0x03, 0x00, 0x00, 0x00, 0x00}, 5, nullptr},
      {"distance before the start", {'q', 0x10, 0x00, 0x01}, 5, nullptr},
      {"match past the output", {'q', 0x10, 0x00, 0x00}, 3, nullptr},
      {"escape at the end", {'q', 0x10}, 1, nullptr},
      {"distance cut short", {'q', 0x10, 0x01, 0x00}, 5, nullptr},
      {"length byte missing", {'q', 0x10, 0x04}, 5, nullptr},
      {"output left short", {'a', 'b'}, 3, nullptr},
      {"literal past the output", {'a', 'b'}, 1, nullptr},
  };
  for (const Case& c : cases) {
    std::string out;
    const bool ok = run(c.codes, c.size, &out);
    EXPECT_EQ(ok, c.expected != nullptr) << c.name;
    // Only accepted input is compared. A rejected case may leave out partly written.
    if (ok && c.expected) {
      EXPECT_EQ(out, std::string(c.expected, c.size)) << c.name;
    }
  }
}

// Case "ab\cd" shows that the form stops at the first backslash. "abcd" shows that a name filling
// whole units still gets a further unit of NULs. The "ソa" case keeps the Shift-JIS pair untouched,
// although its second byte has the backslash value 0x5C.
TEST(SearchFormTest, PadsUpperCasesAndKeepsShiftJisPairs) {
  struct Case {
    std::string name;
    std::string form;  // padded
  } cases[] = {
      {"abc", std::string("ABC\0", 4)},
      {"abcd", std::string("ABCD\0\0\0\0", 8)},
      {"ab\\cd", std::string("AB\0\0", 4)},
      {"ソa"_sjis, std::string("\x83\x5C" "A\0", 4)},
      {"ａ"_sjis, std::string("\x82\x81\0\0", 4)},
      {"", std::string("\0\0\0\0", 4)},
  };
  for (const Case& c : cases) {
    gamelib::gla::SearchForm form;
    ASSERT_TRUE(gamelib::gla::MakeSearchForm(c.name.c_str(), c.name.size(), &form));
    // The form is units * 4 bytes long, padding included.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(form.bytes), form.units * 4u), c.form) << c.name;
    uint16_t sum = 0;
    // The checksum is the 16-bit wrapping sum of the padded bytes. For "ABC\0" it is 65 + 66 + 67
    // = 198.
    for (char ch : c.form) sum = static_cast<uint16_t>(sum + static_cast<uint8_t>(ch));
    EXPECT_EQ(form.checksum, sum) << c.name;
  }
}

}  // namespace
