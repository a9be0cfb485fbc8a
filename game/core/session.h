// The network session: the network library's rows of the players (which
// slots are occupied, and by whom) and whose record counts as the host's.
// The number of players is in game/core/players.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/core/players.h"

constexpr int SESSION_NAME_SIZE = 32;

// One player slot as the network library fills it: the session room hands
// the rows to the library as its player-information array, so they are the
// one record of who takes part (the layout is checked there against the
// library's own row).
struct SessionPlayer {
    char name[SESSION_NAME_SIZE];
    uint32_t active;
};
static_assert(sizeof(SessionPlayer) == 36);
static_assert(offsetof(SessionPlayer, active) == 32);

struct SessionState {
    SessionPlayer players[MAX_PLAYERS];
    uint8_t host_index; // whose record is treated as the host's
};

SessionState& session_state();
// No network slots.
void session_state_reset();
// Whether a slot is occupied; false for an index outside the four.
bool slot_active(int player);

// Whether the player's per-player periodic work runs: player 0 alone in a
// single-player game (the rivals run their own way), every connected
// player in a network game.
bool player_works(int player);
