/*
 * Holds the one text graphics link: the default is made on first use unless one was installed.
 */
#include "text/text_graphics.h"

namespace gamelib {

TextGraphics* MakeDefaultTextGraphics();

namespace {
TextGraphics* g_installed = nullptr;
}

TextGraphics& TextGfx() {
  if (!g_installed) g_installed = MakeDefaultTextGraphics();
  return *g_installed;
}

void InstallTextGraphics(TextGraphics* graphics) { g_installed = graphics; }

}  // namespace gamelib
