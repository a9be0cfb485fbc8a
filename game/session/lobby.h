// The lobby, chat and the game's own network exchanges.
#pragma once
#include <cstdint>

// The chat line over the world view, once a frame.
void draw_chat_ticker();
// Active rows of the network player list.
int count_network_players();
// The n-th active slot (n from 1), or 255 when fewer are active.
int nth_active_player(int n);
// A network game's active player chosen by game_random, 255 when none is
// active; 0 in a single-player game.
int random_network_player();
// The host index becomes the first active slot other than `excluded`
// (-1 none); it stays when no slot is active.
void choose_net_host(int excluded);

// In-game chat, one line per player.
void chat_type(uint8_t key, int player);
void chat_backspace(int player);
// Appends the player's line to the ticker and clears it.
void chat_send(int player);
void chat_clear_line(int player);
// The local chat input closes.
void chat_close();

// A key typed while the in-game chat line is open.
void chat_key(uint8_t modifiers, uint8_t key);
