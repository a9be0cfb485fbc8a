// The in-game network pause.
#pragma once
#include <cstdint>

#include "game/shell/commands.h"

struct NetPauseState {
    // Per player: 0 running, 2 paused by command, 1 (local machine only) its
    // display went away while nobody else was paused.
    uint8_t flags[MAX_PLAYERS];
    uint16_t saved_mode; // the mode to return to when the last pause ends
};

NetPauseState& net_pause_state();
void net_pause_state_reset();

bool any_player_paused();
// The box listing the paused players, over the screen.
void draw_net_wait_box();
