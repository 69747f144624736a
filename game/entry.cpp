#include "entry.h"

#include "gamelib/gamelib.h"

int GameMain() {
  SetAppLogEnabled(0);
  if (LibInit() == -1) return -1;
  LibEnd();
  return 0;
}
