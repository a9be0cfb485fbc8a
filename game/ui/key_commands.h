// The in-game key commands.
#pragma once
#include <cstdint>

// Once a frame with the modifier byte (1 Shift, 2 Ctrl, 4 Alt) and the last key.
void handle_game_key(uint8_t modifiers, uint8_t key);
