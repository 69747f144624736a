// ALSA prints its own diagnostics to stderr (eight lines on a machine without
// a sound card). The desktop's sound drops them before its audio system
// starts, and says what matters in one line instead (NoSoundDevice).
#pragma once

namespace platform {

void QuietAlsaDiagnostics();

}  // namespace platform
