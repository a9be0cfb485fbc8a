#include "game/session/lobby.h"

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/session.h"
#include "game/session/commands.h"

// LEAST BODY: there is no chat to show; nothing is drawn.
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

int random_network_player()
{
    if (!is_network_game())
        return 0;
    const int active = count_network_players();
    if (active == 0)
        return 255;
    return nth_active_player(static_cast<int>(game_random() % static_cast<uint32_t>(active)) + 1);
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

// LEAST BODY: the in-game chat keeps no line.
void chat_type(uint8_t, int) {}
void chat_backspace(int) {}
void chat_send(int) {}
void chat_clear_line(int) {}
void chat_close() {}

// LEAST BODY (the network game issue): the chat line takes no keys.
void chat_key(uint8_t, uint8_t) {}
