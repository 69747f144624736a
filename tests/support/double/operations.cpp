// The public operations of the library, recorded into the double.
#include <gtest/gtest.h>

#include "gamelib/gamelib.h"
#include "gamelib_double.h"

namespace {

CallArg Str(const char* text) {
  if (text == nullptr) return std::monostate{};
  return std::string(text);
}

CallArg I(int64_t value) { return value; }
CallArg D(double value) { return value; }

int Plain(const char* name, std::vector<CallArg> args) {
  Double().Record(name, std::move(args));
  return Double().defaultResult;
}

int LoadFrom(const char* name, const char* path, int kind, std::vector<CallArg> more = {}) {
  GameDouble& lib = Double();
  std::vector<CallArg> args{Str(path)};
  args.insert(args.end(), more.begin(), more.end());
  lib.Record(name, std::move(args));
  std::string key = path ? path : "";
  if (lib.failingPaths.count(key)) return -1;
  auto forced = lib.forcedHandles.find(key);
  int handle = forced != lib.forcedHandles.end() ? forced->second : lib.NewHandle(kind);
  lib.handleOfPath[key] = handle;
  return handle;
}

constexpr int GraphKind = 1, SoundKind = 2, FontKind = 4;

}  // namespace

int LibInit() {
  GameDouble& lib = Double();
  lib.Record("LibInit", {});
  if (lib.libInitResult == 0) lib.initialised = true;
  return lib.libInitResult;
}

int LibEnd() {
  GameDouble& lib = Double();
  lib.Record("LibEnd", {});
  lib.initialised = false;
  ++lib.libEndCalls;
  lib.playing.clear();
  return 0;
}

int ProcessMessage() {
  GameDouble& lib = Double();
  lib.Record("ProcessMessage", {});
  if (!lib.processMessageScript.empty()) {
    int result = lib.processMessageScript.front();
    lib.processMessageScript.erase(lib.processMessageScript.begin());
    return result;
  }
  if (lib.libEndCalls > 0) return -1;
  if (lib.closeWindowFromFrame >= 0 && lib.frame >= lib.closeWindowFromFrame) return -1;
  return 0;
}

int ChangeWindowMode(int windowed) { return Plain("ChangeWindowMode", {I(windowed)}); }
int SetMainWindowTitle(const char* title) { return Plain("SetMainWindowTitle", {Str(title)}); }
int SetWindowIconId(int id) { return Plain("SetWindowIconId", {I(id)}); }
int SetWindowScale(double rate) { return Plain("SetWindowScale", {D(rate)}); }

unsigned int GetTickCountMs(int ignored) {
  GameDouble& lib = Double();
  lib.Record("GetTickCountMs", {I(ignored)});
  lib.clock += lib.tickStep;
  return lib.clock;
}

int SetAppLogEnabled(int enabled) { return Plain("SetAppLogEnabled", {I(enabled)}); }
int SetArchiveEnabled(int enabled) { return Plain("SetArchiveEnabled", {I(enabled)}); }
int SetArchiveExtension(const char* ext) { return Plain("SetArchiveExtension", {Str(ext)}); }

int IsKeyPressed(int code) {
  GameDouble& lib = Double();
  lib.Record("IsKeyPressed", {I(code)});
  return lib.KeyDown(code) ? 1 : 0;
}

int GetPadState(int inputType) {
  GameDouble& lib = Double();
  lib.NextFrame();
  lib.Record("GetPadState", {I(inputType)});
  return lib.PadMask();
}

int SetVSyncWait(int flag) { return Plain("SetVSyncWait", {I(flag)}); }

int GetScreenSize(int* width, int* height) {
  Double().Record("GetScreenSize", {});
  if (width) *width = 320;
  if (height) *height = 240;
  return 0;
}

const PixelFormatRecord* GetScreenPixelFormat() {
  static PixelFormatRecord record{32, 0x40, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
  Double().Record("GetScreenPixelFormat", {});
  return &record;
}

int PresentScreen() {
  GameDouble& lib = Double();
  lib.Record("PresentScreen", {});
  return lib.initialised ? lib.defaultResult : -1;
}

int SetScreenMode(int width, int height, int bits, int rate) {
  return Plain("SetScreenMode", {I(width), I(height), I(bits), I(rate)});
}

unsigned int MakeColor(int r, int g, int b) {
  Double().Record("MakeColor", {I(r), I(g), I(b)});
  return Rgb(r, g, b);
}

int MakeColorFormat(ColorFormat* out, int bits, unsigned int red, unsigned int green,
                    unsigned int blue, unsigned int alpha) {
  return Plain("MakeColorFormat", {I(bits), I(red), I(green), I(blue), I(alpha)});
}

int MakePixelFormatRecord(PixelFormatRecord* out, int bits, unsigned int red, unsigned int green,
                          unsigned int blue, unsigned int alpha) {
  if (out) *out = PixelFormatRecord{32, 0x40, 0, static_cast<uint32_t>(bits), red, green, blue, alpha};
  return Plain("MakePixelFormatRecord", {I(bits), I(red), I(green), I(blue), I(alpha)});
}

int ClipRect(LibRect* r, const LibRect* bounds) { return Plain("ClipRect", {}); }

GraphHandle LoadImageFile(const char* path) { return LoadFrom("LoadImageFile", path, GraphKind); }

int ClearDrawTarget() { return Plain("ClearDrawTarget", {}); }

int DrawImage(int x, int y, GraphHandle graph, int transparent) {
  return Plain("DrawImage", {I(x), I(y), I(graph), I(transparent)});
}

int DrawImageRotated(int x, int y, int cx, int cy, double scale, double angle, GraphHandle graph,
                     int transparent, int turn) {
  return Plain("DrawImageRotated",
               {I(x), I(y), I(cx), I(cy), D(scale), D(angle), I(graph), I(transparent), I(turn)});
}

int DrawImageRect(int x, int y, int srcX, int srcY, int width, int height, GraphHandle graph,
                  int transparent, int turn) {
  return Plain("DrawImageRect", {I(x), I(y), I(srcX), I(srcY), I(width), I(height), I(graph),
                                 I(transparent), I(turn)});
}

int DrawImageRectScaled(int x1, int y1, int x2, int y2, int srcX, int srcY, int width, int height,
                        GraphHandle graph, int transparent) {
  return Plain("DrawImageRectScaled", {I(x1), I(y1), I(x2), I(y2), I(srcX), I(srcY), I(width),
                                       I(height), I(graph), I(transparent)});
}

int DrawRectangle(int x1, int y1, int x2, int y2, unsigned int color, int fill) {
  return Plain("DrawRectangle", {I(x1), I(y1), I(x2), I(y2), I(color), I(fill)});
}

int SetBlendMode(int mode, int parameter) { return Plain("SetBlendMode", {I(mode), I(parameter)}); }
int SetBrightness(int r, int g, int b) { return Plain("SetBrightness", {I(r), I(g), I(b)}); }
int SetDrawTarget(int target) { return Plain("SetDrawTarget", {I(target)}); }
int SetTransparentColor(int r, int g, int b) { return Plain("SetTransparentColor", {I(r), I(g), I(b)}); }

GraphHandle DeriveImage(int srcX, int srcY, int width, int height, GraphHandle source) {
  GameDouble& lib = Double();
  lib.Record("DeriveImage", {I(srcX), I(srcY), I(width), I(height), I(source)});
  return source < 0 ? -1 : lib.NewHandle(GraphKind);
}

FontHandle CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                              int edgeSize, int italic, int slot, int checkNumber) {
  GameDouble& lib = Double();
  lib.Record("CreateFontToHandle", {Str(face), I(size), I(thickness), I(fontType), I(charSet),
                                    I(edgeSize), I(italic), I(slot), I(checkNumber)});
  return lib.NewHandle(FontKind);
}

int DrawTextWithFont(int x, int y, const char* text, unsigned int color, FontHandle font,
                     unsigned int edgeColor, int vertical) {
  return Plain("DrawTextWithFont",
               {I(x), I(y), Str(text), I(color), I(font), I(edgeColor), I(vertical)});
}

SoundHandle LoadSound(const char* path, int bufferCount) {
  return LoadFrom("LoadSound", path, SoundKind, {I(bufferCount)});
}

int PlaySoundHandle(SoundHandle sound, int playType, int fromTop) {
  GameDouble& lib = Double();
  lib.Record("PlaySoundHandle", {I(sound), I(playType), I(fromTop)});
  if (sound < 0) return -1;
  lib.playing.insert(sound);
  return 0;
}

int StopSoundHandle(SoundHandle sound) {
  GameDouble& lib = Double();
  lib.Record("StopSoundHandle", {I(sound)});
  lib.playing.erase(sound);
  return sound < 0 ? -1 : 0;
}

int IsSoundPlaying(SoundHandle sound) {
  GameDouble& lib = Double();
  lib.Record("IsSoundPlaying", {I(sound)});
  if (sound < 0) return -1;
  return lib.playing.count(sound) ? 1 : 0;
}

int SetSoundVolume(int volume, SoundHandle sound) {
  return Plain("SetSoundVolume", {I(volume), I(sound)});
}
