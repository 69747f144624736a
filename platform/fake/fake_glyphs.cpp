#include "fake_glyphs.h"
