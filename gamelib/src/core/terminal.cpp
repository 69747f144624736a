/*
 * Copies log text to stderr. UTF-8 text goes out unchanged except that carriage returns are
 * dropped. Shift-JIS text is converted to UTF-8 one character at a time, in chunks of up to 1024
 * bytes. SayOnTerminal puts the program's short name before a line and ends it with a line feed.
 * Every write flushes stderr.
 */
#include "core/terminal.h"

#include <errno.h>
#include <iconv.h>

#include <cstdio>
#include <cstring>

#include "core/sjis.h"
#include "core/text_choice.h"

namespace gamelib {
namespace {

// Copies text to stderr as it is, carriage returns left out.
void WriteWithoutReturns(const char* text, size_t length) {
  for (const char* end = text + length; text < end;) {
    // memchr finds the next carriage return; the run before it is written and the return itself is
    // skipped.
    const char* cr = static_cast<const char*>(std::memchr(text, '\r', static_cast<size_t>(end - text)));
    const char* stop = cr ? cr : end;
    std::fwrite(text, 1, static_cast<size_t>(stop - text), stderr);
    text = cr ? cr + 1 : end;
  }
}

void WriteShiftJis(const char* bytes, size_t length) {
  // Opened once, on the first call; if opening fails, every byte is copied through as it is.
  static iconv_t converter = iconv_open("UTF-8", "CP932");
  char out[1024];
  while (length > 0) {
    size_t used = 0;
    size_t n = 0;
    // Stops with at least five bytes still free, so the next converted character fits before the
    // chunk is written.
    while (used < length && n + 4 < sizeof out) {
      if (bytes[used] == '\r') {
        used++;
        continue;
      }
      // A lead byte that ends the text has no partner and is passed on alone.
      size_t step = IsSjisLeadByte(static_cast<unsigned char>(bytes[used])) && used + 1 < length ? 2 : 1;
      char* in = const_cast<char*>(bytes + used);
      size_t inLeft = step;
      char* outPtr = out + n;
      size_t outLeft = sizeof out - n;
      // A character iconv rejects is copied raw rather than lost.
      if (converter == reinterpret_cast<iconv_t>(-1) ||
          iconv(converter, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
        std::memcpy(out + n, bytes + used, step);
        n += step;
      } else {
        n = static_cast<size_t>(outPtr - out);
      }
      used += step;
    }
    std::fwrite(out, 1, n, stderr);
    bytes += used;
    length -= used;
  }
}

}  // namespace

void WriteToTerminal(const char* text, size_t length) {
  if (Utf8Chosen()) {
    WriteWithoutReturns(text, length);
  } else {
    WriteShiftJis(text, length);
  }
  std::fflush(stderr);
}

void SayOnTerminal(const std::string& line) {
  // The GNU short program name; "gamelib" stands in when it is null or empty.
  const char* name = program_invocation_short_name;
  std::fprintf(stderr, "%s: ", name && *name ? name : "gamelib");
  WriteToTerminal(line.c_str(), line.size());
  WriteToTerminal("\n", 1);
}

}  // namespace gamelib
