#include "platform/services.h"

namespace platform {
namespace {

ServiceSet& Current() {
  static ServiceSet services = WrapDefaultServices(MakeDefaultServices());
  return services;
}

}  // namespace

ServiceSet& Services() { return Current(); }

void InstallServices(const ServiceSet& services) {
  ServiceSet& current = Current();
  if (services.system) current.system = services.system;
  if (services.window) current.window = services.window;
  if (services.display) current.display = services.display;
  if (services.input) current.input = services.input;
  if (services.audio) current.audio = services.audio;
  if (services.glyphs) current.glyphs = services.glyphs;
  if (services.codec) current.codec = services.codec;
}

}  // namespace platform
