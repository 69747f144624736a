/*
 * Turns a program path into a host path: the text is split on either separator with Shift-JIS
 * pairs kept whole, "." and ".." are resolved on the words alone, and the rest is joined with
 * slashes and converted to UTF-8 unless the program's strings already are.
 */
#include "files/host_path.h"

#include <cstring>
#include <vector>

#include "core/host_text.h"
#include "core/text_choice.h"

namespace gamelib {

bool KeepsNextByte(uint8_t byte) { return !Utf8Chosen() && IsShiftJisLead(byte); }

bool ArchiveMemberName(const std::string& path, std::string* name) {
  if (!Utf8Chosen()) {
    *name = path;
    return true;
  }
  return Utf8ToShiftJis(path, name);
}

// "." and ".." are resolved on the text, as Windows does, so that "a\x\..\b"
// opens even where "a/x" does not exist.
std::string HostPathFromWindows(const char* path) {
  const size_t length = std::strlen(path);
  size_t i = 0;
  // OR-ing 0x20 lower-cases an ASCII letter, so "C:" and "c:" both skip two bytes and the drive is
  // dropped.
  if (length >= 2 && path[1] == ':' && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z')) i = 2;
  const bool absolute = i < length && IsPathSeparator(path[i]);
  std::vector<std::string> parts;
  while (i < length) {
    std::string part;
    while (i < length && !IsPathSeparator(path[i])) {
      if (KeepsNextByte(static_cast<uint8_t>(path[i])) && i + 1 < length) part += path[i++];
      part += path[i++];
    }
    i++;
    if (part.empty() || part == ".") continue;
    // ".." removes a real component; a relative path keeps leading ones ("..\..\a" becomes
    // "../../a"), while an absolute one drops them at the root.
    if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else if (part != ".." || !absolute) {
      parts.push_back(part);
    }
  }
  std::string joined;
  if (absolute) joined.push_back('/');
  for (size_t p = 0; p < parts.size(); p++) {
    if (p) joined += '/';
    joined += parts[p];
  }
  // An empty result, as from "x\..", becomes "." rather than an empty host path.
  if (joined.empty()) joined.push_back('.');
  std::string host;
  if (Utf8Chosen() || !ShiftJisToUtf8(joined, &host)) return joined;
  return host;
}

}  // namespace gamelib
