/*
 * Looks programs up on PATH through the shell's command -v. Tools are required when the require
 * variable holds anything nonempty other than "0", or when CI is exactly "true".
 */
#include "tools.h"

#include <cstdlib>
#include <string>

namespace testsupport {

bool HaveTool(const char* tool) {
  return std::system(("command -v '" + std::string(tool) + "' >/dev/null 2>&1").c_str()) == 0;
}

bool ToolsRequired() {
  const char* required = std::getenv("ZUMBAT_REQUIRE_TOOLS");
  const char* ci = std::getenv("CI");
  return (required != nullptr && *required != '\0' && std::string(required) != "0") ||
         (ci != nullptr && std::string(ci) == "true");
}

}  // namespace testsupport
