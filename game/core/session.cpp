#include "game/core/session.h"

SessionState& session_state()
{
    static SessionState state;
    return state;
}

void session_state_reset() { session_state() = SessionState{}; }
