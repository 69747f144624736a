// Bringing the display up, changing the screen mode, taking it down.
#include "graphics/screen_device.h"

#include <cstring>

#include "core/log.h"
#include "core/runtime.h"
#include "core/subsystems.h"
#include "graphics/color.h"
#include "graphics/display_link.h"
#include "platform/display.h"
#include "platform/services.h"
#include "platform/system.h"
#include "workers.h"

namespace gamelib {
namespace {

ScreenMode g_mode;
ScreenDevice g_device;

platform::Display& Dsp() { return *platform::Services().display; }

int Or(int value, int fallback) { return value == 0 ? fallback : value; }

// The display object: created, initialised and described in the log. Its
// absence ends the program.
void OpenDisplayObject() {
  LogText("DirectDraw オブジェクトの取得を行います....  ");
  if (!platform::Services().display || !Dsp().Open()) {
    LogText("オブジェクトの取得に失敗しました\n");
    FatalExit("DirectDrawオブジェクトの作成に失敗しました");
  }
  LogText("成功\n");
  LogText("引き続き初期化処理... ");
  LogText("初期化に成功しました\n");
  const platform::DisplayDriverInfo info = Dsp().DriverInfo();
  LogText("ビデオカードの情報\n");
  LogFormat("ビデオカードドライバ:%s バージョン:%u.%u.%u.%u ", info.driver.c_str(), info.version[0], info.version[1],
            info.version[2], info.version[3]);
  LogFormat("ドライバ記述:%s \n", info.description.c_str());
  LogFormat("ビデオメモリ総量:%.2fMB ビデオメモリ空き容量:%.2fMB", static_cast<double>(info.totalMemory) / 1048576.0,
            static_cast<double>(info.freeMemory) / 1048576.0);
  g_device.totalVideoMemory = info.totalMemory;
  g_device.open = true;
}

void CloseDisplayObject() {
  LogText("ＤｉｒｅｃｔＤｒａｗオブジェクトを解放します\n");
  Dsp().Close();
  g_device.open = false;
  LogText("ＤｉｒｅｃｔＤｒａｗオブジェクトを解放しました\n");
}

bool FullScreen() { return Runtime().windowMode == 0; }

// Sets a full-screen mode, retrying with the default rate; false when both fail.
bool SetModeOrDefaultRate() {
  if (Dsp().SetFullScreenMode(g_mode.width, g_mode.height, g_mode.colorBits, g_mode.refreshRate)) return true;
  g_mode.refreshRate = 0;
  return Dsp().SetFullScreenMode(g_mode.width, g_mode.height, g_mode.colorBits, 0);
}

int EnterScreenMode(int desktopWidth, int desktopHeight, int width, int height, int bits) {
  LogFormat("画面モードの変更処理を開始します %u x %u  %u bit ", width, height, bits);
  g_mode.width = width;
  g_mode.height = height;
  g_mode.colorBits = bits;
  if (!FullScreen()) {
    LogText("ウインドウモードにします\n");
    if (desktopWidth < width || desktopHeight < height)
      FatalExit("デスクトップ画面のサイズが足りません、ソフトを終了します");
    if (g_device.displayModeChanged) {
      LogText("フルスクリーンモードから抜けます\n");
      Dsp().RestoreMode();
      g_device.displayModeChanged = false;
    }
    const int depth = Dsp().DesktopMode().bitsPerPixel;
    if (depth == 24) return -1;
    g_mode.colorBits = depth;
  } else {
    if (bits == 24) return -1;
    LogText("画面解像度を変更します... ");
    if (!SetModeOrDefaultRate()) {
      LogText("画面モードの変更に失敗しました\n");
      return -1;
    }
    g_device.displayModeChanged = true;
    LogText("成功しました\n");
  }
  LogText("画面モードの変更は正常に終了しました \n");
  return 0;
}

// The first-time path: enter the mode, else the old one, else 640 x 480 x 16.
int EnterFirstTime(const ScreenMode& old) {
  const platform::DisplayMode desktop = Dsp().DesktopMode();
  const int w = Or(g_mode.width, 640), h = Or(g_mode.height, 480), bits = Or(g_mode.colorBits, 16);
  if (EnterScreenMode(desktop.width, desktop.height, w, h, bits) == 0) return 0;
  const bool oldIsRequested = old.width == w && old.height == h && old.colorBits == bits && old.refreshRate == 0;
  if (!oldIsRequested) {
    g_mode.refreshRate = 0;
    if (EnterScreenMode(desktop.width, desktop.height, Or(old.width, 640), Or(old.height, 480), Or(old.colorBits, 16)) == 0)
      return -1;
  }
  g_mode.refreshRate = 0;
  if (EnterScreenMode(desktop.width, desktop.height, 640, 480, 16) == 0) return -2;
  FatalExit("予期せぬ画面モード変更不能現象が起きました\n");
}

// The rebuild path: a new display object, then the mode with its fallbacks.
int EnterAgain(const ScreenMode& old) {
  DeleteAll2DImages();
  CloseDisplayObject();
  OpenDisplayObject();
  g_device.displayModeChanged = false;
  if (!FullScreen()) {
    Dsp().RestoreMode();
    g_mode.colorBits = Dsp().DesktopMode().bitsPerPixel;
    return 0;
  }
  LogText("画面解像度を変更します... ");
  int result = 0;
  if (!SetModeOrDefaultRate()) {
    g_mode.width = old.width, g_mode.height = old.height, g_mode.colorBits = old.colorBits, g_mode.refreshRate = 0;
    if (!Dsp().SetFullScreenMode(Or(old.width, 640), Or(old.height, 480), Or(old.colorBits, 16), 0)) {
      g_mode.width = 640, g_mode.height = 480, g_mode.colorBits = 16, g_mode.refreshRate = 0;
      result = -2;
      if (!Dsp().SetFullScreenMode(640, 480, 16, 0)) FatalExit("予期せぬ画面モード変更不能現象が起きました2\n");
    }
  }
  g_device.displayModeChanged = true;
  LogText("成功しました\n");
  return result;
}

void DetectColorFormat() {
  const platform::DisplayMode m = Dsp().CurrentMode();
  g_device.format = BuildColorFormat(m.bitsPerPixel, m.redMask, m.greenMask, m.blueMask, m.alphaMask);
  PixelFormatRecord& p = g_device.pixelFormat;
  std::memset(&p, 0, sizeof p);
  p.Size = 32;
  p.Flags = m.bitsPerPixel == 8 ? 0x60 : 0x40;
  p.RGBBitCount = static_cast<uint32_t>(m.bitsPerPixel);
  p.RedMask = m.redMask, p.GreenMask = m.greenMask, p.BlueMask = m.blueMask, p.AlphaMask = m.alphaMask;
  LogText("カラー情報\n");
  LogFormat("A:%08x  B:%08x  G:%08x  B:%08x", m.alphaMask, m.redMask, m.greenMask, m.blueMask);
  g_mode.colorBits = m.bitsPerPixel;
  g_device.formatKind = FormatKind(g_device.format);
}

// The 256 colours of an 8-bit screen: 3-3-2 levels.
void MakePalette() {
  for (int i = 0; i < 256; ++i) {
    const int r = (i >> 5) * 255 / 7, g = ((i >> 2) & 7) * 255 / 7, b = (i & 3) * 255 / 3;
    g_device.palette[i] = static_cast<uint32_t>(r << 16 | g << 8 | b);
    g_device.format.Palette[i][0] = static_cast<uint8_t>(b);
    g_device.format.Palette[i][1] = static_cast<uint8_t>(g);
    g_device.format.Palette[i][2] = static_cast<uint8_t>(r);
    g_device.format.Palette[i][3] = 0;
  }
}

void RateLimit() {
  platform::System& sys = platform::Sys();
  const uint32_t now = sys.Milliseconds();
  if (g_device.modeChangedOnce && now - g_device.lastModeChange < 2000) sys.SleepMs(g_device.lastModeChange + 2060 - now);
  else sys.SleepMs(60);
  g_device.lastModeChange = sys.Milliseconds();
  g_device.modeChangedOnce = true;
}

}  // namespace

ScreenMode& CurrentScreenMode() { return g_mode; }
ScreenDevice& Device() { return g_device; }

int ChangeScreenMode(int width, int height, int bits, int force, int refresh) {
  if (width == -1) width = g_mode.width;
  if (height == -1) height = g_mode.height;
  if (bits == -1) bits = g_mode.colorBits;
  if (refresh == -1) refresh = g_mode.refreshRate;
  if (!force && width == g_mode.width && height == g_mode.height && bits == g_mode.colorBits &&
      refresh == g_mode.refreshRate)
    return 0;
  LogText("画面モード変更処理を開始します\n");
  LogIndent();
  uint32_t transparent = 0;
  if (g_device.initialised) transparent = TransparentColorValue();
  const ScreenMode old = g_mode;
  g_mode.width = width, g_mode.height = height, g_mode.colorBits = bits, g_mode.refreshRate = refresh;
  if (!g_device.open) {
    LogUnindent();
    return 0;
  }
  RateLimit();
  DeleteAllGraphs(0);
  TermGraphManager();
  ReleaseMainSurfaces();
  const int result = g_device.initialised ? EnterAgain(old) : EnterFirstTime(old);
  DetectColorFormat();
  // After the fallbacks: the window takes the size that was really entered.
  AdaptMainWindowToScreen();
  if (g_mode.colorBits == 8) MakePalette();
  CreateMainSurfaces();
  InitGraphManager();
  if (!g_device.softwareScreen && g_mode.colorBits != 8) ChoosePresentMethod();
  g_device.scanLines = Dsp().DesktopMode().height;
  Dsp().SetBlankRate(g_mode.refreshRate);
  RestartBlankPacing();
  LogFormat("スキャンラインの数:%d\n", g_device.scanLines);
  MeasureFramePeriod();
  g_device.vsyncLeadMs = g_device.frameTimeMs < 0 ? -1 : (2 * g_device.frameTimeMs - 4) / 3;
  if (g_device.initialised) SetTransparentColorValue(transparent);
  LogText("画面モード変更処理は正常に終了しました\n");
  LogUnindent();
  // What the change itself caused (resizes, a close meanwhile) is handled now.
  DoProcessMessage();
  g_device.presentCount = 0;
  return result;
}

int InitScreenDevice() {
  if (g_device.open) return -1;
  LogText("DirectDraw 関連の初期化を行います\n");
  LogIndent();
  OpenDisplayObject();
  g_mode.width = Or(g_mode.width, 640);
  g_mode.height = Or(g_mode.height, 480);
  g_mode.colorBits = Or(g_mode.colorBits, 16);
  g_mode.requestedBits = g_mode.colorBits;
  ChangeScreenMode(-1, -1, -1, 1, -1);
  if (!Runtime().ending && !Runtime().endFlag.load()) {
    MemImgClear(&g_device.back, nullptr, 0);
    ShowBuffer(g_device.back, false);
  }
  LogText("オーバーレイサーフェスは使用しません\n");
  g_device.initialised = true;
  LogText("DirectDraw 関連の初期化は正常に終了しました\n");
  LogUnindent();
  return 0;
}

void TermScreenDevice() {
  if (!g_device.open) return;
  LogText("DirectDraw 関連の終了処理をおこないます\n");
  LogIndent();
  TermGraphManager();
  DeleteAll2DImages();
  ReleaseMainSurfaces();
  const bool exclusive = g_device.displayModeChanged;
  CloseDisplayObject();
  if (exclusive) Dsp().RestoreMode();
  g_device.displayModeChanged = false;
  LogText("画面モードを元に戻す処理は正常に終了しました\n");
  LogText("DirectDraw 関連の終了処理は正常に終了しました\n");
  LogUnindent();
  g_device.initialised = false;
}

namespace {

// Sizes must be positive and the depth one a screen can take (-1 keeps a
// value). Before start-up 24 bits is recorded too: start-up refuses it with
// its own message.
bool ValidScreenRequest(int width, int height, int bits) {
  auto size = [](int v) { return v == -1 || v > 0; };
  if (!size(width) || !size(height)) return false;
  if (bits == -1 || bits == 8 || bits == 16 || bits == 32) return true;
  return bits == 24 && !g_device.open;
}

}  // namespace

int SetScreenModeNow(int width, int height, int bits, int refresh) {
  DeleteAllGraphs(0);
  if (!ValidScreenRequest(width, height, bits)) return -1;
  if (width == -1) width = g_mode.width;
  if (height == -1) height = g_mode.height;
  if (bits == -1) bits = g_mode.colorBits;
  if (refresh == -1) refresh = g_mode.refreshRate;
  if (!g_device.open) {
    g_mode.width = width, g_mode.height = height, g_mode.colorBits = bits, g_mode.refreshRate = refresh;
    g_mode.requestedBits = bits;
    return 0;
  }
  if (width == 0 || height == 0 || (bits != 8 && bits != 16 && bits != 32)) return -1;
  g_mode.requestedBits = bits;
  const ScreenMode old = g_mode;
  ChangeScreenMode(width, height, bits, 0, refresh);
  const ScreenMode now = g_mode;
  auto same = [&now](int w, int h, int b, int r) {
    return now.width == w && now.height == h && now.colorBits == b && now.refreshRate == r;
  };
  if (same(width, height, bits, refresh)) return 0;
  if (same(old.width, old.height, old.colorBits, old.refreshRate)) return -1;
  if (same(640, 480, 16, 0)) return -2;
  return -1;
}

int RebuildScreenDeviceNow() {
  if (!g_device.open) return -1;
  ReleaseMainSurfaces();
  ReleaseGraphSurfaces();
  CloseDisplayObject();
  OpenDisplayObject();
  const bool wasFullScreen = g_device.displayModeChanged;
  g_device.displayModeChanged = false;
  const platform::DisplayMode desktop = Dsp().DesktopMode();
  if (EnterScreenMode(desktop.width, desktop.height, Or(g_mode.width, 640), Or(g_mode.height, 480),
                      Or(g_mode.colorBits, 16)) != 0 &&
      wasFullScreen)
    FatalExit("予期せぬ画面モード変更不能現象が起きました\n");
  DetectColorFormat();
  Dsp().SetBlankRate(g_mode.refreshRate);
  RestartBlankPacing();
  if (g_mode.colorBits == 8) MakePalette();
  RecreateGraphSurfaces();
  CreateMainSurfaces();
  SelectDrawTargetAgain();
  MemImgClear(&g_device.back, nullptr, 0);
  ShowBuffer(g_device.back, false);
  ReloadAllGraphs();
  return 0;
}

uint32_t MakeScreenColor(int r, int g, int b) {
  if (g_device.softwareScreen && g_mode.requestedBits != 0 && g_mode.requestedBits != 8)
    return ColorForFormat(*MemImgFormat(g_mode.requestedBits == 32 ? MEMIMG_32BIT : MEMIMG_16BIT, 0, 0), r, g, b, 0);
  if (g_device.format.ColorBitDepth == 8) return static_cast<uint32_t>(NearestPaletteIndex(g_device.format, r, g, b));
  if (g_device.format.ColorBitDepth == 0) {
    static const ColorFormat fallback = BuildColorFormat(16, 0xF800, 0x07E0, 0x001F, 0);
    return ColorForFormat(fallback, r, g, b, 0);
  }
  return ColorForFormat(g_device.format, r, g, b, 0);
}

}  // namespace gamelib
