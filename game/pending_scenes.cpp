// Stand-ins for the title, menu, options, ranking and results screens until
// they are written.
#include "scenes.h"

void TitleStep() {}
void MenuStep() {}
void OptionsStep() {}
void TitleFade() {}
void SaveDisplaySetting() {}
void RankingStep() {}
void LoadRanking() {}
void SaveRanking() {}
void ResetRanking() {}
void EnterRanking() {}
void ResultStep() {}
