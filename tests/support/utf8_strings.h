// The program's strings in UTF-8 (SetTextEncoding) for a test's scope: the
// choice is the process's, so it goes back to Shift-JIS at the scope's end.
#pragma once

#include "gamelib/gamelib.h"
#include "workers.h"

namespace testsupport {

class Utf8Strings {
 public:
  Utf8Strings() { gamelib::DoSetTextEncoding(TEXT_ENCODING_UTF8); }
  ~Utf8Strings() { gamelib::DoSetTextEncoding(TEXT_ENCODING_SHIFT_JIS); }
  Utf8Strings(const Utf8Strings&) = delete;
  Utf8Strings& operator=(const Utf8Strings&) = delete;
};

}  // namespace testsupport
