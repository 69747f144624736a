// The program's two choices about text, made before LibInit: the language of
// the library's own lines (SetMessageLanguage) and the encoding of every
// string the program passes to the library or gets back (SetTextEncoding).
// Both live as long as the process, across LibInit and LibEnd.
#pragma once

#include <cstddef>

namespace gamelib {

struct TextChoice {
  int language = 0;  // MESSAGE_LANGUAGE_JAPANESE or MESSAGE_LANGUAGE_ENGLISH
  int encoding = 0;  // TEXT_ENCODING_SHIFT_JIS or TEXT_ENCODING_UTF8
};

// Every string the program passes or gets back is UTF-8 (else Shift-JIS):
// text drawn, the window title, paths and archive names, face names, the log
// file and the failure texts.
bool Utf8Chosen();
// The library's own lines are English (else Japanese).
bool EnglishChosen();

// Cuts text to at most limit bytes without leaving part of a character
// behind, in the chosen encoding; the buffer must hold limit + 1 bytes.
void TrimToCharacter(char* text, size_t limit);

}  // namespace gamelib
