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

namespace detail {
template <typename Interface>
void Put(Interface* service, bool keepInstalled) {
  if (service && !(keepInstalled && Installed<Interface>())) Install<Interface>(service);
}

inline void PutAll(const ServiceSet& s, bool keepInstalled) {
  Put(s.system, keepInstalled);
  Put(s.window, keepInstalled);
  Put(s.display, keepInstalled);
  Put(s.input, keepInstalled);
  Put(s.audio, keepInstalled);
  Put(s.glyphs, keepInstalled);
  Put(s.codec, keepInstalled);
}
}  // namespace detail

// Installs each service of the set; a null member keeps the one installed.
inline void Install(const ServiceSet& services) { detail::PutAll(services, false); }
// Installs the set's services only where none is installed yet.
inline void InstallWhereMissing(const ServiceSet& services) { detail::PutAll(services, true); }
// True when every service has an implementation installed.
inline bool AllServicesInstalled() {
  return Installed<System>() && Installed<Window>() && Installed<Display>() && Installed<Input>() &&
         Installed<Audio>() && Installed<Glyphs>() && Installed<Codec>();
}

inline System& Sys() { return Service<System>(); }
inline Window& Win() { return Service<Window>(); }
inline Display& Dsp() { return Service<Display>(); }

}  // namespace platform
