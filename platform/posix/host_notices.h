// The few things the host tells the player on stderr, once each, in plain
// words and prefixed with the program's name: the library's own log is a file
// the player never sees, and these concern how the program runs at all.
#pragma once

#include <string>

namespace platform {

// Says text on stderr as one line, after the program's name.
void SayOnStderr(const std::string& text);

// "no sound device (why); playing without sound", once per process.
void NoSoundDevice(const char* why);

// A second copy was refused: says so, naming the running copy (pid 0: not
// known), and whether that copy's window was brought to the front.
void AnotherCopyRunning(long pid, bool raised);

}  // namespace platform
