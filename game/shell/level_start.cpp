#include "game/shell/level_start.h"

// Starts nothing and reports success: no level is set up yet.
bool run_level_start() { return true; }
