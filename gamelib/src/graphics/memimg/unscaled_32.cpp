// Every unscaled loop of the 32-bit kind (one translation unit per member and
// kind keeps each compile small).
#include "graphics/memimg/loops.h"

namespace gamelib::render {

LoopFn PickUnscaled32(const Choice& c) { return Picker<PixelKind::Xrgb8888, UnscaledLoop>::Pick(c); }

}  // namespace gamelib::render
