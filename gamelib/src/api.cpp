// Public entry points: take the call lock, run the worker, return its result.
#include "core/lock.h"
#include "workers.h"

int LibInit() {
  gamelib::LockScope lock;
  return gamelib::DoLibInit();
}

int LibEnd() {
  int result;
  {
    gamelib::LockScope lock;
    result = gamelib::DoLibEnd();
  }
  gamelib::TearDownLibraryLock();
  return result;
}

int ProcessMessage() {
  gamelib::LockScope lock;
  return gamelib::DoProcessMessage();
}

int ChangeWindowMode(int windowed) {
  gamelib::LockScope lock;
  return gamelib::DoChangeWindowMode(windowed);
}

int SetMainWindowTitle(const char* title) {
  gamelib::LockScope lock;
  return gamelib::DoSetMainWindowTitle(title);
}

int SetWindowIconId(int resourceId) {
  gamelib::LockScope lock;
  return gamelib::DoSetWindowIconId(resourceId);
}

int SetWindowScale(double rate) {
  gamelib::LockScope lock;
  return gamelib::DoSetWindowScale(rate);
}

unsigned int GetTickCountMs(int ignored) {
  gamelib::LockScope lock;
  return gamelib::DoGetTickCountMs(ignored);
}

int SetAppLogEnabled(int enabled) {
  gamelib::LockScope lock;
  return gamelib::DoSetAppLogEnabled(enabled);
}

int SetArchiveEnabled(int enabled) {
  gamelib::LockScope lock;
  return gamelib::DoSetArchiveEnabled(enabled);
}

int SetArchiveExtension(const char* extension) {
  gamelib::LockScope lock;
  return gamelib::DoSetArchiveExtension(extension);
}

int IsKeyPressed(int keyCode) {
  gamelib::LockScope lock;
  return gamelib::DoIsKeyPressed(keyCode);
}

int GetPadState(int inputType) {
  gamelib::LockScope lock;
  return gamelib::DoGetPadState(inputType);
}

int SetVSyncWait(int flag) {
  gamelib::LockScope lock;
  return gamelib::DoSetVSyncWait(flag);
}

int GetScreenSize(int* width, int* height) {
  gamelib::LockScope lock;
  return gamelib::DoGetScreenSize(width, height);
}

const PixelFormatRecord* GetScreenPixelFormat() {
  gamelib::LockScope lock;
  return gamelib::DoGetScreenPixelFormat();
}

int PresentScreen() {
  gamelib::LockScope lock;
  return gamelib::DoPresentScreen();
}

int SetScreenMode(int width, int height, int colorBits, int refreshRate) {
  gamelib::LockScope lock;
  return gamelib::DoSetScreenMode(width, height, colorBits, refreshRate);
}

unsigned int MakeColor(int r, int g, int b) {
  gamelib::LockScope lock;
  return gamelib::DoMakeColor(r, g, b);
}

GraphHandle LoadImageFile(const char* path) {
  gamelib::LockScope lock;
  return gamelib::DoLoadImageFile(path);
}

int ClearDrawTarget() {
  gamelib::LockScope lock;
  return gamelib::DoClearDrawTarget();
}

int DrawImage(int x, int y, GraphHandle graph, int transparent) {
  gamelib::LockScope lock;
  return gamelib::DoDrawImage(x, y, graph, transparent);
}

int DrawImageRotated(int x, int y, int centerX, int centerY, double scale, double angle, GraphHandle graph, int transparent, int turn) {
  gamelib::LockScope lock;
  return gamelib::DoDrawImageRotated(x, y, centerX, centerY, scale, angle, graph, transparent, turn);
}

int DrawImageRect(int x, int y, int srcX, int srcY, int width, int height, GraphHandle graph, int transparent, int turn) {
  gamelib::LockScope lock;
  return gamelib::DoDrawImageRect(x, y, srcX, srcY, width, height, graph, transparent, turn);
}

int DrawImageRectScaled(int x1, int y1, int x2, int y2, int srcX, int srcY, int width, int height, GraphHandle graph, int transparent) {
  gamelib::LockScope lock;
  return gamelib::DoDrawImageRectScaled(x1, y1, x2, y2, srcX, srcY, width, height, graph, transparent);
}

int DrawRectangle(int x1, int y1, int x2, int y2, unsigned int color, int fill) {
  gamelib::LockScope lock;
  return gamelib::DoDrawRectangle(x1, y1, x2, y2, color, fill);
}

int SetBlendMode(int mode, int parameter) {
  gamelib::LockScope lock;
  return gamelib::DoSetBlendMode(mode, parameter);
}

int SetBrightness(int r, int g, int b) {
  gamelib::LockScope lock;
  return gamelib::DoSetBrightness(r, g, b);
}

int SetDrawTarget(int target) {
  gamelib::LockScope lock;
  return gamelib::DoSetDrawTarget(target);
}

int SetTransparentColor(int r, int g, int b) {
  gamelib::LockScope lock;
  return gamelib::DoSetTransparentColor(r, g, b);
}

GraphHandle DeriveImage(int srcX, int srcY, int width, int height, GraphHandle source) {
  gamelib::LockScope lock;
  return gamelib::DoDeriveImage(srcX, srcY, width, height, source);
}

FontHandle CreateFontToHandle(const char* faceName, int size, int thickness, int fontType, int charSet, int edgeSize, int italic, int slot, int checkNumber) {
  gamelib::LockScope lock;
  return gamelib::DoCreateFontToHandle(faceName, size, thickness, fontType, charSet, edgeSize, italic, slot, checkNumber);
}

int DrawTextWithFont(int x, int y, const char* text, unsigned int color, FontHandle font, unsigned int edgeColor, int vertical) {
  gamelib::LockScope lock;
  return gamelib::DoDrawTextWithFont(x, y, text, color, font, edgeColor, vertical);
}

SoundHandle LoadSound(const char* path, int bufferCount) {
  gamelib::LockScope lock;
  return gamelib::DoLoadSound(path, bufferCount);
}

int PlaySoundHandle(SoundHandle sound, int playType, int fromTop) {
  gamelib::LockScope lock;
  return gamelib::DoPlaySoundHandle(sound, playType, fromTop);
}

int StopSoundHandle(SoundHandle sound) {
  gamelib::LockScope lock;
  return gamelib::DoStopSoundHandle(sound);
}

int IsSoundPlaying(SoundHandle sound) {
  gamelib::LockScope lock;
  return gamelib::DoIsSoundPlaying(sound);
}

int SetSoundVolume(int volume, SoundHandle sound) {
  gamelib::LockScope lock;
  return gamelib::DoSetSoundVolume(volume, sound);
}
