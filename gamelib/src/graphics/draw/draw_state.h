// The draw state: target, draw area, blend mode, brightness; and the access
// to target and source pixels that every draw goes through.
#pragma once

#include <cstdint>

#include "gamelib/gamelib.h"
#include "graphics/display_link.h"
#include "graphics/memimg.h"

namespace gamelib {

struct Image2DRecord;
struct ImageSurface;

struct DrawState {
  int target = DRAW_TARGET_FRONT;
  int offsetX = 0, offsetY = 0;
  LibRect area{0, 0, 0, 0};
  float areaF[4] = {0, 0, 0, 0};
  int areaEmpty = 1;
  int targetWidth = 0, targetHeight = 0;
  int blendMode = BlendNone, blendParam = 0;
  uint32_t brightness = 0xFFFFFF;
  int blendGraph = -1, blendGraphParam1 = 0, blendGraphParam2 = 0;
  int targetVideoMemory = 0;
  int fastCopies = 0;  // draws that took the plain copy path
};

DrawState& Draw();
// The defaults of every screen-mode change: front buffer, whole area, mode 0
// with parameter 0, full brightness.
void ResetDrawState();
int SelectDrawTarget(int target);
// Selects the current draw target again (after the main buffers were made anew).
int SelectDrawTargetAgain();
// The draw target in force (-4 front, -2 back, or a graph).
int CurrentDrawTarget();
// The window moved: the front buffer's draw offset follows the client origin.
void ResetDrawingArea();
int SetDrawArea(int x1, int y1, int x2, int y2);
MemImgDrawState RendererState();

// A target opened for the CPU as a MEMIMG covering the whole target. A
// MEMIMG record is over a kilobyte: view is filled only when it is made.
struct TargetAccess {
  TargetAccess() { view.initialised = 0; }
  int target = 0;
  MEMIMG view;
  bool open = false;
  bool screenLocked = false;
  bool staged = false;      // view is a converted copy of the target's pixels
  uint8_t* memory = nullptr;  // staged: the target's own pixels
  int pitch = 0;
  ColorFormat format;       // staged: the target's own format (a kilobyte: set only then)
  MEMIMG* image = nullptr;  // the target's own MEMIMG when it has one
  int graph = -1;
};

bool OpenTarget(TargetAccess* t, const LibRect& affected);
// Writes staged pixels back and shows a changed front buffer.
void CloseTarget(TargetAccess* t, const LibRect& changed);

// A source graph as a MEMIMG: its store's own image when the graph covers
// all of it, else a view or a staged copy (when its store needs conversion).
struct SourceAccess {
  SourceAccess() { view.initialised = 0; }
  const MEMIMG* image = nullptr;
  MEMIMG view;
  bool staged = false;
};
// part and store are the graph's (GraphStore); false when they are missing.
bool OpenSource(SourceAccess* s, int graph, const Image2DRecord* part, ImageSurface* store);
void CloseSource(SourceAccess* s);

LibRect Intersect(const LibRect& a, const LibRect& b);
inline bool IsEmpty(const LibRect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace gamelib
