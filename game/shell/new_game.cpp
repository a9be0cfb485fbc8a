#include "game/shell/new_game.h"

NewGameState& new_game_state()
{
    static NewGameState state;
    return state;
}

void new_game_state_reset() { new_game_state() = NewGameState{}; }

// Sets up no level: the new-game flow does nothing yet.
void start_new_game() {}
// No level file can be loaded yet: the world is left as it is.
bool start_level(int, bool) { return false; }
