/*
 * Converts Shift-JIS text to UTF-8 with iconv; the code page name is probed once, and one
 * converter, opened on first use, is shared by all calls under a mutex.
 */
#include "iconv/sjis_text.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace platform {

const char* ShiftJisCodePage() {
  static const char* const page = [] {
    iconv_t probe = iconv_open("UTF-8", "CP932");
    if (probe == reinterpret_cast<iconv_t>(-1)) return "SHIFT_JIS";
    iconv_close(probe);
    return "CP932";
  }();
  return page;
}

std::string ShiftJisToUtf8(const std::string& text) {
  static std::mutex mutex;
  static iconv_t converter = iconv_open("UTF-8", ShiftJisCodePage());
  std::lock_guard<std::mutex> g(mutex);
  if (converter == reinterpret_cast<iconv_t>(-1)) return text;
  // Resets the shared converter's state so a cut sequence from an earlier call cannot carry over.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  // A Shift-JIS byte becomes at most three UTF-8 bytes, so the buffer never runs short.
  std::string out(text.size() * 3 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* o = out.data();
  size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(converter, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    // An invalid or cut sequence: skip one byte and mark it.
    in++;
    inLeft--;
    if (outLeft == 0) break;
    *o++ = '?';
    outLeft--;
  }
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace platform
