// What the browser does its own way, handed to the services it shares with
// the desktop (web_services.cpp).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The font file of a face (UTF-8) among the outline faces packed with the
// page, and of a packed face that has a character (FtGlyphs' finders): the
// page has no fontconfig.
std::string FindPackedFontFile(const std::string& faceUtf8, int weight, bool italic, int* index);
std::string FindPackedFallbackFile(uint32_t codePoint, int* index);

// SDL's layout of a pad that the browser's Gamepad API lays out the standard
// way (SdlInput's known mappings).
void AddStandardGamepadMapping(int deviceIndex);

// A sleep to a point of the monotonic clock as a sleep for what is left
// (PosixSystem's sleep).
void SleepUntilNsByWhatIsLeft(uint64_t ns);

// SDL's Web Audio output mixes on the page's thread, in the handler of its
// audio node, while the program's thread may close the device; and SDL frees
// the device's stream and buffers before it takes the node away, so a handler
// running meanwhile, or one still queued, would read them freed (SdlAudio's
// hooks). GuardPageAudio, once a device is open, wraps the handler: it counts
// itself in and out, and does nothing once the device is closing.
// ClosingPageAudio, before the device closes, says so and waits until no
// handler runs.
void GuardPageAudio();
void ClosingPageAudio();

}  // namespace platform
