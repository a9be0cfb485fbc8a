#include "game/shell/game_setup.h"

// Seam until the set-up dialog is built.
void run_game_setup() {}
