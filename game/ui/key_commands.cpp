#include "game/ui/key_commands.h"

// Seam until the key commands are built: no key acts.
void handle_game_key(uint8_t, uint8_t) {}
