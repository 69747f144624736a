// Until the graphics layer offers its surfaces to the text layer, text sees a
// graphics system that is not running.
#include "text/text_graphics.h"

namespace gamelib {
namespace {

class NoGraphics : public TextGraphics {
 public:
  bool Running() override { return false; }
  int ScreenBits() override { return 0; }
  void ScreenSize(int* w, int* h) override { *w = 640, *h = 480; }
  ColorFormat ScreenFormat() override { return ColorFormat{}; }
  TextDrawState DrawState() override { return {}; }
  int CreateFontScreen(int, int, int, bool) override { return -1; }
  void DeleteGraph(int) override {}
  bool Lock(int, const LibRect&, TextSurface*) override { return false; }
  void Unlock(int) override {}
  uint32_t ColorKey(int) override { return 0; }
  void SetColorKey(int, uint32_t) override {}
  int DrawKeyed(int, int, int, const LibRect&) override { return -1; }
};

}  // namespace

TextGraphics* MakeDefaultTextGraphics() {
  static NoGraphics graphics;
  return &graphics;
}

}  // namespace gamelib
