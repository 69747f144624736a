// The few things the host tells the player on stderr, once each, in plain
// words and prefixed with the program's name: the library's own log is a file
// the player never sees, and these concern how the program runs at all.
#pragma once

#include <string>

namespace platform {

// Says text on stderr as one line, after the program's name.
void SayOnStderr(const std::string& text);

// Before the audio system starts: ALSA prints its own diagnostics to stderr
// (eight lines on a machine without a sound card); they are dropped, and
// NoSoundDevice says what matters instead.
void QuietAlsaDiagnostics();

// "no sound device (why); playing without sound", once per process.
void NoSoundDevice(const char* why);

// A second copy was refused: says so, naming the running copy, and brings
// that copy's window to the front where the window system allows it.
void AnotherCopyRunning(long pid);

}  // namespace platform
