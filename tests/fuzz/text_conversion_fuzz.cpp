// The conversions of the program's strings, on arbitrary bytes in either
// encoding: UTF-8 is read one character at a time within the bytes given,
// whatever is made for the host is valid UTF-8, a cut never splits a
// character, and paths split and convert without reading past their end.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/host_text.h"
#include "core/utf8.h"
#include "files/host_path.h"
#include "files/path_normalize.h"
#include "gamelib/gamelib.h"
#include "workers.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsValidUtf8(const std::string& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (size_t i = 0; i < text.size();) {
    const gamelib::Utf8Char c = gamelib::DecodeUtf8(bytes + i, text.size() - i);
    if (!c.valid) return false;
    i += c.length;
  }
  return true;
}

// Every character read lies inside the bytes; a valid one encodes back to them.
void WalkUtf8(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size;) {
    const gamelib::Utf8Char c = gamelib::DecodeUtf8(data + i, size - i);
    Check(c.length >= 1 && c.length <= 4 && c.length <= size - i);
    if (c.valid) {
      Check(c.codePoint <= 0x10FFFF && (c.codePoint < 0xD800 || c.codePoint > 0xDFFF));
      std::string again;
      gamelib::AppendUtf8(c.codePoint, &again);
      Check(again == std::string(reinterpret_cast<const char*>(data + i), c.length));
    } else {
      Check(c.codePoint == gamelib::kReplacementCharacter);
    }
    i += c.length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes live in a buffer of their own size: reading past it is caught.
  const std::vector<uint8_t> bytes(data, data + size);
  WalkUtf8(bytes.data(), bytes.size());
  const std::string text(bytes.begin(), bytes.end());
  const std::string valid = gamelib::ValidUtf8(text);
  Check(IsValidUtf8(valid) && gamelib::ValidUtf8(valid) == valid);
  Check(!IsValidUtf8(text) || valid == text);
  for (size_t cut = 0; cut <= size; cut += 1 + cut / 4) {
    const size_t at = gamelib::Utf8CutPoint(bytes.data(), size, cut);
    Check(at <= cut && cut - at <= 3);
    if (IsValidUtf8(text)) Check(IsValidUtf8(text.substr(0, at)));
  }
  std::string converted;
  if (gamelib::Utf8ToShiftJis(text, &converted)) gamelib::ShiftJisToUtf8(converted, &converted);
  const std::string path = text.substr(0, text.find('\0'));
  for (int encoding : {TEXT_ENCODING_SHIFT_JIS, TEXT_ENCODING_UTF8}) {
    gamelib::DoSetTextEncoding(encoding);
    Check(IsValidUtf8(gamelib::TextForDisplay(text)));
    const gamelib::NormalizedPath normalized = gamelib::NormalizePath(path.c_str(), "/work/game");
    Check(normalized.original.size() == normalized.key.size());
    gamelib::HostPathFromWindows(path.c_str());
    std::string member;
    gamelib::ArchiveMemberName(normalized.original, &member);
  }
  gamelib::DoSetTextEncoding(TEXT_ENCODING_SHIFT_JIS);
  return 0;
}
