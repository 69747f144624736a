// The page's audio handler and the closing of the sound device (web_parts.h).
// The handler SDL gives its audio node runs on the page's thread and mixes
// through the device's stream and buffers; closing the device from the
// program's thread frees those first. The handler is wrapped: it counts
// itself in and out of SDL's, and leaves its block silent once the device is
// closing; the closing thread waits for the count to reach nought.
#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

#include <atomic>
#include <cstdint>

#include "web/web_parts.h"

namespace platform {
namespace {

// SDL's handlers now running (at most one: the page has one thread).
std::atomic<int32_t> handlersRunning{0};

// A wait for the handler is cut into spells this long (ms): the page's thread
// counts down without waking anyone.
constexpr double kSpellMs = 1;

}  // namespace

void GuardPageAudio() {
  MAIN_THREAD_EM_ASM({
    var audio = Module['SDL2'] && Module['SDL2']['audio'];
    var node = audio && audio['scriptProcessorNode'];
    if (!node) return;
    var handler = node['onaudioprocess'];
    var running = $0 >> 2;
    node['onaudioprocess'] = function (event) {
      if (node.gamelibClosing) return;
      Atomics.add(HEAP32, running, 1);
      try {
        handler(event);
      } finally {
        Atomics.sub(HEAP32, running, 1);
      }
    };
  }, &handlersRunning);
}

void ClosingPageAudio() {
  MAIN_THREAD_EM_ASM({
    var audio = Module['SDL2'] && Module['SDL2']['audio'];
    var node = audio && audio['scriptProcessorNode'];
    if (node) node.gamelibClosing = true;
  });
  // On the page's own thread no handler runs beside this.
  if (emscripten_is_main_browser_thread()) return;
  for (int32_t n = handlersRunning.load(); n != 0; n = handlersRunning.load()) {
    emscripten_futex_wait(&handlersRunning, static_cast<uint32_t>(n), kSpellMs);
  }
}

}  // namespace platform
