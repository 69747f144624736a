/*
 * Reads, writes, checks and cuts UTF-8. RuleOf gives each lead byte its sequence length and the
 * range allowed for its second byte, and DecodeUtf8 applies that rule to read one character.
 * ValidUtf8 walks a text with DecodeUtf8 and rebuilds it with AppendUtf8 for each bad run.
 * Utf8CutPoint uses DecodeUtf8 to move a cut back to the start of the character it would split.
 */
#include "core/utf8.h"

namespace gamelib {
namespace {

struct LeadRule {
  size_t length;             // bytes of the sequence
  uint8_t secondLow, secondHigh;  // the second byte's range, which rules out overlong forms, surrogates and values past U+10FFFF
  uint32_t bits;             // the lead byte's own bits
};

// The well-formed sequences, by lead byte; length 0 for a byte that starts none.
LeadRule RuleOf(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF, lead & 0x1Fu};
  // E0 80 80 (an overlong U+0000) is refused here because its second byte is below A0.
  if (lead == 0xE0) return {3, 0xA0, 0xBF, 0};
  // Capping the second byte at 9F keeps U+D800 to U+DFFF, the surrogates, out.
  if (lead == 0xED) return {3, 0x80, 0x9F, 0x0D};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF, lead & 0x0Fu};
  if (lead == 0xF0) return {4, 0x90, 0xBF, 0};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF, lead & 0x07u};
  // Capping the second byte at 8F keeps every value at or below U+10FFFF.
  if (lead == 0xF4) return {4, 0x80, 0x8F, 4};
  return {0, 0, 0, 0};
}

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// Example: E3 81 82 takes the rule {3, 80, BF, 3}, so codePoint becomes 3 << 6 | 1 = 0xC1, then
// 0xC1 << 6 | 2 = U+3042, with length 3.
Utf8Char DecodeUtf8(const uint8_t* bytes, size_t size) {
  if (bytes[0] < 0x80) return {bytes[0], 1, true};
  const LeadRule rule = RuleOf(bytes[0]);
  if (rule.length == 0 || size < 2 || bytes[1] < rule.secondLow || bytes[1] > rule.secondHigh) {
    return {kReplacementCharacter, 1, false};
  }
  uint32_t codePoint = rule.bits << 6 | (bytes[1] & 0x3Fu);
  for (size_t i = 2; i < rule.length; ++i) {
    // Returning length i leaves the bad byte to start the next read: E3 81 41 gives U+FFFD of
    // length 2, then 'A'.
    if (i >= size || !IsContinuation(bytes[i])) return {kReplacementCharacter, i, false};
    codePoint = codePoint << 6 | (bytes[i] & 0x3Fu);
  }
  return {codePoint, rule.length, true};
}

void AppendUtf8(uint32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | c >> 6));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | c >> 12));
    out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | c >> 18));
    out->push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Valid characters are copied byte for byte. Each invalid run becomes the three bytes EF BF BD, so
// out can grow past its reservation.
std::string ValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(bytes + i, text.size() - i);
    if (c.valid) {
      out.append(text.substr(i, c.length));
    } else {
      AppendUtf8(kReplacementCharacter, &out);
    }
    i += c.length;
  }
  return out;
}

// Example with "aあ" (61 E3 81 82) and cut 3: byte 2 is a continuation, byte 1 is the lead E3, and
// 1 + 3 > 3, so the result is 1.
size_t Utf8CutPoint(const uint8_t* bytes, size_t size, size_t cut) {
  if (cut >= size) return size;
  for (size_t back = 1; back <= 3 && back <= cut; ++back) {
    const size_t start = cut - back;
    if (IsContinuation(bytes[start])) continue;
    const Utf8Char c = DecodeUtf8(bytes + start, size - start);
    // A lead whose sequence ends at or before cut, or an invalid sequence, keeps the cut as given.
    return c.valid && start + c.length > cut ? start : cut;
  }
  return cut;
}

}  // namespace gamelib
