#include "core/host_text.h"

#include <iconv.h>

#include <cerrno>

#include "core/text_choice.h"
#include "core/utf8.h"

namespace gamelib {
namespace {

// The name the host's iconv knows Windows' Shift-JIS by: "CP932", or where
// it lacks that (the browser's C library) "SHIFT_JIS", which differs from it
// in a few symbols and lacks its extension rows.
const char* ShiftJisCodePage() {
  static const char* const page = [] {
    iconv_t probe = iconv_open("UTF-8", "CP932");
    if (probe == reinterpret_cast<iconv_t>(-1)) return "SHIFT_JIS";
    iconv_close(probe);
    return "CP932";
  }();
  return page;
}

// Opening a converter loads conversion tables: keep one per direction and thread.
struct Converter {
  iconv_t cd;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
};

// Converts in, passing over each byte that starts no character with '?'
// in its place when lenient; false when not lenient and a byte does not
// convert, or when the converter is missing.
bool Convert(iconv_t cd, const std::string& in, std::string* out, bool lenient) {
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string result(in.size() * 4 + 8, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = result.data();
  size_t dstLeft = result.size();
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
    if (!lenient || (errno != EILSEQ && errno != EINVAL) || dstLeft == 0) return false;
    src++;
    srcLeft--;
    *dst++ = '?';
    dstLeft--;
  }
  result.resize(result.size() - dstLeft);
  *out = std::move(result);
  return true;
}

}  // namespace

bool ShiftJisToUtf8(const std::string& sjis, std::string* out) {
  thread_local Converter converter("UTF-8", "CP932");
  return Convert(converter.cd, sjis, out, false);
}

bool Utf8ToShiftJis(const std::string& utf8, std::string* out) {
  thread_local Converter converter("CP932", "UTF-8");
  return Convert(converter.cd, utf8, out, false);
}

std::string TextForDisplay(const std::string& text) {
  if (Utf8Chosen()) return ValidUtf8(text);
  thread_local Converter converter("UTF-8", ShiftJisCodePage());
  std::string shown;
  return Convert(converter.cd, text, &shown, true) ? shown : text;
}

}  // namespace gamelib
