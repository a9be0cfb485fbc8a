#include "game/ui/key_commands.h"

// LEAST BODY: no key acts.
void handle_game_key(uint8_t, uint8_t) {}
