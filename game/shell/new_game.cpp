#include "game/shell/new_game.h"

// Seam until the new-game flow is built: no level is set up.
void start_new_game() {}
