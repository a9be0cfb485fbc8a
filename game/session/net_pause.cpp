#include "game/session/net_pause.h"

#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/main_loop_state.h"
#include "game/view/dirty_cells.h"

namespace {

constexpr int POINTER_WAITING = 9;

} // namespace

NetPauseState& net_pause_state()
{
    static NetPauseState state;
    return state;
}

void net_pause_state_reset() { net_pause_state() = NetPauseState{}; }

bool any_player_paused()
{
    for (uint8_t flag : net_pause_state().flags)
        if (flag)
            return true;
    return false;
}

void net_pause(int player)
{
    NetPauseState& s = net_pause_state();
    s.flags[static_cast<unsigned>(player) % MAX_PLAYERS] = 2;
    MainLoopState& m = main_loop_state();
    if (m.mode == MODE_NETWORK_WAIT)
        return;
    s.pointer_kind = cursor_state().pointer_kind;
    if (m.mode == MODE_GAME)
        select_cursor_sprite(POINTER_WAITING);
    s.saved_mode = m.mode;
    m.mode = MODE_NETWORK_WAIT;
}

void net_resume(int player)
{
    NetPauseState& s = net_pause_state();
    s.flags[static_cast<unsigned>(player) % MAX_PLAYERS] = 0;
    if (any_player_paused())
        return;
    // A resume that no pause went before (from a peer or a replay) leaves
    // the mode alone.
    MainLoopState& m = main_loop_state();
    if (m.mode == MODE_NETWORK_WAIT) {
        m.mode = s.saved_mode;
        select_cursor_sprite(s.pointer_kind);
    }
    mark_screen_dirty(0, 0, display_width(), display_height(), 3);
}

// LEAST BODY: no wait box is drawn, and a game whose peers are gone goes on
// as a network game.
void draw_net_wait_box() {}
bool drop_to_single_player() { return false; }
