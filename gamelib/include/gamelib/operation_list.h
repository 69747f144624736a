// The public operations, each written once. A file that includes this list
// defines the macros first and gets one line of its own per operation: the
// declarations of gamelib.h, the workers' declarations, the locked entry points
// and the test double are all made from it. Adding an operation is one line here
// and its worker in the area that owns it.
//
//   GAMELIB_LOCKED(Ret, Name, (parameters), (arguments))
//     takes the call lock for its whole duration and runs the worker DoName;
//   GAMELIB_CLOSING(Ret, Name, (parameters), (arguments))
//     likewise, then closes the lock itself (the library's last call);
//   GAMELIB_PURE(Ret, Name, (parameters), (arguments))
//     touches no library state, takes no lock and has no worker.
//
// Every operation returns 0 on success and -1 on failure, or a handle (or -1)
// for creating operations, unless its comment in gamelib.h says otherwise.
// No include guard: each inclusion expands the list again.

// Start-up and shutdown.
GAMELIB_LOCKED(int, LibInit, (), ())
GAMELIB_CLOSING(int, LibEnd, (), ())

// Window and messages.
GAMELIB_LOCKED(int, ProcessMessage, (), ())
GAMELIB_LOCKED(int, ChangeWindowMode, (int windowed), (windowed))
GAMELIB_LOCKED(int, SetMainWindowTitle, (const char* title), (title))
GAMELIB_LOCKED(int, SetWindowIconId, (int resourceId), (resourceId))
GAMELIB_LOCKED(int, SetWindowScale, (double rate), (rate))
GAMELIB_LOCKED(unsigned int, GetTickCountMs, (int ignored), (ignored))

// Log.
GAMELIB_LOCKED(int, SetAppLogEnabled, (int enabled), (enabled))

// Files.
GAMELIB_LOCKED(int, SetArchiveEnabled, (int enabled), (enabled))
GAMELIB_LOCKED(int, SetArchiveExtension, (const char* extension), (extension))

// Input.
GAMELIB_LOCKED(int, IsKeyPressed, (int keyCode), (keyCode))
GAMELIB_LOCKED(int, GetPadState, (int inputType), (inputType))

// Display.
GAMELIB_LOCKED(int, SetVSyncWait, (int flag), (flag))
GAMELIB_LOCKED(int, GetScreenSize, (int* width, int* height), (width, height))
GAMELIB_LOCKED(const PixelFormatRecord*, GetScreenPixelFormat, (), ())
GAMELIB_LOCKED(int, PresentScreen, (), ())
GAMELIB_LOCKED(int, SetScreenMode, (int width, int height, int colorBits, int refreshRate),
               (width, height, colorBits, refreshRate))

// Colours.
GAMELIB_LOCKED(unsigned int, MakeColor, (int r, int g, int b), (r, g, b))
GAMELIB_PURE(int, MakeColorFormat,
             (ColorFormat* out, int bits, unsigned int redMask, unsigned int greenMask,
              unsigned int blueMask, unsigned int alphaMask),
             (out, bits, redMask, greenMask, blueMask, alphaMask))
GAMELIB_PURE(int, MakePixelFormatRecord,
             (PixelFormatRecord* out, int bits, unsigned int redMask, unsigned int greenMask,
              unsigned int blueMask, unsigned int alphaMask),
             (out, bits, redMask, greenMask, blueMask, alphaMask))
GAMELIB_PURE(int, ClipRect, (LibRect* r, const LibRect* bounds), (r, bounds))

// Images (graphs) and drawing.
GAMELIB_LOCKED(GraphHandle, LoadImageFile, (const char* path), (path))
GAMELIB_LOCKED(int, ClearDrawTarget, (), ())
GAMELIB_LOCKED(int, DrawImage, (int x, int y, GraphHandle graph, int transparent),
               (x, y, graph, transparent))
GAMELIB_LOCKED(int, DrawImageRotated,
               (int x, int y, int centerX, int centerY, double scale, double angle,
                GraphHandle graph, int transparent, int turn),
               (x, y, centerX, centerY, scale, angle, graph, transparent, turn))
GAMELIB_LOCKED(int, DrawImageRect,
               (int x, int y, int srcX, int srcY, int width, int height, GraphHandle graph,
                int transparent, int turn),
               (x, y, srcX, srcY, width, height, graph, transparent, turn))
GAMELIB_LOCKED(int, DrawImageRectScaled,
               (int x1, int y1, int x2, int y2, int srcX, int srcY, int width, int height,
                GraphHandle graph, int transparent),
               (x1, y1, x2, y2, srcX, srcY, width, height, graph, transparent))
GAMELIB_LOCKED(int, DrawRectangle,
               (int x1, int y1, int x2, int y2, unsigned int color, int fill),
               (x1, y1, x2, y2, color, fill))
GAMELIB_LOCKED(int, SetBlendMode, (int mode, int parameter), (mode, parameter))
GAMELIB_LOCKED(int, SetBrightness, (int r, int g, int b), (r, g, b))
GAMELIB_LOCKED(int, SetDrawTarget, (int target), (target))
GAMELIB_LOCKED(int, SetTransparentColor, (int r, int g, int b), (r, g, b))
GAMELIB_LOCKED(GraphHandle, DeriveImage,
               (int srcX, int srcY, int width, int height, GraphHandle source),
               (srcX, srcY, width, height, source))

// Text.
GAMELIB_LOCKED(FontHandle, CreateFontToHandle,
               (const char* faceName, int size, int thickness, int fontType, int charSet,
                int edgeSize, int italic, int slot, int checkNumber),
               (faceName, size, thickness, fontType, charSet, edgeSize, italic, slot, checkNumber))
GAMELIB_LOCKED(int, DrawTextWithFont,
               (int x, int y, const char* text, unsigned int color, FontHandle font,
                unsigned int edgeColor, int vertical),
               (x, y, text, color, font, edgeColor, vertical))

// Sound.
GAMELIB_LOCKED(SoundHandle, LoadSound, (const char* path, int bufferCount), (path, bufferCount))
GAMELIB_LOCKED(int, PlaySoundHandle, (SoundHandle sound, int playType, int fromTop),
               (sound, playType, fromTop))
GAMELIB_LOCKED(int, StopSoundHandle, (SoundHandle sound), (sound))
GAMELIB_LOCKED(int, IsSoundPlaying, (SoundHandle sound), (sound))
GAMELIB_LOCKED(int, SetSoundVolume, (int volume, SoundHandle sound), (volume, sound))
