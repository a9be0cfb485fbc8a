#include "game/shell/lobby.h"

#include "game/shell/session.h"

// Seam until the lobby is built: no chat.
void draw_chat_ticker() {}

int count_network_players()
{
    int n = 0;
    for (uint8_t active : session_state().slot_active)
        n += active ? 1 : 0;
    return n;
}
