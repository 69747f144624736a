// The mouse as each frame ended: where it is in the picture's own pixels,
// its buttons and its wheel.
#include "core/failure.h"
#include "core/runtime.h"
#include "input/frame_input.h"
#include "input_text.h"
#include "platform/input.h"
#include "platform/picture_fit.h"
#include "platform/services.h"
#include "workers.h"

namespace gamelib {
namespace {

// Where the picture lies in the area the mouse was read in: a window of the
// size the scale asks for shows it whole; full screen and a window the player
// resized show it crisp and centred, as the display does.
platform::PlacedPicture PictureIn(int areaWidth, int areaHeight, int width, int height) {
  if (Runtime().windowMode && areaWidth == ScaledSide(width) && areaHeight == ScaledSide(height)) {
    return {0, 0, areaWidth, areaHeight};
  }
  return platform::FitPicture(width, height, areaWidth, areaHeight);
}

// Rounds toward minus infinity, so that the pixel just left of the picture is -1.
int FloorDiv(long long a, long long b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

void ToPicture(const platform::MouseState& m, int* x, int* y) {
  int width = 0, height = 0;
  DoGetScreenSize(&width, &height);
  const platform::PlacedPicture p = PictureIn(m.areaWidth, m.areaHeight, width, height);
  if (p.width <= 0 || p.height <= 0) {
    *x = m.x;
    *y = m.y;
    return;
  }
  *x = FloorDiv(static_cast<long long>(m.x - p.x) * width, p.width);
  *y = FloorDiv(static_cast<long long>(m.y - p.y) * height, p.height);
}

// The mouse's reads refuse before LibInit and after LibEnd; the first one
// starts watching the mouse.
bool ReadyToRead() {
  if (!FramesKept()) return false;
  WatchMouse();
  return true;
}

}  // namespace

void EndMouseFrame() {
  FrameInput& f = Frames();
  if (!f.mouseWatched) return;
  platform::Input& service = platform::InputService();
  platform::MouseState state;
  const bool read = service.ReadMouse(&state);
  if (read) ToPicture(state, &f.mouseX, &f.mouseY);
  const platform::MouseEvents events = service.TakeMouseEvents();
  const uint32_t held = read ? state.buttons : f.mouseNow.held;
  f.mouseBefore = f.mouseNow;
  f.mouseNow = {held, events.presses & ~held};
  f.wheel = events.wheel;
}

void WatchMouse() {
  FrameInput& f = Frames();
  if (f.mouseWatched) return;
  f.mouseWatched = true;
  platform::InputService().TakeMouseEvents();  // what came before belongs to no frame
  EndMouseFrame();
  f.mouseBefore = f.mouseNow;
}

int DoGetMousePosition(int* x, int* y) {
  if (!ReadyToRead()) return NoteFailure(input_text::kNoFramesYet);
  if (x) *x = Frames().mouseX;
  if (y) *y = Frames().mouseY;
  return 0;
}

int DoGetMouseButtons() {
  if (!ReadyToRead()) return NoteFailure(input_text::kNoFramesYet);
  return static_cast<int>(Frames().mouseNow.held);
}

int DoGetMousePressed() {
  if (!ReadyToRead()) return NoteFailure(input_text::kNoFramesYet);
  return static_cast<int>(WentDown(Frames().mouseBefore, Frames().mouseNow));
}

int DoGetMouseReleased() {
  if (!ReadyToRead()) return NoteFailure(input_text::kNoFramesYet);
  return static_cast<int>(WentUp(Frames().mouseBefore, Frames().mouseNow));
}

int DoGetMouseWheel(int* steps) {
  if (!ReadyToRead()) return NoteFailure(input_text::kNoFramesYet);
  if (!steps) return NoteFailure(input_text::kNoWheelTarget);
  *steps = Frames().wheel;
  return 0;
}

}  // namespace gamelib
