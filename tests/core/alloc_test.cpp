// The tracked allocator: header fields, the live list, the dump's lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "core/alloc_internal.h"
#include "core/log.h"
#include "lib/fake_platform.h"
#include "lib/log_capture.h"

using namespace gamelib;

namespace {

// Each test starts with the fake platform, a log in a scratch folder, and the allocator's totals
// before it. Counts are then checked relative to those totals.
class AllocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::InstallFakePlatform();
    testsupport::PrepareTestLog(dir_.path());
    before_ = InspectTrackedAllocations();
  }
  // Time stamps are removed, so the log can be compared as exact text.
  std::string Log() { return testsupport::WithoutStamps(testsupport::ReadFileBytes(dir_.File(kLogFileName))); }

  testsupport::TempDir dir_;
  TrackedTotals before_{};
};

// A null name is stored as "", names of up to 15 characters are stored whole, and longer ones keep
// their last 15. For example, the 31-character "/src/graphics/graph_handles.cpp" becomes
// "aph_handles.cpp".
TEST_F(AllocTest, StoresTheTailOfLongSourceNames) {
  const struct Case {
    const char* file;
    const char* stored;
  } cases[] = {
      {nullptr, ""},
      {"a.cpp", "a.cpp"},
      {"abcdefghij.cpp", "abcdefghij.cpp"},            // 14: whole
      {"abcdefghijk.cpp", "abcdefghijk.cpp"},          // 15: its last 15 are all of it
      {"/src/graphics/graph_handles.cpp", "aph_handles.cpp"},  // longer: its last 15
  };
  for (const Case& c : cases) {
    void* p = TrackedAlloc(4, c.file, 12);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(HeaderOf(p)->file, c.stored) << (c.file ? c.file : "(null)");
    EXPECT_EQ(HeaderOf(p)->line, 12);
    EXPECT_EQ(HeaderOf(p)->size, 4u);
    TrackedFree(p);
  }
}

TEST_F(AllocTest, ChainsBlocksNewestFirstAndCountsThem) {
  void* a = GL_ALLOC(10);
  void* b = GL_ALLOC_ZEROED(20);
  void* c = GL_ALLOC(30);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(std::memcmp(b, std::string(20, '\0').data(), 20), 0);
  // Serials rise by one per block. They are compared as uint16_t, so a wrap from 65535 to 0 still
  // passes.
  EXPECT_EQ(static_cast<uint16_t>(HeaderOf(a)->serial + 1), HeaderOf(b)->serial);
  EXPECT_EQ(static_cast<uint16_t>(HeaderOf(b)->serial + 1), HeaderOf(c)->serial);
  TrackedTotals t = InspectTrackedAllocations();
  EXPECT_EQ(t.newest, HeaderOf(c));
  EXPECT_EQ(t.bytes, before_.bytes + 60);
  EXPECT_EQ(t.count, before_.count + 3);
  // The header's copy follows every change of the links.
  EXPECT_EQ(std::memcmp(HeaderOf(b)->copy, HeaderOf(b), 40), 0);

  // Freeing a middle block joins its neighbours; freeing the head makes the next older block the
  // newest.
  TrackedFree(b);  // middle
  EXPECT_EQ(HeaderOf(c)->older, HeaderOf(a));
  EXPECT_EQ(HeaderOf(a)->newer, HeaderOf(c));
  EXPECT_EQ(std::memcmp(HeaderOf(a)->copy, HeaderOf(a), 40), 0);
  TrackedFree(c);  // head
  EXPECT_EQ(InspectTrackedAllocations().newest, HeaderOf(a));
  EXPECT_EQ(HeaderOf(a)->newer, nullptr);
  TrackedFree(a);
  t = InspectTrackedAllocations();
  EXPECT_EQ(t.bytes, before_.bytes);
  EXPECT_EQ(t.count, before_.count);
  EXPECT_EQ(TrackedFree(nullptr), 0);
}

TEST_F(AllocTest, DumpListsLiveBlocksNewestFirst) {
  // The expected dump lists exactly these two blocks, so no block may be live beforehand.
  ASSERT_EQ(before_.count, 0) << "another test left blocks behind";
  unsigned char* small = static_cast<unsigned char*>(TrackedAlloc(3, "x.cpp", 7));
  small[0] = 'A';
  small[1] = 0x01;
  small[2] = 0xFF;
  char* text = static_cast<char*>(TrackedAlloc(2048, "long/path/to/source.cpp", 65));
  std::memset(text, 'z', 2048);
  const int firstId = HeaderOf(small)->serial;
  DumpTrackedAllocations();
  // Each kb value is the bytes divided by 1024 to three places, so 2048 gives 2.000, 3 gives 0.003
  // and 2051 gives 2.003. The data shows up to 16 bytes, as characters with '.' for unprintable
  // ones and as hex. The newer block comes first.
  const std::string expected = "\r\nAlloc memory dump\r\n\tsize:2048(2.000kb)  file:h/to/source.cpp  line:65  ID:" +
                               std::to_string(firstId + 1) +
                               "  data:<zzzzzzzzzzzzzzzz> [7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a]\r\n"
                               "\tsize:3(0.003kb)  file:x.cpp  line:7  ID:" +
                               std::to_string(firstId) +
                               "  data:<A..> [41 01 ff]\r\n"
                               "\tTotal size:2051(2.003kb)  Alloc num:2\r\n\r\n";
  EXPECT_EQ(Log(), expected);
  TrackedFree(small);
  TrackedFree(text);
}

TEST_F(AllocTest, DumpAfterEverythingFreedReportsNothingLive) {
  ASSERT_EQ(before_.count, 0) << "another test left blocks behind";
  TrackedFree(GL_ALLOC(100));
  DumpTrackedAllocations();
  EXPECT_EQ(Log(), "\r\nAlloc memory dump\r\n\tTotal size:0(0.000kb)  Alloc num:0\r\n\r\n");
}

TEST_F(AllocTest, FailedAllocationDumpsAndReturnsNull) {
  // A request of 2^40 bytes is expected to fail; the failure writes a dump, returns null and adds
  // no block.
  const size_t tooLarge = size_t{1} << 40;
  EXPECT_EQ(GL_ALLOC(tooLarge), nullptr);
  EXPECT_NE(Log().find("Alloc memory dump\r\n"), std::string::npos) << Log();
  EXPECT_EQ(InspectTrackedAllocations().count, before_.count);
}

// Both the allocation and the free of a zero-byte block write the same block line, after "mem
// alloc  " and "mem free  ".
TEST_F(AllocTest, WatchedSizeZeroLogsZeroByteBlocks) {
  void* p = TrackedAlloc(0, "z.cpp", 3);
  ASSERT_NE(p, nullptr);
  const int id = HeaderOf(p)->serial;
  TrackedFree(p);
  const std::string line = "\tsize:0(0.000kb)  file:z.cpp  line:3  ID:" + std::to_string(id) + "  data:<> []\r\n";
  EXPECT_EQ(Log(), "mem alloc  " + line + "mem free  " + line);
}

}  // namespace
