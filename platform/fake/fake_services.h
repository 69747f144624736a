// A fake of every service, made together: what a library test installs. The
// converters are computation alone, so tests decode with the real ones.
#pragma once

#include "codec/standard_codec.h"
#include "fake_audio.h"
#include "fake_display.h"
#include "fake_glyphs.h"
#include "fake_input.h"
#include "fake_system.h"
#include "fake_window.h"

namespace platform {

struct FakeServices {
  FakeSystem system;
  FakeWindow window;
  FakeDisplay display{&system};
  FakeInput input;
  FakeAudio audio;
  FakeGlyphs glyphs;
  Codec& codec = StandardCodec();
};

}  // namespace platform
