#include "files/host_path.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace gamelib {
namespace {

// Opening a converter loads conversion tables: keep one per direction and thread.
struct Converter {
  iconv_t cd;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

bool Convert(iconv_t cd, const std::string& in, std::string* out) {
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string result(in.size() * 4 + 8, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = result.data();
  size_t dstLeft = result.size();
  const size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  if (done == static_cast<size_t>(-1) || srcLeft != 0) return false;
  result.resize(result.size() - dstLeft);
  *out = std::move(result);
  return true;
}

}  // namespace

bool ShiftJisToUtf8(const std::string& sjis, std::string* out) {
  thread_local Converter converter("UTF-8", "CP932");
  return Convert(converter.cd, sjis, out);
}

bool Utf8ToShiftJis(const std::string& utf8, std::string* out) {
  thread_local Converter converter("CP932", "UTF-8");
  return Convert(converter.cd, utf8, out);
}

// "." and ".." are resolved on the text, as Windows does, so that "a\x\..\b"
// opens even where "a/x" does not exist.
std::string HostPathFromWindows(const char* path) {
  const size_t length = std::strlen(path);
  size_t i = 0;
  if (length >= 2 && path[1] == ':' && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z')) i = 2;
  const bool absolute = i < length && IsPathSeparator(path[i]);
  std::vector<std::string> parts;
  while (i < length) {
    std::string part;
    while (i < length && !IsPathSeparator(path[i])) {
      if (IsShiftJisLead(static_cast<uint8_t>(path[i])) && i + 1 < length) part += path[i++];
      part += path[i++];
    }
    i++;
    if (part.empty() || part == ".") continue;
    if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else if (part != ".." || !absolute) {
      parts.push_back(part);
    }
  }
  std::string sjis;
  if (absolute) sjis.push_back('/');
  for (size_t p = 0; p < parts.size(); p++) {
    if (p) sjis += '/';
    sjis += parts[p];
  }
  if (sjis.empty()) sjis.push_back('.');
  std::string host;
  return ShiftJisToUtf8(sjis, &host) ? host : sjis;
}

}  // namespace gamelib
