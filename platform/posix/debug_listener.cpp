/*
 * Decides whether the stderr copy of the log has a listener: a switch of exactly "1" says yes at
 * once; otherwise the first TracerPid line of the status text decides, non-zero meaning a tracer.
 * No such line, or empty text, gives false.
 */
#include "posix/debug_listener.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

constexpr const char* kSwitch = "GAMELIB_LOG_STDERR";
constexpr const char* kTracerField = "TracerPid:";

}  // namespace

bool DebugOutputListener(const char* switchValue, const std::string& processStatus) {
  if (switchValue && std::strcmp(switchValue, "1") == 0) return true;
  std::istringstream lines(processStatus);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(kTracerField, 0) == 0) return std::atol(line.c_str() + std::strlen(kTracerField)) != 0;
  }
  return false;
}

bool DebugOutputListenerNow() {
  std::ifstream in("/proc/self/status");
  std::stringstream status;
  status << in.rdbuf();
  return DebugOutputListener(std::getenv(kSwitch), status.str());
}

}  // namespace platform
