/*
 * Runs the game with its default arguments: config.ini's display setting and Japanese texts.
 */
#include "entry.h"

int main() { return GameMain(); }
