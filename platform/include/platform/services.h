// The platform seam: one small interface per service the library needs from
// the host. The library reaches the host only through what is installed
// (platform/install.h): the program installs its host's set, tests install
// the fake set or single services over it.
#pragma once

#include "platform/install.h"

namespace platform {

class System;
class Window;
class Display;
class Input;
class Audio;
class Glyphs;
class Codec;

// One host's services, as its maker hands them out.
struct ServiceSet {
  System* system = nullptr;
  Window* window = nullptr;
  Display* display = nullptr;
  Input* input = nullptr;
  Audio* audio = nullptr;
  Glyphs* glyphs = nullptr;
  Codec* codec = nullptr;
};

// Installs each service of the set; a null member keeps the one installed.
void Install(const ServiceSet& services);
// Installs the set's services only where none is installed yet.
void InstallWhereMissing(const ServiceSet& services);
// True when every service has an implementation installed.
bool AllServicesInstalled();

inline System& Sys() { return Service<System>(); }
inline Window& Win() { return Service<Window>(); }
inline Display& Dsp() { return Service<Display>(); }

}  // namespace platform
