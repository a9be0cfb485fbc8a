#include "game/shell/lobby.h"

#include "game/shell/commands.h"
#include "game/shell/session.h"

// Draws nothing: there is no chat to show yet.
void draw_chat_ticker() {}

int count_network_players()
{
    int n = 0;
    for (uint8_t active : session_state().slot_active)
        n += active ? 1 : 0;
    return n;
}

int nth_active_player(int n)
{
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (session_state().slot_active[p] && --n == 0)
            return p;
    return 255;
}

void choose_net_host(int excluded)
{
    SessionState& s = session_state();
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (p != excluded && s.slot_active[p]) {
            s.host_index = static_cast<uint8_t>(p);
            return;
        }
    }
}

// Keep no line: the in-game chat does nothing yet.
void chat_type(uint8_t, int) {}
void chat_backspace(int) {}
void chat_send(int) {}
void chat_clear_line(int) {}
void chat_close() {}
