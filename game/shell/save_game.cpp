#include "game/shell/save_game.h"

// Seams until saving is built: nothing is written or read.
bool save_game(int, int) { return false; }
bool load_game(int, int) { return false; }
void autosave_on_month_change() {}
void restart_level() {}
