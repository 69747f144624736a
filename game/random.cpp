/*
 * Each call advances the state modulo 2^32 and returns bits 16 to 30 of it.
 */
#include "random.h"

namespace {
unsigned int randomState = 1;
}

void SeedGameRand(unsigned int seed) { randomState = seed; }

int GameRand() {
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int>((randomState >> 16) & 0x7FFF);
}
