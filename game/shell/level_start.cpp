#include "game/shell/level_start.h"

// Seam until the level start is built.
bool run_level_start() { return true; }
