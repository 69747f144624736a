// Every rotated loop of the 16-bit kind (one translation unit per member and
// kind keeps each compile small).
#include "graphics/memimg/loops.h"

namespace gamelib::render {

LoopFn PickRotated16(const Choice& c) { return Picker<PixelKind::Rgb565, RotatedLoop>::Pick(c); }

}  // namespace gamelib::render
