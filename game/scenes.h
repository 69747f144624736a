// Every step routine the frame loop runs, and the dispatch from Scene to them.
// Steps take no arguments and return nothing; they work on the global Game.
#pragma once

// Runs the steps of the current scene for one frame.
void RunScene();

// Title, menu and options.
void TitleStep();
void MenuStep();
void OptionsStep();
void TitleFade();
bool SaveDisplaySetting();

// Ranking and score file.
void RankingStep();
void LoadRanking();
bool SaveRanking();
void ResetRanking();
void EnterRanking();

// Stage and HUD.
void StageStep();
void ShadowStep();
void MeterStep();

// Instructions and driving.
void InstructionStep();
void CarStep();
void ReadyGoStep();
// The standing figure at frame t of a timer (the results screen shows it too).
void DrawWaitingCharacter(int t);

// Crash and game over.
void CrashStep();

// Results.
void ResultStep();
