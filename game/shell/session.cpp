/*
 * A single shared session record; reset leaves one player, and more means network.
 */
#include "game/shell/session.h"

SessionState& session_state()
{
    static SessionState state;
    return state;
}

void session_state_reset()
{
    session_state() = SessionState{};
    session_state().player_count = 1;
}

bool is_network_game() { return session_state().player_count > 1; }
