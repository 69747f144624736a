// Tapes: reading, writing, and what a replayed input service reports.
#include <gtest/gtest.h>

#include <string>

#include "fake_display.h"
#include "fake_input.h"
#include "fake_system.h"
#include "fake_window.h"
#include "log_capture.h"
#include "replay/replay_session.h"
#include "replay/replay_wrappers.h"
#include "replay/tape.h"

using namespace platform;

namespace {

// The session records into a file, as a recording run's does.
bool StartRecording(const std::string& path) {
  ReplaySession& s = Session();
  s.recording = true;
  s.out = std::fopen(path.c_str(), "w");
  return s.out != nullptr;
}

}  // namespace

TEST(Tape, ReadsRangesKeysAndPads) {
  Tape tape;
  std::string error;
  ASSERT_TRUE(tape.Parse("# a comment\npads=1\n3 k=2c\n10-12 k=cb,2d p=-1000,0,5\n", &error)) << error;
  EXPECT_EQ(tape.Pads(), 1);
  EXPECT_TRUE(tape.At(2).keys.empty());
  EXPECT_EQ(tape.At(3).keys, std::vector<uint8_t>{0x2C});
  for (int f = 10; f <= 12; ++f) {
    EXPECT_EQ(tape.At(f).keys, (std::vector<uint8_t>{0xCB, 0x2D})) << f;
    EXPECT_EQ(tape.At(f).padX, -1000);
    EXPECT_EQ(tape.At(f).buttons, 5u);
  }
  EXPECT_TRUE(tape.At(13).keys.empty());
  EXPECT_EQ(tape.LastFrame(), 12);
}

// Where ranges overlap the later line wins, and a frame set alone inside a
// range cuts it in three; a frame listed with nothing pressed still counts
// towards the tape's length.
TEST(Tape, LaterLinesAndSetFramesWinInsideARange) {
  Tape tape;
  std::string error;
  ASSERT_TRUE(tape.Parse("1-10 k=2c\n4-5 k=01\n8\n", &error)) << error;
  TapeFrame x;
  x.keys = {0x2D};
  tape.Set(2, x);
  tape.Set(9, TapeFrame{});
  EXPECT_EQ(tape.Format(),
            "# gamelib tape: frame k=<key codes> p=<x>,<y>,<buttons>\npads=0\n"
            "1 k=2c\n2 k=2d\n3 k=2c\n4-5 k=01\n6-7 k=2c\n10 k=2c\n");
  EXPECT_TRUE(tape.At(0).keys.empty());
  EXPECT_TRUE(tape.At(11).keys.empty());
  EXPECT_EQ(tape.LastFrame(), 10);
  tape.Set(10, TapeFrame{});
  EXPECT_EQ(tape.LastFrame(), 8);

  Tape hours;  // four and a half hours held in one line
  ASSERT_TRUE(hours.Parse("0-999999 k=2c\n", &error)) << error;
  EXPECT_EQ(hours.At(999999).keys, std::vector<uint8_t>{0x2C});
  EXPECT_TRUE(hours.At(1000000).keys.empty());
  EXPECT_EQ(hours.LastFrame(), 999999);
}

TEST(Tape, RefusesWhatItCannotRead) {
  for (const char* bad : {"x k=2c", "5 k=zz", "5 k=100", "5 q=1", "9-3 k=01", "4 p=1,2"}) {
    Tape tape;
    std::string error;
    EXPECT_FALSE(tape.Parse(bad, &error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
}

TEST(Tape, FormatReadsBackTheSame) {
  Tape tape;
  tape.SetPads(1);
  TapeFrame a;
  a.keys = {0x01, 0xC8};
  tape.Set(0, a);
  TapeFrame b;
  b.hasPad = true;
  b.padY = 1000;
  b.buttons = 0x81;
  tape.Set(40, b);
  Tape again;
  std::string error;
  ASSERT_TRUE(again.Parse(tape.Format(), &error)) << error << "\n" << tape.Format();
  EXPECT_EQ(again.Format(), tape.Format());
  EXPECT_EQ(again.At(40).buttons, 0x81u);
}

TEST(ReplayInput, ReplaysTheTapeFrameByFrame) {
  ReplaySession& s = Session();
  std::string error;
  ASSERT_TRUE(s.tape.Parse("pads=1\n1 k=2c\n2 k=01 p=0,-1000,2\n", &error));
  s.replaying = true;
  ASSERT_EQ(s.frame, 1) << "the game's first loop pass is frame 1";
  ReplayInput input(nullptr);  // replay never touches the real devices
  uint8_t keys[256], vk[256];
  ASSERT_TRUE(input.ReadKeyboard(keys));
  input.ReadVirtualKeys(vk);
  EXPECT_EQ(keys[0x2C], 0x80);
  EXPECT_EQ(vk[0x5A], 0x80);  // Z
  EXPECT_EQ(input.EnumeratePads(), 1);
  s.EndFrame();
  ASSERT_TRUE(input.ReadKeyboard(keys));
  EXPECT_EQ(keys[0x2C], 0);
  EXPECT_EQ(keys[0x01], 0x80);
  PadState pad;
  ASSERT_TRUE(input.ReadPad(0, &pad));
  EXPECT_EQ(pad.y, -1000);
  EXPECT_EQ(pad.buttons[1], 0x80);
  // The fixed frame clock: a frame lasts at least a sixtieth of a second.
  ReplaySystem clock(nullptr);
  const uint32_t start = clock.Milliseconds();
  s.EndFrame();
  EXPECT_GE(clock.Milliseconds() - start, 16u);
  s = ReplaySession{};
}

// Each frame of a recording holds the keys and the pad as they were last read
// before the frame's picture: what the game's steps saw, not everything seen
// on the way (a key let go while the last frame waited out its time is gone).
// The pass that ends the play presents nothing; its reading still goes down.
// Between two looks at the window's events the readings are one: a host that
// takes input in on a thread of its own cannot show the game a change within
// them, which the tape could not hold.
TEST(ReplayInput, RecordsEachFramesLastReading) {
  testsupport::TempDir dir;
  ReplaySession& s = Session();
  ASSERT_TRUE(StartRecording(dir.File("play.tape")));
  FakeInput devices;
  devices.pads.resize(1);
  ReplayInput input(&devices);
  FakeWindow host;
  ReplayWindow window(&host);
  ASSERT_TRUE(window.Create("play", {0, 0, 320, 240}, WindowStyle::Windowed));
  uint8_t keys[256];
  uint8_t virtualKeys[256];
  PadState pad;
  const auto read = [&] {
    ASSERT_TRUE(input.ReadKeyboard(keys));
    input.ReadVirtualKeys(virtualKeys);
    ASSERT_TRUE(input.ReadPad(0, &pad));
  };
  const auto look = [&] {
    WindowEvent e;
    window.PeekEvent(&e);
  };
  devices.PressKey(0x2C);
  devices.PressVirtualKey('Z');
  devices.pads[0].state.buttons[3] = 0x80;
  read();
  devices.PressKey(0x2C, false);
  devices.PressVirtualKey('Z', false);
  devices.PressKey(0xCB);
  devices.PressVirtualKey(0x25);
  devices.pads[0].state.buttons[3] = 0;
  devices.pads[0].state.x = -1000;
  read();
  EXPECT_EQ(keys[0x2C], 0x80) << "no look since the first reading";
  EXPECT_EQ(virtualKeys['Z'], 0x80);
  EXPECT_EQ(pad.buttons[3], 0x80);
  look();
  read();
  EXPECT_EQ(keys[0x2C], 0);
  EXPECT_EQ(keys[0xCB], 0x80);
  EXPECT_EQ(virtualKeys[0x25], 0x80) << "left";
  EXPECT_EQ(pad.x, -1000);
  s.EndFrame();
  devices.PressKey(0xCB, false);
  look();
  read();
  s.EndFrame();
  devices.PressKey(0x01);
  look();
  read();
  s.EndRecording();
  EXPECT_EQ(testsupport::ReadFileBytes(dir.File("play.tape")), "1 k=cb p=-1000,0,0\n2 p=-1000,0,0\n3 k=01 p=-1000,0,0\n");
  s = ReplaySession{};
}

// Only the picture that ends a pass of the game's loop is a frame: repaints
// and the pictures of a mode change, which the host may ask for at any
// moment, neither move the count nor take a frame's shot.
TEST(ReplayDisplay, OnlyAFramesOwnPictureEndsTheFrame) {
  testsupport::TempDir dir;
  ReplaySession& s = Session();
  s.replaying = true;
  s.shots = {1, 2};
  s.shotDir = dir.path();
  FakeDisplay screen;
  ReplayDisplay display(&screen);
  const uint16_t pixels[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  Picture picture;
  picture.pixels = pixels;
  picture.pitch = 4;
  picture.width = picture.height = 2;
  display.Present(picture, 0, 0, 2, 2);
  EXPECT_EQ(s.frame, 1) << "a repaint";
  EXPECT_FALSE(testsupport::FileExists(dir.File("frame_1.png")));
  picture.endsFrame = true;
  display.Present(picture, 0, 0, 2, 2);
  EXPECT_EQ(s.frame, 2);
  EXPECT_TRUE(testsupport::FileExists(dir.File("frame_1.png")));
  picture.endsFrame = false;
  display.Present(picture, 0, 0, 2, 2);
  EXPECT_EQ(s.frame, 2);
  EXPECT_FALSE(testsupport::FileExists(dir.File("frame_2.png")));
  s = ReplaySession{};
}

// A paced replay keeps to the real clock from the end of the first frame: the
// loading before it, however much of the frame clock it used, is not waited
// for; the game's own sleeps, which the frame clock does not see, still move
// it on; and a slow frame is not made up by hurrying the next.
TEST(PacedReplay, KeepsToTheRealClockFromTheFirstFrame) {
  ReplaySession& s = Session();
  FakeSystem real;
  real.stepUsPerRead = 0;
  real.nowUs = 100000;
  ReplaySystem clock(&real);
  s.replaying = true;
  s.realClock = &real;
  s.virtualUs = 1800000;  // the loading read the frame clock a great deal
  s.EndFrame();
  EXPECT_EQ(real.nowUs, 100000u) << "the loading was waited for";

  const uint32_t frameStart = clock.Milliseconds();
  real.Advance(12);  // the game sleeps with the system's own sleep
  EXPECT_GE(clock.Milliseconds() - frameStart, 12u) << "the frame clock stood still while the game slept";
  s.EndFrame();
  EXPECT_EQ(real.nowUs, 116667u) << "the second frame ends one frame after the first";

  real.Advance(100);  // a slow frame
  s.EndFrame();
  EXPECT_EQ(real.nowUs, 216667u) << "a slow frame was held back further";
  s.EndFrame();
  EXPECT_EQ(real.nowUs, 233334u) << "the frame after a slow one is not hurried";
  s = ReplaySession{};
}

TEST(Tape, ReadsAndWritesTapsAndTheMouse) {
  Tape tape;
  std::string error;
  const std::string text = "pads=0\n4 t=2c,39\n5 k=cb t=2d m=-3,700,1280,960,1,6,-2\n";
  ASSERT_TRUE(tape.Parse(text, &error)) << error;
  EXPECT_EQ(tape.At(4).taps, (std::vector<uint8_t>{0x2C, 0x39}));
  EXPECT_TRUE(tape.At(4).keys.empty());
  EXPECT_FALSE(tape.At(4).hasMouse);
  const TapeMouse& m = tape.At(5).mouse;
  EXPECT_TRUE(tape.At(5).hasMouse);
  EXPECT_EQ(m.x, -3);
  EXPECT_EQ(m.y, 700);
  EXPECT_EQ(m.areaWidth, 1280);
  EXPECT_EQ(m.areaHeight, 960);
  EXPECT_EQ(m.held, 1u);
  EXPECT_EQ(m.taps, 6u);
  EXPECT_EQ(m.wheel, -2);
  Tape again;
  ASSERT_TRUE(again.Parse(tape.Format(), &error)) << error;
  EXPECT_EQ(again.Format(), tape.Format());
  EXPECT_NE(tape.Format().find("5 k=cb t=2d m=-3,700,1280,960,1,6,-2\n"), std::string::npos) << tape.Format();
  for (const char* bad : {"5 t=zz", "5 t=100", "5 m=1,2", "5 m=1,2,3,4,5,6", "5 m=1,2,3,4,5,6,7,8", "5 m=1,2,3,4,5,6,7x"}) {
    Tape refused;
    EXPECT_FALSE(refused.Parse(bad, &error)) << bad;
  }
}

// However its ranges are written, a tape describes at most a million frames
// in all, so that reading one costs a bounded time and memory.
TEST(Tape, DescribesABoundedNumberOfFrames) {
  std::string error;
  for (const char* text : {"1-1000001 k=01\n", "1-2 k=01\n1-999999 k=2c\n"}) {
    Tape tape;
    EXPECT_FALSE(tape.Parse(text, &error)) << text;
  }
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

// A replay hands each frame's taps and mouse events out once, at the frame's
// first look, as a live run's frame takes them once.
TEST(ReplayInput, ReplaysTapsAndTheMouseOncePerFrame) {
  ReplaySession& s = Session();
  std::string error;
  ASSERT_TRUE(s.tape.Parse("pads=0\n1 t=2c m=10,20,640,480,0,1,3\n", &error));
  s.replaying = true;
  ReplayInput input(nullptr);
  uint8_t presses[256];
  input.TakeKeyPresses(presses);
  EXPECT_EQ(presses[0x2C], 0x80);
  input.TakeKeyPresses(presses);
  EXPECT_EQ(presses[0x2C], 0) << "taken already in this frame";
  MouseState mouse;
  ASSERT_TRUE(input.ReadMouse(&mouse));
  EXPECT_EQ(mouse.x, 10);
  EXPECT_EQ(mouse.areaHeight, 480);
  EXPECT_EQ(input.TakeMouseEvents().presses, 1u);
  EXPECT_EQ(input.TakeMouseEvents().wheel, 0);
  s.EndFrame();
  input.TakeKeyPresses(presses);
  EXPECT_EQ(presses[0x2C], 0);
  ASSERT_TRUE(input.ReadMouse(&mouse));
  EXPECT_EQ(mouse.x, 0) << "a frame without the mouse on the tape";
  s = ReplaySession{};
}

// A recording writes a tap only where the key was up again as the frame ended
// (one still held shows as held), and the mouse once the program reads it.
TEST(ReplayInput, RecordsTapsAndTheMouse) {
  testsupport::TempDir dir;
  ReplaySession& s = Session();
  ASSERT_TRUE(StartRecording(dir.File("play.tape")));
  FakeInput devices;
  ReplayInput input(&devices);
  uint8_t keys[256], presses[256];
  devices.TapKey(0x2C);
  devices.PressKey(0x2D);
  input.TakeKeyPresses(presses);
  ASSERT_TRUE(input.ReadKeyboard(keys));
  s.EndFrame();
  devices.mouse = MouseState{5, 6, 640, 480, kMouseLeft};
  devices.mouseEvents = MouseEvents{kMouseLeft | kMouseRight, 1};
  MouseState mouse;
  ASSERT_TRUE(input.ReadMouse(&mouse));
  input.TakeMouseEvents();
  devices.mouseEvents.wheel = 2;
  input.TakeMouseEvents();
  input.TakeKeyPresses(presses);
  s.EndFrame();
  s.EndRecording();  // the pass under way read nothing new: it repeats the last reading
  EXPECT_EQ(testsupport::ReadFileBytes(dir.File("play.tape")), "1 k=2d t=2c\n2 k=2d m=5,6,640,480,1,2,3\n3 k=2d m=5,6,640,480,1,0,0\n");
  s = ReplaySession{};
}
