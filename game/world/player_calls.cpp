#include "game/world/player_calls.h"

// There are no player calls: these find and change nothing.
uint16_t remove_player_call(int, uint16_t, int) { return 0; }
int count_player_calls(int, uint16_t, int) { return 0; }
void archive_player_call(int) {}
void restore_player_call(int) {}
