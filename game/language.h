// The language of the game's own texts: the game-over lines, the option
// screen's help lines and the results' labels. It changes nothing else: the
// rules, the timings, the scores and the two saved files are the same in both.
// The program's launcher chooses it before the game's entry runs.
#pragma once

enum class Language { Japanese, English };

// The language the texts are drawn in from now on; Japanese until this is called.
void UseLanguage(Language language);
Language CurrentLanguage();
