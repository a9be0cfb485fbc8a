// Who plays: the number of players (more than one is a network game) and
// which of the four hospitals is this machine's own.
#pragma once
#include <cstdint>

constexpr int MAX_PLAYERS = 4;

struct PlayerState {
    int32_t local_player;  // 0..3: the hospital this machine's player runs
    uint8_t player_count;  // 1 in a single-player game
};

PlayerState& player_state();
// One player, the first hospital.
void player_state_reset();

int local_player();
bool is_local_player(int player);
bool is_network_game();
