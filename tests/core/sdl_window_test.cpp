// The real window service: headless with SDL's dummy video driver, and one
// real X11 window under Xvfb when xvfb-run is installed.
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "lib/tools.h"
#include "library_fixture.h"
#include "sdl/sdl_window.h"

using namespace gamelib;
using platform::WindowEvent;
using platform::WindowEventKind;
using platform::WindowStyle;

namespace {

// The parent sets this variable when it re-runs this binary under xvfb-run, and only its presence
// is checked, so any value marks the child.
const char* const kXvfbChild = "GAMELIB_XVFB_CHILD";

bool InXvfbChild() { return std::getenv(kXvfbChild) != nullptr; }

// The setting is overwritten so an inherited driver cannot leak in. The Xvfb child is skipped
// because its command line already asks for x11. This must run before the window first starts
// SDL's video.
void UseDummyVideo() {
  if (!InXvfbChild()) setenv("SDL_VIDEODRIVER", "dummy", 1);
}

// A function-local static lets every test in the process share one window, built on first use.
// Each test must therefore leave it destroyed and unregistered.
platform::SdlWindow& SharedSdlWindow() {
  static platform::SdlWindow window;
  return window;
}

TEST(SdlWindow, DesktopDepthCountsStoredBytes) {
  UseDummyVideo();
  // Only the desktop is queried here; no window is created.
  const platform::DesktopInfo d = SharedSdlWindow().Desktop();
  EXPECT_GT(d.width, 0);
  EXPECT_GT(d.height, 0);
  // The dummy desktop stores 4 bytes a pixel, as X11's "depth 24" does.
  EXPECT_EQ(d.bitsPerPixel, 32);
}

TEST(SdlWindow, WindowPlacementQueueAndStyleChange) {
  UseDummyVideo();
  platform::SdlWindow& win = SharedSdlWindow();
  // Registration with icon id 101 comes before Create.
  ASSERT_TRUE(win.RegisterClass(101));
  // The rectangle spans 640 x 480, and the checks below expect the same client size under the
  // dummy driver.
  ASSERT_TRUE(win.Create("GameLib", {100, 50, 740, 530}, WindowStyle::Windowed)) << SDL_GetError();
  win.Show();
  EXPECT_NE(platform::MainSdlWindow(), nullptr);
  const platform::WindowRect c = win.GetClientRect();
  EXPECT_EQ(c.Width(), 640);
  EXPECT_EQ(c.Height(), 480);

  // Paint is queued before Quit, so pulling Quit out by kind below shows that it can jump the
  // queue.
  win.PostEvent({WindowEventKind::Paint});
  win.PostEvent({WindowEventKind::Quit});
  // Starting at true means a thread that never assigned the flag still fails the check.
  bool otherThreadSaw = true;
  std::thread other([&] {
    WindowEvent e;
    // Peeking from another thread finds nothing, because the queue belongs to the thread that
    // created the window.
    otherThreadSaw = win.PeekEvent(&e);
  });
  other.join();
  EXPECT_FALSE(otherThreadSaw) << "messages belong to the creating thread";
  WindowEvent e;
  // Quit is taken out ahead of the earlier Paint, which leaves Paint as the next event in order.
  ASSERT_TRUE(win.TakeEventOfKind(WindowEventKind::Quit, &e));
  ASSERT_TRUE(win.TakeEvent(&e));
  EXPECT_EQ(e.kind, WindowEventKind::Paint);

  // Going full screen has to queue at least one DisplayChange. The loop drains every queued event,
  // so the queue is empty again before the switch back.
  win.SetStyle(WindowStyle::FullScreen);
  bool sawDisplayChange = false;
  while (win.TakeEvent(&e)) sawDisplayChange |= e.kind == WindowEventKind::DisplayChange;
  EXPECT_TRUE(sawDisplayChange);
  win.SetStyle(WindowStyle::Windowed);
  // The order is windowed style, then Destroy, then UnregisterClass. Afterwards MainSdlWindow
  // gives null, and the shared window is ready for the next test.
  win.Destroy();
  win.UnregisterClass();
  EXPECT_FALSE(win.Exists());
  EXPECT_EQ(platform::MainSdlWindow(), nullptr);
}

TEST(SdlWindow, IconResourcesByIdWithTheDefaultForOthers) {
  UseDummyVideo();
  SDL_Surface* icon = platform::CreateIconSurface(101);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->w, 32);
  EXPECT_EQ(icon->h, 32);
  int opaque = 0;
  for (int y = 0; y < 32; ++y) {
    // Rows are stepped by pitch, not by 32 * 4, since a row may be padded. The top byte of each
    // 32-bit pixel is read as alpha.
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(icon->pixels) + y * icon->pitch);
    for (int x = 0; x < 32; ++x) opaque += (row[x] >> 24) == 0xFF;
  }
  // More than 100 fully opaque pixels, but fewer than all 1024, means the icon has a shape with
  // transparent parts.
  EXPECT_GT(opaque, 100);
  EXPECT_LT(opaque, 32 * 32);
  SDL_FreeSurface(icon);
  // Ids 0 and 102 produce no surface.
  EXPECT_EQ(platform::CreateIconSurface(0), nullptr);
  EXPECT_EQ(platform::CreateIconSurface(102), nullptr);
}

// The window set-up and teardown of the library over the real service.
class SdlLibraryTest : public LibraryTest {
 protected:
  void SetUp() override {
    UseDummyVideo();
    LibraryTest::SetUp();
    // This runs after the base set-up, so the library's window calls reach the shared SDL window.
    platform::Install<platform::Window>(&SharedSdlWindow());
  }
};

TEST_F(SdlLibraryTest, WindowComesUpScaledAndGoesDownOnClose) {
  // A 320 x 240 screen at scale 2.0 in window mode should give a 640 x 480 client area.
  SetScreenMode(320, 240, 16, 60);
  SetWindowScale(2.0);
  Runtime().windowMode = 1;
  SetWindowIconId(101);
  ASSERT_EQ(SetUpWindow(), 0) << Log();
  const platform::WindowRect c = SharedSdlWindow().GetClientRect();
  EXPECT_EQ(c.Width(), 640);
  EXPECT_EQ(c.Height(), 480);
  EXPECT_EQ(ProcessMessage(), 0);
  SharedSdlWindow().PostEvent({WindowEventKind::Close});
  // A posted Close turns the pump's 0 into -1.
  EXPECT_EQ(ProcessMessage(), -1);
  {
    // The teardown runs while holding the library lock.
    LockScope lock;
    TearDownMainWindow();
  }
  EXPECT_FALSE(SharedSdlWindow().Exists());
  EXPECT_EQ(MainWindow().messageThreadEnded.load(), 1);
}

// Runs in a child under Xvfb: a real X11 window with its title and icon.
void CheckRealWindow() {
  // The child process uses its own window object, not the shared one.
  platform::SdlWindow win;
  const platform::DesktopInfo d = win.Desktop();
  EXPECT_EQ(d.bitsPerPixel, 32) << "X11 depth 24 stores 4 bytes a pixel";
  ASSERT_TRUE(win.RegisterClass(101));
  ASSERT_TRUE(win.Create("Café ズンバット", {0, 0, 640, 480}, WindowStyle::Windowed)) << SDL_GetError();
  win.Show();
  WindowEvent e;
  // Fifty rounds of draining with 10 ms sleeps, about half a second, give the X server time to
  // show the window before its flags are read.
  for (int i = 0; i < 50; ++i) {
    while (win.TakeEvent(&e)) {
    }
    SDL_Delay(10);
  }
  SDL_Window* sdl = platform::MainSdlWindow();
  ASSERT_NE(sdl, nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN);
  // The title is compared byte for byte with the escaped string.
  EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Caf\xC3\xA9 \xE3\x82\xBA\xE3\x83\xB3\xE3\x83\x90\xE3\x83\x83\xE3\x83\x88");
  const platform::WindowRect c = win.GetClientRect();
  EXPECT_EQ(c.Width(), 640);
  EXPECT_EQ(c.Height(), 480);
  win.Destroy();
}

TEST(SdlWindowUnderXvfb, RealWindowShowsWithTitleAndSize) {
  // The child only runs the check, so it never launches another child.
  if (InXvfbChild()) {
    CheckRealWindow();
    return;
  }
  NEED_TOOL("xvfb-run");
  char self[4096];
  // readlink does not terminate the string, so one byte is kept back and the terminator is written
  // at n.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  // The command sets the child marker and the x11 driver. -a picks a free display, and the screen
  // is 1024 x 768 at depth 24. The filter limits the child to this suite, and stderr is merged
  // into the output.
  const std::string command = std::string("env ") + kXvfbChild + "=1 SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1024x768x24' '" +
                              self + "' --gtest_filter=SdlWindowUnderXvfb.* 2>&1";
  const int status = std::system(command.c_str());
  // A failing expectation in the child gives a nonzero exit status, which shows up here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << command;
}

}  // namespace
