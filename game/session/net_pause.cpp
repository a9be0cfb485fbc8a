/*
 * Tracks which players have paused a network game, and holds the main loop in a waiting mode while
 * any of them has. net_pause sets a player's flag. On the first pause it also saves the loop mode
 * and pointer kind, then switches to MODE_NETWORK_WAIT. net_resume clears a flag, and restores
 * both saved values only once no flag remains. Pauses of players whose slots went inactive are
 * released through net_resume. drop_to_single_player ends the session once a single network player
 * is left.
 */
#include "game/session/net_pause.h"

#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/font_cache.h"
#include "game/display/main_loop_state.h"
#include "game/display/utilities.h"
#include "game/session/lobby.h"
#include "game/settings/options.h"
#include "game/sim/outcome.h"
#include "game/ui/screens/level_end.h"
#include "game/ui/window_system.h"
#include "game/view/dirty_cells.h"
#include "library/boxes.h"
#include "library/screen.h"
#include "library/text.h"
#include "net/network.h"

namespace {

constexpr int POINTER_WAITING = 9;
constexpr int WAIT_FONT = 29;
constexpr int32_t NAME_GAP = 10;
constexpr int32_t BOX_MARGIN = 40;
constexpr uint8_t DESERTED_LEVEL = 12;
constexpr uint8_t DESERTED_OUTCOME = 6;

const char* paused_name(int player)
{
    const Rodadezi* h = rodadezi_record(player);
    // A paused slot without a hospital record still takes a line, drawn with an empty name.
    return h ? h->name : "";
}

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
    // The unsigned cast keeps a negative index in range; -1 becomes 4294967295, and modulo 4 that
    // is slot 3.
    s.flags[static_cast<unsigned>(player) % MAX_PLAYERS] = 2;
    MainLoopState& m = main_loop_state();
    // A later pause only adds its flag. Saving again here would store the wait mode as saved_mode,
    // and the final resume could then never leave it.
    if (m.mode == MODE_NETWORK_WAIT)
        return;
    s.pointer_kind = cursor_state().pointer_kind;
    // The pointer kind is saved in any mode, but the waiting pointer is selected only in game
    // mode; resume restores the saved kind either way.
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
    // The whole screen is marked dirty so the wait box is redrawn away, even when the mode was
    // left as it was.
    mark_screen_dirty(0, 0, display_width(), display_height(), 3);
}

void net_pause_players_left()
{
    NetPauseState& s = net_pause_state();
    // Each resume clears one flag; the mode comes back only with the last one.
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (s.flags[p] && !slot_active(p))
            net_resume(p);
}

void draw_net_wait_box()
{
    GaScreen& screen = ga_screen();
    const int32_t sw = screen.screen_width;
    const int32_t sh = screen.screen_height;
    select_font(WAIT_FONT);
    GaTextSetWindow(0, 0, sw, sh);
    GaTextSetOrigin(0, 0, sw);
    GaScreenSetGraphicsWindow(0, 0, sw, sh);
    const int32_t h = GaTextStringHeight("A");
    int n = 0;
    int32_t w = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!net_pause_state().flags[p])
            continue;
        ++n;
        const int32_t width = GaTextStringWidth(paused_name(p));
        w = width > w ? width : w;
    }
    // The total height is n lines with gaps between them, not after the last; two names at h 10
    // give 2 × 20 − 10 = 30.
    const int32_t t = n * (h + NAME_GAP) - NAME_GAP;
    const int32_t x = (sw - w) / 2;
    const int32_t y = (sh - t) / 2;
    const uint8_t* colours = interface_colours().colours;
    screen.draw_flags = 0;
    // A filled white box is drawn first, then a black outline over the same rectangle, with
    // BOX_MARGIN around the centred text.
    GaDrawBox(x - BOX_MARGIN, y - BOX_MARGIN, w + 2 * BOX_MARGIN, t + 2 * BOX_MARGIN, colours[INTERFACE_WHITE]);
    screen.draw_flags = GA_DRAW_OUTLINE;
    GaDrawBox(x - BOX_MARGIN, y - BOX_MARGIN, w + 2 * BOX_MARGIN, t + 2 * BOX_MARGIN, colours[INTERFACE_BLACK]);
    screen.draw_flags = 0;
    int line = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (net_pause_state().flags[p])
            GaTextDraw(x, y + line++ * (h + NAME_GAP), paused_name(p));
    mark_screen_dirty(0, 0, sw, sh, 3);
}

bool drop_to_single_player()
{
    // This applies only when exactly one active network row is left.
    if (count_network_players() != 1)
        return false;
    close_game_windows();
    close_open_window();
    if (Rodadezi* own = rodadezi_record(local_player()))
        own->in_game = 0;
    GaNetwork_Stop();
    main_loop_state().quit = QUIT_TO_FRONT_END;
    // The level number and outcome are set before the letter state, and the step runs on them.
    // Only after that does the session become single player, with local player 0.
    shell_options().level_number = DESERTED_LEVEL;
    level_outcome().outcome = DESERTED_OUTCOME;
    set_end_of_level_letter_state(DESERTED_OUTCOME);
    end_of_level_letter_step();
    player_state().player_count = 1;
    player_state().local_player = 0;
    return true;
}
