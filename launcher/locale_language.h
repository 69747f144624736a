// The language a player's locale asks for, read from the environment the way
// gettext reads it: LANGUAGE (a colon-separated list of preferences) first,
// then the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
#pragma once

#include <functional>
#include <string_view>

#include "language.h"

namespace launcher {

// The value of an environment variable by name, null when it is not set.
using Environment = std::function<const char*(const char*)>;

// A Japanese locale (ja, ja_JP.UTF-8, ...) gives Japanese, and so do no
// locale at all and the C or POSIX locale, where the game has always been
// Japanese. Any other locale, whatever its name, gives English. In LANGUAGE
// the first entry that names Japanese, English or the C locale decides; a
// list naming none of them gives English.
Language LanguageOfLocale(const Environment& variable);

// The process's own environment.
Language LanguageOfLocale();

// "ja" or "en", as --lang= takes them; false for anything else.
bool LanguageOfCode(std::string_view code, Language* language);

}  // namespace launcher
