/*
 * Keeps one PlayerState for the run; a reset zeroes it and then sets one player, so local_player
 * is 0 and is_network_game is false.
 */
#include "game/core/players.h"

PlayerState& player_state()
{
    static PlayerState state;
    return state;
}

void player_state_reset()
{
    player_state() = PlayerState{};
    player_state().player_count = 1;
}

int local_player() { return player_state().local_player; }

bool is_local_player(int player) { return player == player_state().local_player; }

bool is_network_game() { return player_state().player_count > 1; }
