// Character codes in the numbering of a hand-drawn bitmap face.
#include "freetype/ft_glyphs.h"
#include "iconv/char_codes.h"

namespace platform {

// Shift-JIS arranges the 94 x 94 JIS X 0208 table as pairs of rows per lead
// byte; half-width katakana keep their JIS X 0201 byte.
unsigned int BitmapCodeOf(unsigned int code, int charSet, BitmapCodes codes) {
  if (charSet == kCharSetUnicode) {
    if (codes == BitmapCodes::Unicode) return code;
    const unsigned int sjis = UnicodeToShiftJis(code);
    return sjis == 0 ? 0 : BitmapCodeOf(sjis, kCharSetShiftJis, codes);
  }
  if (codes == BitmapCodes::Unicode) return code == 0 ? 0 : CodeToUnicode(code, charSet);
  if (charSet == kCharSetHangul) return 0;
  if (codes == BitmapCodes::Jis0201) return code >= 0xA1 && code <= 0xDF ? code : 0;
  const unsigned int lead = code >> 8, trail = code & 0xFF;
  const bool leadOk = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF);
  if (!leadOk || trail < 0x40 || trail > 0xFC || trail == 0x7F) return 0;
  unsigned int row = (lead <= 0x9F ? lead - 0x81 : lead - 0xC1) * 2 + 0x21;
  unsigned int column;
  if (trail >= 0x9F) {
    row += 1;
    column = trail - 0x7E;
  } else {
    column = trail - (trail >= 0x80 ? 0x20 : 0x1F);
  }
  return row << 8 | column;
}

}  // namespace platform
