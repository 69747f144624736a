// Every operation called before LibInit: what it returns, what it logs, and
// what LibInit then makes of it.
#include <filesystem>
#include <functional>
#include <sstream>

#include "contract_fixture.h"
#include "core/handles.h"
#include "sjis_literal.h"

using namespace gamelib;

namespace {

using BeforeStartTest = ContractTest;

// Lower-case hex with 0x, as the expected strings are written.
std::string Hex(unsigned int v) {
  std::ostringstream s;
  s << "0x" << std::hex << v;
  return s.str();
}

std::string Int(long long v) { return std::to_string(v); }

// A handle of each kind with its other two fields 0. Nothing is loaded before LibInit, so the
// calls below get a handle of the expected kind that names no object.
constexpr int kAnyGraph = MakeHandle(HandleKind::Graph, 0, 0);
constexpr int kAnyFont = MakeHandle(HandleKind::Font, 0, 0);
constexpr int kAnySound = MakeHandle(HandleKind::Sound, 0, 0);
constexpr testsupport::Rgb8 kMagenta{255, 0, 255};

TEST_F(BeforeStartTest, EveryOperation) {
  // One call made before LibInit, with what it must return and log, and what LibInit must then do.
  struct Row {
    const char* call;
    // Called after the fixture is reset and before any check.
    std::function<std::string()> run;  // the call before LibInit: its result and what it filled in
    std::string result;
    std::string logged;          // a line the call writes to the log; empty: it writes none
    // nullptr when nothing after LibInit is checked.
    std::function<void()> then;  // LibInit and what it makes of the call
  };
  // A folder pics/ with a.bmp and an archive of it under `name` that holds only b.bmp.
  auto picsBesideAnArchiveWithoutThem = [this](const std::string& name) {
    // b.bmp is packed from other/, so the archive exists but lacks a.bmp. Whether pics\a.bmp loads
    // then shows whether the archive or the folder was consulted.
    std::filesystem::create_directories(dir.File("pics"));
    std::filesystem::create_directories(dir.File("other"));
    WritePicture("pics/a.bmp", 4, 4, kMagenta);
    WritePicture("other/b.bmp", 4, 4, kMagenta);
    Pack("other", name);
  };
  // ASSERT inside a lambda only leaves the lambda; the log is printed on failure.
  auto start = [this] { ASSERT_EQ(LibInit(), 0) << Log(); };
  // In a window: the screen takes the 32-bit desktop's format.
  auto startInAWindow = [&] {
    Runtime().windowMode = 1;
    start();
  };
  auto redBoxOnTheBack = [this] {
    ASSERT_EQ(SetDrawTarget(DRAW_TARGET_BACK), 0);
    ASSERT_EQ(DrawRectangle(0, 0, 8, 8, MakeColor(255, 0, 0), 1), 0);
  };
  // A row with an empty logged string requires the whole log to stay empty.
  const std::vector<Row> rows = {
      {"LibEnd", [] { return Int(LibEnd()); }, "0", "Alloc memory dump\r\n", start},
      {"ProcessMessage", [] { return Int(ProcessMessage()); }, "0", "", nullptr},
      {"ChangeWindowMode(1)", [] { return Int(ChangeWindowMode(1)); }, "0",
       "ChangeWindowMode実行 \r\nウインドウモードフラグが立てられました\r\n"_sjis,
       [&] {
         // A window mode set before LibInit is kept.
         start();
         EXPECT_EQ(win->style, platform::WindowStyle::Windowed);
       }},
      {"SetMainWindowTitle", [] { return Int(SetMainWindowTitle("Road")); }, "0", "",
       [&] {
         start();
         EXPECT_EQ(win->title, "Road");
       }},
      {"SetWindowIconId", [] { return Int(SetWindowIconId(101)); }, "0", "",
       [&] {
         start();
         EXPECT_EQ(win->iconId, 101);
       }},
      {"SetWindowScale", [] { return Int(SetWindowScale(2.0)); }, "0", "",
       [&] {
         // The default 640x480 screen doubled gives 1280x960.
         startInAWindow();
         EXPECT_EQ(win->GetClientRect().Width(), 1280);
         EXPECT_EQ(win->GetClientRect().Height(), 960);
       }},
      {"GetTickCountMs",
       [this] {
         // 123456789 µs gives 123456 ms; the fraction is dropped.
         sys->nowUs = 123456789;
         return Int(GetTickCountMs(0));
       },
       "123456", "", nullptr},
      {"SetAppLogEnabled(0)", [] { return Int(SetAppLogEnabled(0)); }, "0", "",
       [&] {
         WriteBytes(kLogFileName, "an old log\r\n");
         start();
         // The old log survives byte for byte, so LibInit neither truncates nor writes it.
         EXPECT_EQ(RawLog(), "an old log\r\n") << "neither truncated nor written";
       }},
      {"SetArchiveEnabled(0)",
       [&] {
         picsBesideAnArchiveWithoutThem("pics.GLA");
         return Int(SetArchiveEnabled(0));
       },
       "0", "",
       [&] {
         start();
         // With archives off, pics.GLA is passed over and the plain file loads.
         EXPECT_NE(LoadImageFile("pics\\a.bmp"), -1) << "plain files only";
         EXPECT_EQ(SetArchiveEnabled(1), 0);
         EXPECT_NE(LoadImageFile("pics\\a.bmp"), -1) << "the choice waits for the next LibInit";
       }},
      {"SetArchiveExtension",
       [&] {
         picsBesideAnArchiveWithoutThem("pics.pak");
         return Int(SetArchiveExtension("pak"));
       },
       "0", "",
       [&] {
         start();
         // When the archive is present it is used instead of the folder, even though it lacks the
         // member.
         EXPECT_EQ(LoadImageFile("pics\\a.bmp"), -1) << "the archive pics.pak lacks the member";
         EXPECT_EQ(SetArchiveExtension(nullptr), 0);
         // A null extension goes back to GLA; with no pics.GLA the folder is used.
         EXPECT_NE(LoadImageFile("pics\\a.bmp"), -1) << "no pics.GLA: the plain file";
       }},
      {"IsKeyPressed", [] { return Int(IsKeyPressed(0x01)); }, "0", "DirectInput関係初期化処理\r\n"_sjis, nullptr},
      {"GetPadState", [] { return Int(GetPadState(InputPad1 | InputKeyboard)); }, "0",
       "DirectInput関係初期化処理\r\n"_sjis, nullptr},
      {"SetVSyncWait(0)", [] { return Int(SetVSyncWait(0)); }, "0", "",
       [&] {
         start();
         // The 0 set before LibInit does not survive it.
         EXPECT_EQ(Device().waitVSync, 1);
       }},
      {"GetScreenSize, nothing set",
       [] {
         // Clears any mode earlier rows set, so the defaults are what is read. Null pointers are
         // accepted and still return 0.
         ResetGraphics();
         int w = 0, h = 0;
         const int result = GetScreenSize(&w, &h);
         return Int(result) + " " + Int(w) + "x" + Int(h) + " " + Int(GetScreenSize(nullptr, nullptr));
       },
       "0 640x480 0", "", nullptr},
      {"GetScreenSize",
       [] {
         // A mode set before LibInit is reported at once.
         SetScreenMode(320, 200, 16, 60);
         int w = 0, h = 0;
         const int result = GetScreenSize(&w, &h);
         return Int(result) + " " + Int(w) + "x" + Int(h);
       },
       "0 320x200", "", nullptr},
      {"GetScreenPixelFormat",
       [] {
         const PixelFormatRecord* p = GetScreenPixelFormat();
         return Int(p->Size) + " " + Int(p->RGBBitCount) + " " + Hex(p->RedMask | p->GreenMask | p->BlueMask);
       },
       "0 0 0x0", "", nullptr},
      {"PresentScreen", [] { return Int(PresentScreen()); }, "-1", "", nullptr},
      {"SetScreenMode", [] { return Int(SetScreenMode(320, 200, 16, 60)); }, "0", "",
       [&] {
         start();
         int w = 0, h = 0;
         GetScreenSize(&w, &h);
         EXPECT_EQ(Int(w) + "x" + Int(h), "320x200");
       }},
      {"SetScreenMode, no height", [] { return Int(SetScreenMode(320, 0, 16, 60)); }, "-1", "", nullptr},
      {"SetScreenMode, 12 bits", [] { return Int(SetScreenMode(320, 240, 12, 60)); }, "-1", "", nullptr},
      {"SetScreenMode, 24 bits", [] { return Int(SetScreenMode(320, 240, 24, 60)); }, "0", "",
       [&] { EXPECT_EQ(LibInit(), -1); }},
      {"MakeColor", [] { return Hex(MakeColor(255, 0, 0)) + " " + Hex(MakeColor(255, 128, 0)); }, "0xf800 0xfc00", "",
       [&] {
         startInAWindow();
         EXPECT_EQ(Hex(MakeColor(255, 0, 0)), "0xffff0000") << "the desktop's format, its spare byte set";
       }},
      {"MakeColor, 32 bits asked for",
       [] {
         // Asking for 32 bits before LibInit does not change the 16-bit layout used for colours.
         SetScreenMode(320, 240, 32, 60);
         return Hex(MakeColor(255, 0, 0));
       },
       "0xf800", "", nullptr},
      {"MakeColorFormat",
       [] {
         ColorFormat f{};
         // The results are concatenated: shifts 11, 5, 0 read "1150" and widths 5, 6, 5 read
         // "565".
         const int result = MakeColorFormat(&f, 16, 0xF800, 0x07E0, 0x001F, 0);
         return Int(result) + " " + Int(f.RedShift) + Int(f.GreenShift) + Int(f.BlueShift) + " " + Int(f.RedWidth) +
                Int(f.GreenWidth) + Int(f.BlueWidth);
       },
       "0 1150 565", "", nullptr},
      {"MakePixelFormatRecord",
       [] {
         PixelFormatRecord p{};
         const int result = MakePixelFormatRecord(&p, 16, 0xF800, 0x07E0, 0x001F, 0);
         return Int(result) + " " + Int(p.Size) + " " + Hex(p.Flags) + " " + Int(p.RGBBitCount);
       },
       "0 32 0x40 16", "", nullptr},
      {"ClipRect",
       [] {
         // Both corners are pulled inside the bounds: (-5, -5)-(400, 300) becomes (0, 0)-(320,
         // 240).
         LibRect r{-5, -5, 400, 300};
         const LibRect bounds{0, 0, 320, 240};
         const int result = ClipRect(&r, &bounds);
         return Int(result) + " " + Int(r.left) + "," + Int(r.top) + "-" + Int(r.right) + "," + Int(r.bottom);
       },
       "0 0,0-320,240", "", nullptr},
      {"LoadImageFile",
       [this] {
         WritePicture("pic.bmp", 4, 4, kMagenta);
         return Int(LoadImageFile("pic.bmp"));
       },
       "-1", "ゲームライブラリが初期化されていません\r\n"_sjis, nullptr},
      {"ClearDrawTarget", [] { return Int(ClearDrawTarget()); }, "0", "", nullptr},
      {"DrawImage", [] { return Int(DrawImage(0, 0, kAnyGraph, 1)); }, "-1", "", nullptr},
      {"DrawImageRotated", [] { return Int(DrawImageRotated(0, 0, 0, 0, 1.0, 0.5, kAnyGraph, 1, 0)); }, "-1", "",
       nullptr},
      {"DrawImageRect", [] { return Int(DrawImageRect(0, 0, 0, 0, 1, 1, kAnyGraph, 1, 0)); }, "-1", "", nullptr},
      {"DrawImageRectScaled", [] { return Int(DrawImageRectScaled(0, 0, 2, 2, 0, 0, 1, 1, kAnyGraph, 1)); }, "-1", "",
       nullptr},
      {"DrawRectangle", [] { return Int(DrawRectangle(0, 0, 8, 8, 0xFFFF, 1)); }, "-1", "", nullptr},
      {"SetBlendMode", [] { return Int(SetBlendMode(BlendAlpha, 0)); }, "0", "",
       [&] {
         startInAWindow();
         redBoxOnTheBack();
         // A blend mode set before LibInit is replaced, so the box stays pure red.
         EXPECT_EQ(Hex(BackPixel(4, 4)), "0xff0000") << "LibInit sets BlendNone";
       }},
      {"SetBrightness", [] { return Int(SetBrightness(0, 0, 0)); }, "0", "",
       [&] {
         startInAWindow();
         redBoxOnTheBack();
         EXPECT_EQ(Hex(BackPixel(4, 4)), "0xff0000") << "LibInit sets 255, 255, 255";
       }},
      {"SetDrawTarget", [] { return Int(SetDrawTarget(DRAW_TARGET_BACK)); }, "-1", "",
       [&] {
         // The call fails, and LibInit starts with the front as target.
         start();
         EXPECT_EQ(Draw().target, DRAW_TARGET_FRONT);
       }},
      {"SetTransparentColor", [] { return Int(SetTransparentColor(255, 0, 255)); }, "0", "",
       [&] {
         // The blue box under an all-magenta picture stays blue (0xff), so a key set before
         // LibInit survives it.
         startInAWindow();
         WritePicture("key.bmp", 8, 8, kMagenta);
         ASSERT_EQ(SetDrawTarget(DRAW_TARGET_BACK), 0);
         ASSERT_EQ(DrawRectangle(0, 0, 8, 8, MakeColor(0, 0, 255), 1), 0);
         ASSERT_EQ(DrawImage(0, 0, LoadImageFile("key.bmp"), 1), 0);
         EXPECT_EQ(Hex(BackPixel(4, 4)), "0xff") << "magenta is the colour key";
       }},
      {"DeriveImage", [] { return Int(DeriveImage(0, 0, 1, 1, kAnyGraph)); }, "-1", "", nullptr},
      {"CreateFontToHandle", [] { return Int(CreateFontToHandle(nullptr, 16, 4, 0, -1, -1, 0, -1, -1)); }, "-1", "",
       nullptr},
      {"DrawTextWithFont", [] { return Int(DrawTextWithFont(0, 0, "A", 0xFFFF, kAnyFont, 0, 0)); }, "0", "", nullptr},
      {"LoadSound",
       [this] {
         WriteSound("beep.wav", 100);
         return Int(LoadSound("beep.wav", 1));
       },
       "-1", "", nullptr},
      {"PlaySoundHandle", [] { return Int(PlaySoundHandle(kAnySound, PlayTypeBackground, 1)); }, "-1", "", nullptr},
      {"StopSoundHandle", [] { return Int(StopSoundHandle(kAnySound)); }, "-1", "", nullptr},
      {"IsSoundPlaying", [] { return Int(IsSoundPlaying(kAnySound)); }, "-1", "", nullptr},
      {"SetSoundVolume", [] { return Int(SetSoundVolume(128, kAnySound)); }, "-1", "", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.call);
    // Each row starts from an empty directory and a freshly set-up fixture, so files and settings
    // from earlier rows cannot leak in.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry);
    SetUp();
    EXPECT_EQ(row.run(), row.result);
    const std::string log = Log();
    if (row.logged.empty()) {
      EXPECT_EQ(log, "");
    } else {
      EXPECT_NE(log.find(row.logged), std::string::npos) << log;
    }
    // Checked before then, because LibInit in then is what creates the window and opens the
    // display.
    EXPECT_EQ(win->createCount, 0) << "no window before LibInit";
    EXPECT_FALSE(display->open) << "no display before LibInit";
    if (row.then) row.then();
    // Ends each row with its own TearDown, matching the SetUp above.
    TearDown();
  }
}

}  // namespace
