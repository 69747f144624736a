#include "alsa/alsa_diagnostics.h"

#include <dlfcn.h>

namespace platform {
namespace {

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// SDL loads libasound itself, by the same name; loading it first gives SDL
// the very copy whose handler is replaced here. The library stays loaded.
void QuietAlsaDiagnostics() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (alsa == nullptr) return;
  auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(&DropAlsaMessage);
}

}  // namespace platform
