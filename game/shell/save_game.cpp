#include "game/shell/save_game.h"

// Nothing is written or read: every save and load fails.
bool save_game(int, int) { return false; }
bool load_game(int, int) { return false; }
void autosave_on_month_change() {}
void restart_level() {}
