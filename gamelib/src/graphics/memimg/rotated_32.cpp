// Every rotated loop of the 32-bit kind (one translation unit per member and
// kind keeps each compile small).
#include "graphics/memimg/loops.h"

namespace gamelib::render {

LoopFn PickRotated32(const Choice& c) { return Picker<PixelKind::Xrgb8888, RotatedLoop>::Pick(c); }

}  // namespace gamelib::render
