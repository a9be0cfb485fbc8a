#include "game/shell/new_game.h"

// Sets up no level: the new-game flow does nothing yet.
void start_new_game() {}
