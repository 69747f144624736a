// The texts of the text tables in the program's language and encoding, and
// the compile-time check that a text's printf conversions take the arguments
// given with it.
//
// A table with languages defines each text as `const char* kName[2][2]`: by
// language (Japanese, English), then encoding (Shift-JIS, UTF-8). Its two
// languages take the same arguments (the table generator refuses them
// otherwise), so checking the Japanese one checks both.
#pragma once

#include <cstddef>
#include <type_traits>

namespace gamelib {

using Message = const char* const[2][2];

// The form of text that SetMessageLanguage and SetTextEncoding chose.
const char* Chosen(const Message& text);

namespace text_format {

// What one printf conversion reads: an integer of a size, a floating value, a
// string or a pointer.
enum class Kind { Integer, Floating, LongFloating, String, Pointer, Unknown };

struct Want {
  Kind kind;
  std::size_t size;  // of an integer, after the default promotions
};

template <typename T>
constexpr Want Given() {
  using U = std::decay_t<T>;
  if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
    return {Kind::String, 0};
  } else if constexpr (std::is_same_v<U, long double>) {
    return {Kind::LongFloating, 0};
  } else if constexpr (std::is_floating_point_v<U>) {
    return {Kind::Floating, 0};
  } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
    return {Kind::Integer, sizeof(U) < sizeof(int) ? sizeof(int) : sizeof(U)};
  } else if constexpr (std::is_pointer_v<U>) {
    return {Kind::Pointer, 0};
  } else {
    return {Kind::Unknown, 0};
  }
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsIn(char c, const char* set) {
  for (; *set; ++set) {
    if (*set == c) return true;
  }
  return false;
}

// The size an integer conversion reads for a length modifier.
constexpr std::size_t IntegerSize(const char* length, int letters) {
  if (letters == 2 && length[0] == 'l') return sizeof(long long);
  if (letters == 1 && length[0] == 'l') return sizeof(long);
  if (letters == 1 && length[0] == 'z') return sizeof(std::size_t);
  return sizeof(int);  // none, h and hh read an int
}

// Reads the conversion at format (just after its '%') into wants; returns
// the position after it, or null for a conversion this check does not know.
constexpr const char* ReadConversion(const char* p, Want* wants, int* count) {
  while (IsIn(*p, "-+ #0")) ++p;
  if (*p == '*') wants[(*count)++] = {Kind::Integer, sizeof(int)}, ++p;
  while (IsDigit(*p)) ++p;
  if (*p == '.') {
    ++p;
    if (*p == '*') wants[(*count)++] = {Kind::Integer, sizeof(int)}, ++p;
    while (IsDigit(*p)) ++p;
  }
  const char* length = p;
  while (IsIn(*p, "hlLz")) ++p;
  const int letters = static_cast<int>(p - length);
  const char c = *p;
  if (IsIn(c, "diouxXc")) {
    wants[(*count)++] = {Kind::Integer, c == 'c' ? sizeof(int) : IntegerSize(length, letters)};
  } else if (IsIn(c, "eEfFgGaA")) {
    wants[(*count)++] = {letters == 1 && length[0] == 'L' ? Kind::LongFloating : Kind::Floating, 0};
  } else if (c == 's') {
    wants[(*count)++] = {Kind::String, 0};
  } else if (c == 'p') {
    wants[(*count)++] = {Kind::Pointer, 0};
  } else {
    return nullptr;
  }
  return p + 1;
}

// True when the format's conversions read exactly the arguments Args, in order.
template <typename... Args>
consteval bool Fits(const char* format) {
  constexpr int kGiven = sizeof...(Args);
  const Want given[kGiven + 1] = {Given<Args>()..., {Kind::Unknown, 0}};
  Want wants[64] = {};
  int count = 0;
  for (const char* p = format; *p;) {
    if (*p++ != '%') continue;
    if (*p == '%') {
      ++p;
      continue;
    }
    p = ReadConversion(p, wants, &count);
    if (!p || count > kGiven) return false;
  }
  if (count != kGiven) return false;
  for (int i = 0; i < count; ++i) {
    if (given[i].kind != wants[i].kind || given[i].size != wants[i].size) return false;
  }
  return true;
}

}  // namespace text_format

// A text of the tables as the format of Args: made only at compile time, and
// only when its conversions take those arguments.
template <typename... Args>
class CheckedFormat {
 public:
  consteval CheckedFormat(const Message& text) : text_(text) {
    if (!text_format::Fits<Args...>(text[0][0])) throw "the text's conversions do not take these arguments";
  }
  const Message& Text() const { return text_; }

 private:
  const Message& text_;
};

// The parameter that deduces nothing, so that the arguments alone choose Args.
template <typename... Args>
using FormatFor = CheckedFormat<std::type_identity_t<Args>...>;

}  // namespace gamelib
