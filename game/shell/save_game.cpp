#include "game/shell/save_game.h"

// Nothing is written or read: every save and load fails.
bool save_game(int, int) { return false; }
bool load_game(int, int) { return false; }
// No slot's file can be named yet, and none holds a level.
bool save_file_path(int, char*, size_t) { return false; }
int read_save_level(int) { return -1; }
void autosave_on_month_change() {}
void restart_level() {}
