#include "fake_platform.h"

#include "codec/standard_codec.h"
#include "fake_audio.h"
#include "fake_display.h"
#include "fake_glyphs.h"
#include "fake_input.h"
#include "fake_system.h"
#include "fake_window.h"

namespace testsupport {
namespace {

// A new instance each call; the previous one is deleted.
template <typename T>
T* Fresh() {
  static T* instance = nullptr;
  delete instance;
  instance = new T();
  return instance;
}

}  // namespace

platform::ServiceSet InstallFakePlatform() {
  platform::ServiceSet set;
  set.system = Fresh<platform::FakeSystem>();
  set.input = Fresh<platform::FakeInput>();
  set.window = Fresh<platform::FakeWindow>();
  set.glyphs = Fresh<platform::FakeGlyphs>();
  set.audio = Fresh<platform::FakeAudio>();
  // The converters are pure computation; tests decode with the real ones.
  set.codec = &platform::StandardCodec();
  static platform::FakeDisplay* display = nullptr;
  delete display;
  display = new platform::FakeDisplay(static_cast<platform::FakeSystem*>(set.system));
  set.display = display;
  platform::Install(set);
  return set;
}

}  // namespace testsupport
