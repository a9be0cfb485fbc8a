#include "game/shell/level_file.h"

// Every start cell is the map's corner while no level file is read.
uint16_t level_start_cell(int) { return 0; }
