#include "fake_input.h"
