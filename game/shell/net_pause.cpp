/*
 * Keeps one shared network-pause record, resets it to zeros, and reports whether any player's
 * pause flag is set.
 */
#include "game/shell/net_pause.h"

NetPauseState& net_pause_state()
{
    static NetPauseState state;
    return state;
}

void net_pause_state_reset() { net_pause_state() = NetPauseState{}; }

bool any_player_paused()
{
    for (uint8_t flag : net_pause_state().flags)
        if (flag)
            return true;
    return false;
}

// Seam until the wait box is built.
void draw_net_wait_box() {}
