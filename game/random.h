// The game's own random numbers: a 15-bit linear congruential generator giving
// 0..32767 on every platform, so that rand() % n means the same everywhere.
#pragma once

void SeedGameRand(unsigned int seed);
int GameRand();
