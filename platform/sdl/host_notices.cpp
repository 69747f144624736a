#include "sdl/host_notices.h"

#include <dlfcn.h>
#include <errno.h>

#include <cstdio>

#include "sdl/running_window.h"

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

void NoSoundDevice(const char* why) {
  static bool told = false;
  if (told) return;
  told = true;
  std::fprintf(stderr, "%s: no sound device (%s); playing without sound\n", program_invocation_short_name,
               why && *why ? why : "none found");
}

void AnotherCopyRunning(long pid) {
  const bool raised = pid > 0 && RaiseWindowOfProcess(pid);
  std::fprintf(stderr, "%s: another copy is already running", program_invocation_short_name);
  if (pid > 0) std::fprintf(stderr, " (process %ld)", pid);
  std::fputs(raised ? "; its window is brought to the front\n" : "\n", stderr);
}

}  // namespace platform
