// The lobby, chat and the game's own network exchanges.
#pragma once

// The chat line over the world view, once a frame.
void draw_chat_ticker();
// Active rows of the network player list.
int count_network_players();
