/*
 * Writes the host's notices to stderr, each prefixed with program_invocation_short_name, the GNU C
 * library's name of the running program.
 */
#include "posix/host_notices.h"

#include <errno.h>

#include <cstdio>

namespace platform {

void SayOnStderr(const std::string& text) { std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text.c_str()); }

void NoSoundDevice(const char* why) {
  // A static flag lets only the first call print; a null or empty why reads "none found".
  static bool told = false;
  if (told) return;
  told = true;
  std::fprintf(stderr, "%s: no sound device (%s); playing without sound\n", program_invocation_short_name,
               why && *why ? why : "none found");
}

void AnotherCopyRunning(long pid, bool raised) {
  std::fprintf(stderr, "%s: another copy is already running", program_invocation_short_name);
  if (pid > 0) std::fprintf(stderr, " (process %ld)", pid);
  std::fputs(raised ? "; its window is brought to the front\n" : "\n", stderr);
}

}  // namespace platform
