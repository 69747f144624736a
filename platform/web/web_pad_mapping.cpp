// The browser's Gamepad API lays out every pad it reports with the "standard"
// mapping the same way; SDL's browser back end hands such pads over as plain
// joysticks, numbered by the API's own order. The layout, written as SDL's
// game-controller mapping, lets them be read as game controllers as on Linux.
#include <SDL.h>
#include <emscripten/html5.h>

#include <cstring>
#include <string>

#include "web/web_parts.h"

namespace platform {
namespace {

constexpr const char* kStandardLayout =
    "a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,"
    "back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:b12,dpdown:b13,dpleft:b14,"
    "dpright:b15,guide:b16,leftx:a0,lefty:a1,rightx:a2,righty:a3";

// Whether the API lays out the pad of this name the standard way.
bool HasStandardLayout(const char* name) {
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return false;
  const int count = emscripten_get_num_gamepads();
  for (int i = 0; i < count; ++i) {
    EmscriptenGamepadEvent state;
    if (emscripten_get_gamepad_status(i, &state) != EMSCRIPTEN_RESULT_SUCCESS) continue;
    if (std::strcmp(state.id, name) == 0) return std::strcmp(state.mapping, "standard") == 0;
  }
  return false;
}

}  // namespace

void AddStandardGamepadMapping(int deviceIndex) {
  if (SDL_IsGameController(deviceIndex)) return;
  const char* name = SDL_JoystickNameForIndex(deviceIndex);
  if (!name || !HasStandardLayout(name)) return;
  char guid[33];
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
  // The mapping's fields are separated by commas: the name must have none.
  std::string label = name;
  for (char& c : label) {
    if (c == ',') c = ' ';
  }
  SDL_GameControllerAddMapping((std::string(guid) + "," + label + "," + kStandardLayout).c_str());
}

}  // namespace platform
