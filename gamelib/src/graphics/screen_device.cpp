// Bringing the display up, changing the screen mode, taking it down.
#include "graphics/screen_device.h"

#include <cstring>

#include "core/log.h"
#include "core/runtime.h"
#include "core/window_state.h"
#include "graphics/color.h"
#include "graphics/draw/draw_state.h"
#include "graphics/graph/graph.h"
#include "graphics/graph_manager.h"
#include "graphics/screen_state.h"
#include "graphics/screen_surfaces.h"
#include "graphics/screen_timing.h"
#include "graphics_text.h"
#include "platform/display.h"
#include "platform/services.h"
#include "platform/system.h"
#include "workers.h"

namespace gamelib {
namespace {

// Every read and write goes to the one shared record, so modes set inside EnterScreenMode are seen
// by its callers.
ScreenMode& Mode() { return CurrentScreenMode(); }

using platform::DisplayService;

// Zero means unset. For example, Or(0, 640) is 640, Or(800, 640) is 800, and negative values pass
// through.
int Or(int value, int fallback) { return value == 0 ? fallback : value; }

// The display object: created, initialised and described in the log. Its
// absence ends the program.
void OpenDisplayObject() {
  LogText(graphics_text::kGetDirectDraw);
  // Open is only tried when a Display service is installed. Either failure ends the program.
  if (!platform::Installed<platform::Display>() || !DisplayService().Open()) {
    LogText(graphics_text::kGetObjectFailed);
    FatalExit(graphics_text::kDirectDrawFailed);
  }
  LogText(graphics_text::kSuccess);
  LogText(graphics_text::kInitContinues);
  LogText(graphics_text::kInitSucceeded);
  const platform::DisplayDriverInfo info = DisplayService().DriverInfo();
  LogText(graphics_text::kVideoCard);
  LogFormat(graphics_text::kVideoDriver, info.driver.c_str(), info.version[0], info.version[1],
            info.version[2], info.version[3]);
  LogFormat(graphics_text::kDriverDescription, info.description.c_str());
  // Bytes become MiB by dividing by 2^20, so 268435456 bytes is logged as 256.0.
  LogFormat(graphics_text::kVideoMemory, static_cast<double>(info.totalMemory) / 1048576.0,
            static_cast<double>(info.freeMemory) / 1048576.0);
  Device().totalVideoMemory = info.totalMemory;
  // open gates ChangeScreenMode, ShowBuffer, the present and the wait for the blank.
  Device().open = true;
}

// The display mode is not restored here. TermScreenDevice does that after the close, and only when
// a full-screen mode was entered.
void CloseDisplayObject() {
  LogText(graphics_text::kReleaseDirectDraw);
  DisplayService().Close();
  Device().open = false;
  LogText(graphics_text::kDirectDrawReleased);
}

bool FullScreen() { return Runtime().windowMode == 0; }

// Sets a full-screen mode, retrying with the default rate; false when both fail.
bool SetModeOrDefaultRate() {
  if (DisplayService().SetFullScreenMode(Mode().width, Mode().height, Mode().colorBits, Mode().refreshRate))
    return true;
  // The rate is reset before the retry, so on success the record holds the rate actually used.
  Mode().refreshRate = 0;
  return DisplayService().SetFullScreenMode(Mode().width, Mode().height, Mode().colorBits, 0);
}

// Returns 0 on success or -1. width, height and bits go into the record first, so a refused mode
// still leaves them there for the callers' fallbacks.
int EnterScreenMode(int desktopWidth, int desktopHeight, int width, int height, int bits) {
  LogFormat(graphics_text::kModeChangeStart, width, height, bits);
  Mode().width = width;
  Mode().height = height;
  Mode().colorBits = bits;
  if (!FullScreen()) {
    LogText(graphics_text::kToWindow);
    // A window larger than the desktop ends the program, not just this attempt.
    if (desktopWidth < width || desktopHeight < height)
      FatalExit(graphics_text::kDesktopTooSmall);
    // Going from full screen to a window first gives the desktop its own mode back.
    if (Device().displayModeChanged) {
      LogText(graphics_text::kLeaveFullScreen);
      DisplayService().RestoreMode();
      Device().displayModeChanged = false;
    }
    const int depth = DisplayService().DesktopMode().bitsPerPixel;
    // A window always takes the desktop's depth, whatever was asked for, and a 24-bit desktop is
    // refused.
    if (depth == 24) return -1;
    Mode().colorBits = depth;
  } else {
    // A 24-bit full-screen request is refused before any mode is set.
    if (bits == 24) return -1;
    LogText(graphics_text::kChangeResolution);
    if (!SetModeOrDefaultRate()) {
      LogText(graphics_text::kModeChangeFailed);
      return -1;
    }
    Device().displayModeChanged = true;
    LogText(graphics_text::kSucceeded);
  }
  LogText(graphics_text::kModeChangeDone);
  return 0;
}

// The first-time path: enter the mode, else the old one, else 640 x 480 x 16.
int EnterFirstTime(const ScreenMode& old) {
  const platform::DisplayMode desktop = DisplayService().DesktopMode();
  const int w = Or(Mode().width, 640), h = Or(Mode().height, 480), bits = Or(Mode().colorBits, 16);
  if (EnterScreenMode(desktop.width, desktop.height, w, h, bits) == 0) return 0;
  // The old mode is not tried again when it is exactly the one that just failed.
  const bool oldIsRequested = old.width == w && old.height == h && old.colorBits == bits && old.refreshRate == 0;
  if (!oldIsRequested) {
    // Each fallback uses the driver's default rate.
    Mode().refreshRate = 0;
    if (EnterScreenMode(desktop.width, desktop.height, Or(old.width, 640), Or(old.height, 480), Or(old.colorBits, 16)) == 0)
      return -1;
  }
  Mode().refreshRate = 0;
  if (EnterScreenMode(desktop.width, desktop.height, 640, 480, 16) == 0) return -2;
  FatalExit(graphics_text::kModeChangeImpossible);
}

// The rebuild path: a new display object, then the mode with its fallbacks.
int EnterAgain(const ScreenMode& old) {
  // The same order is kept in every call: 2D images are deleted, then the display object is closed
  // and opened again, and the mode flag is cleared before a mode is entered.
  DeleteAll2DImages();
  CloseDisplayObject();
  OpenDisplayObject();
  Device().displayModeChanged = false;
  if (!FullScreen()) {
    // In a window the desktop mode is restored and its depth is taken, with none of the checks
    // EnterScreenMode makes.
    DisplayService().RestoreMode();
    Mode().colorBits = DisplayService().DesktopMode().bitsPerPixel;
    return 0;
  }
  LogText(graphics_text::kChangeResolution);
  int result = 0;
  if (!SetModeOrDefaultRate()) {
    // The record takes the old values with rate 0 before the attempt, so it matches what is
    // entered. An unset old size stays 0 here while the call uses 640 x 480 x 16.
    Mode().width = old.width, Mode().height = old.height, Mode().colorBits = old.colorBits, Mode().refreshRate = 0;
    if (!DisplayService().SetFullScreenMode(Or(old.width, 640), Or(old.height, 480), Or(old.colorBits, 16), 0)) {
      Mode().width = 640, Mode().height = 480, Mode().colorBits = 16, Mode().refreshRate = 0;
      // -2 is set before the last attempt. If that attempt fails too, the program ends.
      result = -2;
      if (!DisplayService().SetFullScreenMode(640, 480, 16, 0)) FatalExit(graphics_text::kModeChangeImpossible2);
    }
  }
  // Every full-screen path that reaches this line has entered a mode.
  Device().displayModeChanged = true;
  LogText(graphics_text::kSucceeded);
  return result;
}

// This runs after the fallbacks, so it reads the mode really in force, and colorBits is
// overwritten with the real depth.
void DetectColorFormat() {
  const platform::DisplayMode m = DisplayService().CurrentMode();
  Device().format = BuildColorFormat(m.bitsPerPixel, m.redMask, m.greenMask, m.blueMask, m.alphaMask);
  PixelFormatRecord& p = Device().pixelFormat;
  std::memset(&p, 0, sizeof p);
  p.Size = 32;
  p.Flags = m.bitsPerPixel == 8 ? 0x60 : 0x40;
  p.RGBBitCount = static_cast<uint32_t>(m.bitsPerPixel);
  p.RedMask = m.redMask, p.GreenMask = m.greenMask, p.BlueMask = m.blueMask, p.AlphaMask = m.alphaMask;
  LogText(graphics_text::kColorInfo);
  LogFormat(graphics_text::kColorMasks, m.alphaMask, m.redMask, m.greenMask, m.blueMask);
  Mode().colorBits = m.bitsPerPixel;
  // ShowBuffer compares formatKind with 0 and 2 to decide whether the back buffer can be shown
  // without conversion.
  Device().formatKind = FormatKind(Device().format);
}

// The 256 colours of an 8-bit screen: 3-3-2 levels.
void MakePalette() {
  for (int i = 0; i < 256; ++i) {
    const int r = (i >> 5) * 255 / 7, g = ((i >> 2) & 7) * 255 / 7, b = (i & 3) * 255 / 3;
    Device().palette[i] = static_cast<uint32_t>(r << 16 | g << 8 | b);
    Device().format.Palette[i][0] = static_cast<uint8_t>(b);
    Device().format.Palette[i][1] = static_cast<uint8_t>(g);
    Device().format.Palette[i][2] = static_cast<uint8_t>(r);
    Device().format.Palette[i][3] = 0;
  }
}

// Mode changes are spaced so that each starts at least 2060 ms after the previous one was
// recorded. For example, last = 1000 and now = 1500 gives a sleep of 1560, so the change starts at
// 2560. Otherwise the sleep is 60 ms. The unsigned subtraction copes with the millisecond counter
// wrapping.
void RateLimit() {
  platform::System& sys = platform::SystemService();
  const uint32_t now = sys.Milliseconds();
  if (Device().modeChangedOnce && now - Device().lastModeChange < 2000) sys.SleepMs(Device().lastModeChange + 2060 - now);
  else sys.SleepMs(60);
  Device().lastModeChange = sys.Milliseconds();
  Device().modeChangedOnce = true;
}

}  // namespace

// -1 keeps the current value. An unforced request equal to the current mode returns 0 at once.
// Otherwise the result is EnterAgain's or EnterFirstTime's.
int ChangeScreenMode(int width, int height, int bits, int force, int refresh) {
  if (width == -1) width = Mode().width;
  if (height == -1) height = Mode().height;
  if (bits == -1) bits = Mode().colorBits;
  if (refresh == -1) refresh = Mode().refreshRate;
  if (!force && width == Mode().width && height == Mode().height && bits == Mode().colorBits &&
      refresh == Mode().refreshRate)
    return 0;
  LogText(graphics_text::kScreenModeStart);
  LogIndent();
  uint32_t transparent = 0;
  // The transparent colour is read before teardown and set again after the rebuild, but only once
  // the device has been initialised.
  if (Device().initialised) transparent = TransparentColorValue();
  const ScreenMode old = Mode();
  // The record takes the request even while the display is closed, so a request made before
  // start-up is what start-up enters.
  Mode().width = width, Mode().height = height, Mode().colorBits = bits, Mode().refreshRate = refresh;
  if (!Device().open) {
    LogUnindent();
    return 0;
  }
  RateLimit();
  // Graphs, the graph manager and the main buffers go before the display object is touched, and
  // they come back only after the colour format is known.
  DeleteAllGraphs(0);
  TermGraphManager();
  ReleaseMainSurfaces();
  const int result = Device().initialised ? EnterAgain(old) : EnterFirstTime(old);
  DetectColorFormat();
  // After the fallbacks: the window takes the size that was really entered.
  AdaptMainWindowToScreen();
  // colorBits has just been set to the real depth, so the palette is made only for an 8-bit
  // screen.
  if (Mode().colorBits == 8) MakePalette();
  CreateMainSurfaces();
  InitGraphManager();
  // The present method is timed for the log alone: no present reads it.
  if (!Device().softwareScreen && Mode().colorBits != 8 && LogEnabled()) ChoosePresentMethod();
  Device().scanLines = DisplayService().DesktopMode().height;
  DisplayService().SetBlankRate(Mode().refreshRate);
  RestartBlankPacing();
  LogFormat(graphics_text::kScanLines, Device().scanLines);
  MeasureFramePeriod();
  // For example, frameTimeMs = 16 gives (32 - 4) / 3 = 9 ms, and an unmeasured -1 stays -1.
  Device().vsyncLeadMs = Device().frameTimeMs < 0 ? -1 : (2 * Device().frameTimeMs - 4) / 3;
  if (Device().initialised) SetTransparentColorValue(transparent);
  LogText(graphics_text::kScreenModeDone);
  LogUnindent();
  // What the change itself caused (resizes, a close meanwhile) is handled now.
  DoProcessMessage();
  // The present count starts again from 0 after each mode change.
  Device().presentCount = 0;
  return result;
}

// Returns -1 if already open. The forced change runs while initialised is still false, so it takes
// the first-time path and skips the transparent-colour save. The back buffer is cleared to 0 and
// shown unless the program is ending.
int InitScreenDevice() {
  if (Device().open) return -1;
  LogText(graphics_text::kDirectDrawInit);
  LogIndent();
  OpenDisplayObject();
  Mode().width = Or(Mode().width, 640);
  Mode().height = Or(Mode().height, 480);
  Mode().colorBits = Or(Mode().colorBits, 16);
  Mode().requestedBits = Mode().colorBits;
  ChangeScreenMode(-1, -1, -1, 1, -1);
  if (!Runtime().ending && !Runtime().endFlag.load()) {
    MemImgClear(&Device().back, nullptr, 0);
    ShowBuffer(Device().back, false);
  }
  LogText(graphics_text::kNoOverlay);
  Device().initialised = true;
  LogText(graphics_text::kDirectDrawInitDone);
  LogUnindent();
  return 0;
}

void TermScreenDevice() {
  if (!Device().open) return;
  LogText(graphics_text::kDirectDrawEnd);
  LogIndent();
  TermGraphManager();
  DeleteAll2DImages();
  ReleaseMainSurfaces();
  // Whether a full-screen mode was held is read before the close, and the mode is restored after
  // it.
  const bool exclusive = Device().displayModeChanged;
  CloseDisplayObject();
  if (exclusive) DisplayService().RestoreMode();
  Device().displayModeChanged = false;
  LogText(graphics_text::kModeRestored);
  LogText(graphics_text::kDirectDrawEndDone);
  LogUnindent();
  Device().initialised = false;
}

namespace {

// Sizes must be positive and the depth one a screen can take (-1 keeps a
// value). Before start-up 24 bits is recorded too: start-up refuses it with
// its own message.
bool ValidScreenRequest(int width, int height, int bits) {
  // -1 keeps a value. 0 and any other negative size are refused.
  auto size = [](int v) { return v == -1 || v > 0; };
  if (!size(width) || !size(height)) return false;
  if (bits == -1 || bits == 8 || bits == 16 || bits == 32) return true;
  // 24 bits is accepted only while the display is closed.
  return bits == 24 && !Device().open;
}

}  // namespace

// The program's graphs go whatever the request; the fonts, with their drawing
// screens, only when the mode is really changed.
int SetScreenModeNow(int width, int height, int bits, int refresh) {
  DeleteProgramGraphs();
  if (!ValidScreenRequest(width, height, bits)) return -1;
  if (width == -1) width = Mode().width;
  if (height == -1) height = Mode().height;
  if (bits == -1) bits = Mode().colorBits;
  if (refresh == -1) refresh = Mode().refreshRate;
  // While the display is closed the request is only recorded, and start-up enters it later.
  if (!Device().open) {
    Mode().width = width, Mode().height = height, Mode().colorBits = bits, Mode().refreshRate = refresh;
    Mode().requestedBits = bits;
    return 0;
  }
  if (width == 0 || height == 0 || (bits != 8 && bits != 16 && bits != 32)) return -1;
  Mode().requestedBits = bits;
  const ScreenMode old = Mode();
  ChangeScreenMode(width, height, bits, 0, refresh);
  const ScreenMode now = Mode();
  auto same = [&now](int w, int h, int b, int r) {
    return now.width == w && now.height == h && now.colorBits == b && now.refreshRate == r;
  };
  // The result compares what was entered: 0 for the request, -2 for 640 x 480 x 16, and otherwise
  // -1. In a window the depth follows the desktop, so a request for another depth does not give 0.
  if (same(width, height, bits, refresh)) return 0;
  if (same(old.width, old.height, old.colorBits, old.refreshRate)) return -1;
  if (same(640, 480, 16, 0)) return -2;
  return -1;
}

int RebuildScreenDeviceNow() {
  if (!Device().open) return -1;
  ReleaseMainSurfaces();
  ReleaseGraphSurfaces();
  CloseDisplayObject();
  OpenDisplayObject();
  // OpenDisplayObject leaves displayModeChanged alone, so this still holds whether full screen was
  // in force before the rebuild.
  const bool wasFullScreen = Device().displayModeChanged;
  Device().displayModeChanged = false;
  const platform::DisplayMode desktop = DisplayService().DesktopMode();
  // A failed mode ends the program only if full screen was held before. In a window the rebuild
  // goes on.
  if (EnterScreenMode(desktop.width, desktop.height, Or(Mode().width, 640), Or(Mode().height, 480),
                      Or(Mode().colorBits, 16)) != 0 &&
      wasFullScreen)
    FatalExit(graphics_text::kModeChangeImpossible);
  DetectColorFormat();
  DisplayService().SetBlankRate(Mode().refreshRate);
  RestartBlankPacing();
  if (Mode().colorBits == 8) MakePalette();
  RecreateGraphSurfaces();
  CreateMainSurfaces();
  SelectDrawTargetAgain();
  MemImgClear(&Device().back, nullptr, 0);
  ShowBuffer(Device().back, false);
  ReloadAllGraphs();
  return 0;
}

// A software screen whose requested depth is neither 8 nor unset gets the colour for its MEMIMG
// format at that depth, 32 or 16. An 8-bit display gets the nearest palette index. With no format
// detected (depth 0), the 5-6-5 masks are used.
uint32_t MakeScreenColor(int r, int g, int b) {
  if (Device().softwareScreen && Mode().requestedBits != 0 && Mode().requestedBits != 8)
    return ColorForFormat(*MemImgFormat(Mode().requestedBits == 32 ? MEMIMG_32BIT : MEMIMG_16BIT, 0, 0), r, g, b, 0);
  if (Device().format.ColorBitDepth == 8) return static_cast<uint32_t>(NearestPaletteIndex(Device().format, r, g, b));
  if (Device().format.ColorBitDepth == 0) {
    static const ColorFormat fallback = BuildColorFormat(16, 0xF800, 0x07E0, 0x001F, 0);
    return ColorForFormat(fallback, r, g, b, 0);
  }
  return ColorForFormat(Device().format, r, g, b, 0);
}

}  // namespace gamelib
