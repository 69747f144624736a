#include "fake_platform.h"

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
  platform::InstallServices(set);
  return set;
}

}  // namespace testsupport
