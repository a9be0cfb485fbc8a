/*
 * Keeps one SessionState for the run. slot_active needs an index in 0..3 and a nonzero active
 * byte. player_works accepts only active slots in a network game, and otherwise only player 0.
 */
#include "game/core/session.h"

SessionState& session_state()
{
    static SessionState state;
    return state;
}

void session_state_reset() { session_state() = SessionState{}; }

bool slot_active(int player)
{
    return player >= 0 && player < MAX_PLAYERS && session_state().players[player].active != 0;
}

bool player_works(int player)
{
    if (player < 0 || player >= MAX_PLAYERS)
        return false;
    return is_network_game() ? slot_active(player) : player == 0;
}
