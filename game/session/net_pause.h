// The in-game network pause.
#pragma once
#include <cstdint>

#include "game/session/commands.h"

struct NetPauseState {
    // Per player: 0 running, 2 paused by command, 1 (local machine only) its
    // display went away while nobody else was paused.
    uint8_t flags[MAX_PLAYERS];
    uint16_t saved_mode;  // the mode to return to when the last pause ends
    uint8_t pointer_kind; // the pointer kind shown again after the wait
};

NetPauseState& net_pause_state();
void net_pause_state_reset();

bool any_player_paused();
// CMD_NET_PAUSE and CMD_NET_RESUME of a player: the first pause saves the
// mode and enters MODE_NETWORK_WAIT; the last resume restores it.
void net_pause(int player);
void net_resume(int player);
// A paused player whom the library dropped (its program ended, its line
// cut) will never resume: its pause ends as its resume would end it.
void net_pause_players_left();
// Ends a network game that only one player is left in; true when it did.
bool drop_to_single_player();
// The box listing the paused players, over the screen.
void draw_net_wait_box();
