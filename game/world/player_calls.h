// Player calls: what a hospital asks its player (kinds 1 to 8).
#pragma once
#include <cstdint>

constexpr int PLAYER_CALL_KINDS = 8;

// The removed call's argument, or 0; sequence 0 takes any call of the kind.
uint16_t remove_player_call(int kind, uint16_t sequence, int player);
int count_player_calls(int kind, uint16_t key, int player);
void archive_player_call(int kind);
void restore_player_call(int kind);
