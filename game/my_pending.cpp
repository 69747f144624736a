/*
 * Each of these steps returns at once, drawing and changing nothing.
 */
#include "scenes.h"
void StageStep() {}
void ShadowStep() {}
void MeterStep() {}
void InstructionStep() {}
void CarStep() {}
void ReadyGoStep() {}
void CrashStep() {}
