#include "game/core/session.h"

SessionState& session_state()
{
    static SessionState state;
    return state;
}

void session_state_reset() { session_state() = SessionState{}; }

bool player_works(int player)
{
    if (player < 0 || player >= MAX_PLAYERS)
        return false;
    return is_network_game() ? session_state().slot_active[player] != 0 : player == 0;
}
