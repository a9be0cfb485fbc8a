#include "game/shell/level_file.h"

// Seam until the level file is built: every start cell is the map's corner.
uint16_t level_start_cell(int) { return 0; }
