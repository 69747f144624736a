/*
 * Holds the chosen language in one file-local variable, read through CurrentLanguage.
 */
#include "language.h"

namespace {

Language chosen = Language::Japanese;

}  // namespace

void UseLanguage(Language language) { chosen = language; }

Language CurrentLanguage() { return chosen; }
