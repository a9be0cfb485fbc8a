#include "game/shell/level_file.h"

// No level file is read: loading one fails, and there is no block to give
// back.
bool load_level_file(int) { return false; }
void release_level_block() {}
// Every start cell is the map's corner while no level file is read.
uint16_t level_start_cell(int) { return 0; }
