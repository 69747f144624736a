// The workers behind the public operations. Each public entry point takes the
// call lock and calls its worker here; the worker lives in the area that owns
// the operation.
#pragma once

#include "gamelib/gamelib.h"

namespace gamelib {

int DoLibInit();
int DoLibEnd();

int DoProcessMessage();
int DoChangeWindowMode(int windowed);
int DoSetMainWindowTitle(const char* title);
int DoSetWindowIconId(int resourceId);
int DoSetWindowScale(double rate);
unsigned int DoGetTickCountMs(int ignored);

int DoSetAppLogEnabled(int enabled);

int DoSetArchiveEnabled(int enabled);
int DoSetArchiveExtension(const char* extension);

int DoIsKeyPressed(int keyCode);
int DoGetPadState(int inputType);

int DoSetVSyncWait(int flag);
int DoGetScreenSize(int* width, int* height);
const PixelFormatRecord* DoGetScreenPixelFormat();
int DoPresentScreen();
int DoSetScreenMode(int width, int height, int colorBits, int refreshRate);

unsigned int DoMakeColor(int r, int g, int b);

GraphHandle DoLoadImageFile(const char* path);
int DoClearDrawTarget();
int DoDrawImage(int x, int y, GraphHandle graph, int transparent);
int DoDrawImageRotated(int x, int y, int centerX, int centerY, double scale, double angle,
                       GraphHandle graph, int transparent, int turn);
int DoDrawImageRect(int x, int y, int srcX, int srcY, int width, int height, GraphHandle graph,
                    int transparent, int turn);
int DoDrawImageRectScaled(int x1, int y1, int x2, int y2, int srcX, int srcY, int width,
                          int height, GraphHandle graph, int transparent);
int DoDrawRectangle(int x1, int y1, int x2, int y2, unsigned int color, int fill);
int DoSetBlendMode(int mode, int parameter);
int DoSetBrightness(int r, int g, int b);
int DoSetDrawTarget(int target);
int DoSetTransparentColor(int r, int g, int b);
GraphHandle DoDeriveImage(int srcX, int srcY, int width, int height, GraphHandle source);

FontHandle DoCreateFontToHandle(const char* faceName, int size, int thickness, int fontType,
                                int charSet, int edgeSize, int italic, int slot, int checkNumber);
int DoDrawTextWithFont(int x, int y, const char* text, unsigned int color, FontHandle font,
                       unsigned int edgeColor, int vertical);

SoundHandle DoLoadSound(const char* path, int bufferCount);
int DoPlaySoundHandle(SoundHandle sound, int playType, int fromTop);
int DoStopSoundHandle(SoundHandle sound);
int DoIsSoundPlaying(SoundHandle sound);
int DoSetSoundVolume(int volume, SoundHandle sound);

}  // namespace gamelib
