// The refusals of the image operations once the library runs: the result and
// the log line each gives, and that a refused draw target leaves the old one.
#include <cmath>
#include <functional>
#include <limits>

#include "contract_fixture.h"
#include "core/handles.h"
#include "sjis_literal.h"

using namespace gamelib;

namespace {

using ImageContractTest = ContractTest;

// The rows share one real 8 x 8 graph, a handle one past it and a font's handle, and each runs on
// an emptied log. The two SetDrawTarget rows are why afterEach checks the target: a refused target
// must leave the back buffer that Start chose.
TEST_F(ImageContractTest, Refusals) {
  Start();
  WritePicture("pic.bmp", 8, 8, {10, 200, 30});
  WriteBytes("notes.txt", "not a picture at all");
  const GraphHandle g = LoadImageFile("pic.bmp");  // 8 x 8
  ASSERT_NE(g, -1) << Log();
  // Only the handle is used, as a handle of the wrong kind for DrawImage, DeriveImage and
  // SetDrawTarget.
  const FontHandle font = CreateFontToHandle(nullptr, 16, 4, 0, -1, -1, 0, -1, -1);
  // NaN and infinity go to DrawImageRotated as the angle and the scale; both must be refused
  // before anything is drawn.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  // A draw wholly off the target returns 0 when unmirrored, turned, or a clipped rectangle, but -1
  // when rotated with a scale or a mirror. DeriveImage refuses an origin at x = 8 or y = 8 of this
  // 8-wide, 8-high graph, so the origin must lie inside it.
  const std::vector<Refusal> refusals = {
      {"LoadImageFile, no such file", [] { return LoadImageFile("missing.png"); }, -1,
       "グラフィックファイル missing.png がありません\r\n"_sjis},
      {"LoadImageFile, not a picture", [] { return LoadImageFile("notes.txt"); }, -1,
       "右記のグラフィックファイルのロードに失敗しました：notes.txt \r\n\r\n"_sjis},
      {"LoadImageFile, no path", [] { return LoadImageFile(nullptr); }, -1, ""},
      {"DrawImage, a font's handle", [&] { return DrawImage(0, 0, font, 1); }, -1, ""},
      {"DrawImage, -1", [] { return DrawImage(0, 0, -1, 1); }, -1, ""},
      {"DrawImage, the next slot", [&] { return DrawImage(0, 0, g + 1, 1); }, -1, ""},
      {"DrawImage, wholly outside", [&] { return DrawImage(-100, 500, g, 1); }, 0, ""},
      {"DrawImageRect, wholly outside and mirrored", [&] { return DrawImageRect(-100, 500, 0, 0, 4, 4, g, 1, 1); }, 0,
       ""},
      {"DrawImageRect, mirrored, a rectangle outside the graph",
       [&] { return DrawImageRect(0, 0, 20, 20, 4, 4, g, 1, 1); }, -1, ""},
      {"DrawImageRectScaled, an empty source", [&] { return DrawImageRectScaled(0, 0, 16, 16, 0, 0, 0, 4, g, 1); }, 0,
       ""},
      {"DrawImageRectScaled, a source outside the graph",
       [&] { return DrawImageRectScaled(0, 0, 16, 16, 20, 20, 4, 4, g, 1); }, -1, ""},
      {"DrawImageRectScaled, 40000 pixels wide", [&] { return DrawImageRectScaled(0, 0, 40000, 10, 0, 0, 8, 8, g, 1); },
       -1, ""},
      {"DrawImageRotated, NaN angle", [&] { return DrawImageRotated(10, 10, 4, 4, 1.0, nan, g, 1, 0); }, -1, ""},
      {"DrawImageRotated, infinite scale", [&] { return DrawImageRotated(10, 10, 4, 4, infinity, 0.5, g, 1, 0); }, -1,
       ""},
      {"DrawImageRotated, scaled, wholly outside", [&] { return DrawImageRotated(-100, 500, 0, 0, 2.0, 0.0, g, 1, 0); },
       -1, ""},
      {"DrawImageRotated, mirrored, wholly outside",
       [&] { return DrawImageRotated(-100, 500, 0, 0, 1.0, 0.0, g, 1, 1); }, -1, ""},
      {"DrawImageRotated, scale 0", [&] { return DrawImageRotated(10, 10, 0, 0, 0.0, 0.0, g, 1, 0); }, -1, ""},
      {"DrawImageRotated, turned, corners far beyond the target",
       [&] { return DrawImageRotated(10, 10, 4, 4, 2000.0, 0.5, g, 1, 0); }, -1, ""},
      {"DrawImageRotated, turned, wholly outside", [&] { return DrawImageRotated(-100, 500, 0, 0, 1.0, 0.5, g, 1, 0); },
       0, ""},
      {"DeriveImage, x at the width", [&] { return DeriveImage(8, 0, 1, 1, g); }, -1, ""},
      {"DeriveImage, y at the height", [&] { return DeriveImage(0, 8, 1, 1, g); }, -1, ""},
      {"DeriveImage, x beyond the width", [&] { return DeriveImage(20, 0, 1, 1, g); }, -1, ""},
      {"DeriveImage, negative x", [&] { return DeriveImage(-1, 0, 4, 4, g); }, -1, ""},
      {"DeriveImage, no width", [&] { return DeriveImage(0, 0, 0, 4, g); }, -1, ""},
      {"DeriveImage, negative height", [&] { return DeriveImage(0, 0, 4, -4, g); }, -1, ""},
      {"DeriveImage, a font's handle", [&] { return DeriveImage(0, 0, 4, 4, font); }, -1, ""},
      {"SetDrawTarget, a graph that does not exist", [&] { return SetDrawTarget(g + 1); }, -1, ""},
      {"SetDrawTarget, a font's handle", [&] { return SetDrawTarget(font); }, -1, ""},
  };
  ExpectRefusals(refusals, [] { EXPECT_EQ(Draw().target, DRAW_TARGET_BACK) << "the previous target stays"; });
  // BackPixel masks the pixel to 24 bits, and pure blue is expected to read as 0x0000FF, so blue
  // sits in the low byte.
  ASSERT_EQ(DrawRectangle(0, 0, 4, 4, MakeColor(0, 0, 255), 1), 0);
  EXPECT_EQ(BackPixel(1, 1), 0xFFu) << "drawn where the target was before the refusals";
}

// Graphs that are never let go fill the table: the one beyond it ends the
// program, as an unrecoverable state does.
TEST_F(ImageContractTest, TheGraphBeyondTheTableEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the message thread must not be forked away
  // EXPECT_EXIT matches the message against the child's stderr, so the log line must also reach
  // stderr.
  sys->debugOutputHeard = true;                    // the log's copy on stderr
  WritePicture("pic.bmp", 8, 8, {10, 200, 30});
  // Exit code 2 means LibInit failed, 3 means a derive was refused, and 0 means all 32768 derives
  // succeeded. Only code 255 with the message passes, so the table must end the program before any
  // of those exits.
  EXPECT_EXIT(
      {
        if (LibInit() != 0) std::exit(2);
        const GraphHandle source = LoadImageFile("pic.bmp");
        for (int made = 1; made <= 32768; ++made) {
          // Each derived graph is kept, so together with the source the table fills by one every
          // pass.
          if (DeriveImage(0, 0, 4, 4, source) == -1) std::exit(3);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(255),
      reinterpret_cast<const char*>(u8"グラフィックの数が許容量を越えました終了します"));
  // Turned back off here, so the stderr copy does not stay on for what runs after this test.
  sys->debugOutputHeard = false;
}

}  // namespace
