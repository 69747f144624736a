// SetMessageLanguage and SetTextEncoding: recorded while the library is down,
// read by the log, the failure texts and everything that takes a string.
#include "core/text_choice.h"

#include "core/core_state.h"
#include "core/runtime.h"
#include "core/sjis.h"
#include "core/text_format.h"
#include "workers.h"

namespace gamelib {
namespace {

TextChoice& Choice() { return Core().text; }

// A choice is made once, before LibInit: while the library runs, every string
// it keeps is in the encoding it started with.
int Choose(int* field, int value, int first, int last) {
  if (Runtime().libraryInitialised || value < first || value > last) return -1;
  *field = value;
  return 0;
}

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

int DoSetMessageLanguage(int language) {
  return Choose(&Choice().language, language, MESSAGE_LANGUAGE_JAPANESE, MESSAGE_LANGUAGE_ENGLISH);
}

int DoSetTextEncoding(int encoding) {
  return Choose(&Choice().encoding, encoding, TEXT_ENCODING_SHIFT_JIS, TEXT_ENCODING_UTF8);
}

bool Utf8Chosen() { return Choice().encoding == TEXT_ENCODING_UTF8; }
bool EnglishChosen() { return Choice().language == MESSAGE_LANGUAGE_ENGLISH; }

const char* Chosen(const Message& text) { return text[Choice().language][Choice().encoding]; }

void TrimToCharacter(char* text, size_t limit) {
  if (!Utf8Chosen()) {
    TrimSjisTail(text, limit);
    return;
  }
  size_t end = 0;
  while (end < limit && text[end]) ++end;
  // The last character is kept only when all of its bytes are.
  size_t start = end;
  while (start > 0 && IsUtf8Continuation(text[start - 1])) --start;
  if (start > 0) {
    const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (end - (start - 1) < length) end = start - 1;
  }
  text[end] = '\0';
}

}  // namespace gamelib
