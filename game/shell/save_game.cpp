#include "game/shell/save_game.h"

// Seam until saving is built: nothing is written.
bool save_game(int, int) { return false; }
