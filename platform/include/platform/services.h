// The platform seam: one small interface per service the library needs from
// the host. The library reaches the host only through Services(); the real
// program gets the SDL-backed set, tests install the fake set.
#pragma once

namespace platform {

class System;
class Window;
class Display;
class Input;
class Audio;
class Glyphs;
class Codec;

struct ServiceSet {
  System* system = nullptr;
  Window* window = nullptr;
  Display* display = nullptr;
  Input* input = nullptr;
  Audio* audio = nullptr;
  Glyphs* glyphs = nullptr;
  Codec* codec = nullptr;
};

// The services in force. Before anything is installed this is the default
// set made by MakeDefaultServices() (the SDL-backed one in the real program).
ServiceSet& Services();
// Replaces the services in force (a test installs its fakes); a null member
// keeps the current one.
void InstallServices(const ServiceSet& services);

// Provided by whichever implementation library is linked as the default.
ServiceSet MakeDefaultServices();
// Wraps the default set as the environment asks (record, replay, screenshots).
ServiceSet WrapDefaultServices(ServiceSet set);

inline System& Sys() { return *Services().system; }
inline Window& Win() { return *Services().window; }

}  // namespace platform
