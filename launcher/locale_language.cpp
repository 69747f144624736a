#include "locale_language.h"

#include <cstdlib>
#include <optional>

namespace launcher {
namespace {

// The variables after LANGUAGE, strongest first: the first one set decides.
constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// The language of the game a locale name asks for, none for a language the
// game does not have. A locale name is language[_territory][.codeset][@modifier];
// the C locale also goes by POSIX and, with a codeset, C.UTF-8.
std::optional<Language> Named(std::string_view name) {
  const std::string_view language = name.substr(0, name.find_first_of("_.@"));
  if (language == "ja" || language == "C" || name == "POSIX") return Language::Japanese;
  if (language == "en") return Language::English;
  return std::nullopt;
}

bool Set(const char* value) { return value && *value; }

// The first entry of the list that names a language the game has; an empty
// list (nothing but colons) names nothing at all.
std::optional<Language> FirstOfList(std::string_view list) {
  bool named = false;
  while (!list.empty()) {
    const size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    if (const std::optional<Language> language = Named(entry)) return language;
    named = named || !entry.empty();
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  if (named) return Language::English;
  return std::nullopt;
}

}  // namespace

Language LanguageOfLocale(const Environment& variable) {
  const char* preferences = variable("LANGUAGE");
  if (Set(preferences)) {
    if (const std::optional<Language> language = FirstOfList(preferences)) return *language;
  }
  for (const char* name : kLocaleVariables) {
    const char* locale = variable(name);
    if (Set(locale)) return Named(locale).value_or(Language::English);
  }
  return Language::Japanese;
}

Language LanguageOfLocale() {
  return LanguageOfLocale([](const char* name) -> const char* { return std::getenv(name); });
}

bool LanguageOfCode(std::string_view code, Language* language) {
  const std::optional<Language> named = code == "ja" || code == "en" ? Named(code) : std::nullopt;
  if (named) *language = *named;
  return named.has_value();
}

}  // namespace launcher
