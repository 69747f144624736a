// The one way to put an implementation of an interface in force, for the
// host's services and the library's inner links alike: the program installs
// the host's, a test installs its own over them, and Install<I>(nullptr)
// takes one out again. Each interface has one slot for the whole program.
#pragma once

#include <type_traits>

namespace platform {

namespace detail {
template <typename Interface>
Interface*& InstalledSlot() {
  static Interface* slot = nullptr;
  return slot;
}
}  // namespace detail

// The interface is named, never deduced: a FakeDisplay goes in as a Display.
template <typename Interface>
void Install(std::type_identity_t<Interface>* implementation) {
  detail::InstalledSlot<Interface>() = implementation;
}

// What is installed, or null.
template <typename Interface>
Interface* Installed() {
  return detail::InstalledSlot<Interface>();
}

// What is installed; the caller knows something is.
template <typename Interface>
Interface& Service() {
  return *detail::InstalledSlot<Interface>();
}

// What is installed, or the owner's own implementation when nothing is.
template <typename Interface>
Interface& InstalledOr(Interface& fallback) {
  Interface* installed = detail::InstalledSlot<Interface>();
  return installed ? *installed : fallback;
}

}  // namespace platform
