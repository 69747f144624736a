/*
 * Hands out the installed ScreenLink, or a default one made on the first call.
 */
#include "graphics/display_link.h"

namespace gamelib {
namespace {
ScreenLink* g_installed = nullptr;
}

ScreenLink& Screen() {
  static ScreenLink* const fallback = MakeDefaultScreenLink();
  return g_installed ? *g_installed : *fallback;
}

void InstallScreenLink(ScreenLink* link) { g_installed = link; }

}  // namespace gamelib
