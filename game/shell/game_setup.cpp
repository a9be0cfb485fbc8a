#include "game/shell/game_setup.h"

// Does nothing: there is no set-up dialog yet.
void run_game_setup() {}
