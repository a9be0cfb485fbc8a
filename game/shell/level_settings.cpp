#include "game/shell/level_settings.h"

// Reads nothing: the settings in memory stay.
void read_level_config(int) {}
