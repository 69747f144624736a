// Character codes of the multi-byte code pages to Unicode, through iconv.
#include <iconv.h>

#include <cstring>
#include <string>

#include "iconv/char_codes.h"
#include "iconv/sjis_text.h"
#include "platform/glyphs.h"

namespace platform {
namespace {

// The symbols Windows' Shift-JIS maps differently from JIS X 0208, for a host
// whose iconv has only the latter.
struct WindowsSymbol {
  unsigned int code;
  uint32_t unicode;
};
constexpr WindowsSymbol kWindowsSymbols[] = {
    {0x815F, 0xFF3C}, {0x8160, 0xFF5E}, {0x8161, 0x2225}, {0x817C, 0xFF0D},
    {0x8191, 0xFFE0}, {0x8192, 0xFFE1}, {0x81CA, 0xFFE2},
};

// Linear search of the table; 0 means the code is not one of the listed symbols.
uint32_t WindowsSymbolOf(unsigned int code) {
  for (const WindowsSymbol& s : kWindowsSymbols) {
    if (s.code == code) return s.unicode;
  }
  return 0;
}

}  // namespace

uint32_t CodeToUnicode(unsigned int code, int charSet) {
  // Codes below 0x80 are returned unchanged, without iconv.
  if (code < 0x80) return code;
  std::string bytes;
  // A two-byte code is sent lead byte first: 0x815F becomes bytes 0x81, 0x5F.
  if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
  bytes.push_back(static_cast<char>(code & 0xFF));
  const char* page = charSet == kCharSetHangul ? "CP949" : ShiftJisCodePage();
  // The table applies only under plain SHIFT_JIS; CP932 and CP949 conversions go to iconv
  // directly.
  if (std::strcmp(page, "SHIFT_JIS") == 0) {
    if (const uint32_t symbol = WindowsSymbolOf(code)) return symbol;
  }
  iconv_t cd = iconv_open("UTF-32LE", page);
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  char* src = bytes.data();
  size_t srcLeft = bytes.size();
  uint32_t result = 0;
  char* dst = reinterpret_cast<char*>(&result);
  size_t dstLeft = sizeof result;
  const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  // Success needs exactly four output bytes, one UTF-32 character; a failed or partial conversion
  // gives 0.
  return rc == static_cast<size_t>(-1) || dstLeft != 0 ? 0 : result;
}

unsigned int UnicodeToShiftJis(uint32_t codePoint) {
  if (codePoint < 0x80) return codePoint;
  iconv_t cd = iconv_open(ShiftJisCodePage(), "UTF-32LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  // The code point is laid out little-endian to match the UTF-32LE input.
  char in[4] = {static_cast<char>(codePoint), static_cast<char>(codePoint >> 8), static_cast<char>(codePoint >> 16),
                static_cast<char>(codePoint >> 24)};
  char* src = in;
  size_t srcLeft = sizeof in;
  unsigned char bytes[4] = {};
  char* dst = reinterpret_cast<char*>(bytes);
  size_t dstLeft = sizeof bytes;
  const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  const size_t written = sizeof bytes - dstLeft;
  // Only one or two output bytes form a code: one byte is returned as is, two are joined as lead
  // times 256 plus trail, so 0x81, 0x5F give 0x815F.
  if (rc == static_cast<size_t>(-1) || written == 0 || written > 2) return 0;
  return written == 1 ? bytes[0] : static_cast<unsigned int>(bytes[0]) << 8 | bytes[1];
}

}  // namespace platform
