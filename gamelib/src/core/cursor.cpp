// The mouse pointer over the window: shown in a window and hidden in full
// screen, unless the program chose.
#include "core/failure.h"
#include "core/runtime.h"
#include "core/window_state.h"
#include "core_text.h"
#include "platform/services.h"
#include "platform/window.h"
#include "workers.h"

namespace gamelib {

void SetCursorShown(bool modeDefault) {
  const int choice = Options().cursorChoice;
  const bool show = choice < 0 ? modeDefault : choice != 0;
  platform::WindowService().ShowCursor(show);
  MainWindow().cursorShown = show;
}

int DoSetMouseCursorVisible(int visible) {
  if (visible != 0 && visible != 1) return NoteFailure(core_text::kBadCursorChoice);
  Options().cursorChoice = visible;
  if (!Runtime().mainWindowExists || MainWindow().destroyed) return 0;
  SetCursorShown(Runtime().windowMode != 0);
  platform::WindowService().PostEvent({platform::WindowEventKind::SetCursor});
  return 0;
}

}  // namespace gamelib
