// The session: saving and loading, speed and pause, quitting, chat, the
// calendar jumps, the opening countdown and the level's end.
#include "game/session/handlers.h"

#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/display/cursor.h"
#include "game/display/main_loop_state.h"
#include "game/files/save_game.h"
#include "game/session/game_clock.h"
#include "game/session/lobby.h"
#include "game/sim/level_tables.h"
#include "game/sim/patients.h"
#include "game/sim/sim_state.h"
#include "game/sim/staff.h"
#include "game/sound/music.h"
#include "game/sound/sound.h"
#include "game/ui/confirm_box.h"
#include "game/ui/info_box.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/panels.h"
#include "game/ui/screens/level_end.h"
#include "game/ui/screens/save_slots.h"
#include "game/ui/window_system.h"
#include "game/world/rooms.h"
#include "net/network.h"

namespace {

constexpr int PAUSE_INDICATOR_FRAMES = 50;

} // namespace

bool cmd_save_game(int p, CommandRecord& r)
{
    // A network game is never saved to a file; what comes before a save
    // (putting down the person in hand) would run on this machine alone and
    // part it from the others.
    if (!is_local_player(p) || is_network_game())
        return false;
    const int slot = r.arg1 & 0xFF;
    if (slot_holds_game(slot)) {
        const Rodadezi* h = rodadezi_record(p);
        if (h && h->held_thing)
            put_back_carried_person(p);
        else if (window_state().carried_hire)
            return_to_hire_list(window_state().carried_hire);
        close_confirm_box(0);
        set_cursor_for_action(ACTION_NONE);
    }
    save_game(slot, SAVE_FILE);
    scan_save_slots();
    return false;
}

bool cmd_load_game(int p, CommandRecord& r)
{
    if (!is_local_player(p))
        return false;
    // The quick load also works in a full-screen dialog: the dialog is left
    // first, as for the quit box, since the level file the load reads takes
    // the pool's screen block that the dialog's pictures and pointer hold.
    // A network game loads no file, and its dialog stays.
    if (panel_screen_shown() && !is_network_game())
        leave_panel_screen(0, 1, 1);
    load_game(r.arg1 & 0xFF, SAVE_FILE);
    return false;
}

bool cmd_load_start_game(int p, CommandRecord& r)
{
    if (!is_local_player(p) || load_game(r.arg1 & 0xFF, SAVE_FILE))
        return false;
    const Rodadezi* h = rodadezi_record(p);
    const Room* room = room_record(h ? h->entrance_rooms[0] : 0);
    centre_view_on_cell(0, room ? room->door_cell : 0);
    main_loop_state().new_frame = 1;
    return false;
}

bool cmd_set_speed(int, CommandRecord& r)
{
    change_game_speed(static_cast<int16_t>(r.arg1));
    return false;
}

namespace {

// The paused flag flips; the local player hears and sees it.
void flip_pause(bool local)
{
    GameClock& g = game_clock();
    g.paused = g.paused ? 0 : 1;
    if (local) {
        if (g.paused) {
            stop_all_samples();
            pause_music();
        } else {
            resume_music();
        }
        show_pause_indicator(PAUSE_INDICATOR_FRAMES);
    }
}

// Once as many have asked as there are players watching the level end's
// screens, nobody watches them any more: they go on.
bool level_end_votes_complete()
{
    MainLoopState& m = main_loop_state();
    CommandState& s = command_state();
    if (s.level_end_pause_votes < m.level_end_players)
        return false;
    s.level_end_pause_votes = 0;
    m.level_end_players = 0;
    return true;
}

} // namespace

bool cmd_toggle_pause(int p, CommandRecord&)
{
    MainLoopState& m = main_loop_state();
    // At the level's end every network player has to ask for it.
    if (m.mode == MODE_LEVEL_END) {
        // Everyone has gone on already: a late vote changes nothing.
        if (m.level_end_players == 0)
            return false;
        ++command_state().level_end_pause_votes;
        if (!level_end_votes_complete())
            return false;
    }
    flip_pause(is_local_player(p));
    return false;
}

void level_end_players_left(int players)
{
    MainLoopState& m = main_loop_state();
    if (m.mode != MODE_LEVEL_END || m.level_end_players == 0 || players >= m.level_end_players)
        return;
    // A player who left the game while the screens showed will never ask
    // for it to go on: those still in the game are enough.
    m.level_end_players = static_cast<uint8_t>(players > 0 ? players : 1);
    if (level_end_votes_complete())
        flip_pause(true);
}

bool cmd_quit(int p, CommandRecord&)
{
    if (is_local_player(p) && window_state().open_kind == WINDOW_CONFIRM) {
        close_confirm_box(0);
        unlock_menu_bar();
    }
    if (is_network_game()) {
        GaNetwork_Stop();
        stop_music();
        player_state().player_count = 1;
        player_state().local_player = 0;
        choose_net_host(-1);
    }
    main_loop_state().quit = QUIT_TO_FRONT_END;
    return false;
}

bool cmd_player_quits(int p, CommandRecord& r)
{
    close_info_box();
    Rodadezi* h = rodadezi_record(p);
    if (r.arg1 != 1 || !h || h->in_game != IN_GAME)
        return false;
    clear_out_hospital(p);
    h->in_game = 0;
    r.sync = 0;
    if (is_local_player(p)) {
        close_confirm_box(0);
        GaNetwork_Stop();
        main_loop_state().quit = QUIT_TO_FRONT_END;
        // A player whom the game was decided against sees the loss's movie
        // on the way out; one who leaves of his own accord sees nothing.
        if (sim_state().game_decided == 1)
            set_end_of_level_letter_state(LETTER_LOST);
        end_of_level_letter_step();
        player_state().player_count = 1;
        player_state().local_player = 0;
    }
    choose_net_host(p);
    return false;
}

bool cmd_chat_send(int p, CommandRecord& r)
{
    // Only the recipients show the line; everyone clears it.
    if (r.arg1 & (1u << (static_cast<uint32_t>(local_player()) % MAX_PLAYERS)))
        chat_send(p);
    else
        chat_clear_line(p);
    return false;
}

bool cmd_chat_backspace(int p, CommandRecord&)
{
    chat_backspace(p);
    return false;
}

bool cmd_chat_type(int p, CommandRecord& r)
{
    chat_type(static_cast<uint8_t>(r.arg1), p);
    return false;
}

// Opening the chat posts this: the line starts empty. The chat stays open
// (closing it here would end every chat one exchange after it opened).
bool cmd_chat_clear(int p, CommandRecord&)
{
    chat_clear_line(p);
    return false;
}

bool cmd_skip_to_month_end(int, CommandRecord&)
{
    if (ControlBlock* c = control_block())
        c->day = static_cast<uint8_t>(month_length(c->month) - 1);
    return false;
}

bool cmd_skip_to_year_end(int, CommandRecord&)
{
    if (ControlBlock* c = control_block()) {
        c->month = 11;
        c->day = static_cast<uint8_t>(month_length(11) - 2);
        // The month index follows the date, as the month end keeps it.
        sim_state().month_index = static_cast<uint16_t>(c->year * 12 + c->month);
    }
    return false;
}

bool cmd_reset_countdown(int p, CommandRecord&)
{
    // In a network game the countdown's stop byte holds the focus disease.
    if (!is_network_game()) {
        if (Rodadezi* h = rodadezi_record(p)) {
            h->opening_countdown = 0;
            h->open = 1;
        }
    }
    if (!is_local_player(p))
        post_advisor_event(ADVISOR_HOSPITAL_OPENS, p);
    return false;
}

bool cmd_save_cancelled(int p, CommandRecord& r)
{
    if (is_local_player(p)) {
        close_confirm_box(0);
        previous_pointer();
        mark_slot_used(r.arg1 & 0xFF);
        scan_save_slots();
    }
    return false;
}

bool cmd_game_decided(int p, CommandRecord&)
{
    sim_state().game_decided = is_local_player(p) ? 0 : 1;
    return false;
}

bool cmd_restart_level(int p, CommandRecord&)
{
    if (is_local_player(p))
        close_confirm_box(0);
    restart_level();
    return false;
}

// The letter belongs to the machine that won; accepting ends the build step
// as the level changes, so the record runs again as CMD_END_BUILD.
bool cmd_letter_choice(int p, CommandRecord& r)
{
    if (!is_local_player(p) || !answer_letter(r.arg1))
        return false;
    r.code = CMD_END_BUILD;
    r.arg1 = 0;
    r.arg2 = 0;
    return true;
}
