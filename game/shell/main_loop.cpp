#include "game/shell/main_loop.h"

#include "game/core/random.h"
#include "game/core/session.h"
#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/screenshot.h"
#include "game/display/utilities.h"
#include "game/files/save_game.h"
#include "game/frontend/front_end.h"
#include "game/frontend/game_setup.h"
#include "game/frontend/level_start.h"
#include "game/frontend/load_screen.h"
#include "game/frontend/network_setup_screen.h"
#include "game/frontend/new_game.h"
#include "game/session/commands.h"
#include "game/session/game_clock.h"
#include "game/session/lobby.h"
#include "game/session/net_pause.h"
#include "game/settings/options.h"
#include "game/settings/text.h"
#include "game/shell/pause_shade.h"
#include "game/shell/startup.h"
#include "game/sim/outcome.h"
#include "game/sim/sim_state.h"
#include "game/sound/ambient_sound.h"
#include "game/sound/announcer.h"
#include "game/sound/music.h"
#include "game/sound/sound.h"
#include "game/sound/thing_sounds.h"
#include "game/ui/confirm_box.h"
#include "game/ui/high_scores.h"
#include "game/ui/info_box.h"
#include "game/ui/key_commands.h"
#include "game/ui/menus.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/panels.h"
#include "game/ui/screens/awards_screen.h"
#include "game/ui/screens/fax.h"
#include "game/ui/screens/full_screens.h"
#include "game/ui/screens/hall_of_fame.h"
#include "game/ui/screens/level_end.h"
#include "game/ui/screens/town_map.h"
#include "game/ui/tooltips.h"
#include "game/ui/window_system.h"
#include "game/view/dirty_cells.h"
#include "game/view/screen_layout.h"
#include "game/view/view_mouse.h"
#include "game/view/world_view.h"
#include "game/world/blueprints.h"
#include "game/world/map.h"
#include "game/world/placement_area.h"
#include "game/world/sounds.h"
#include "game/world/thing_loop.h"
#include "game/world/things.h"
#include "library/clock.h"
#include "library/keyboard.h"
#include "platform/clock.h"
#include "platform/input.h"

namespace {

constexpr int INFO_LEVEL_START = 1;
constexpr int INFO_NETWORK = 2;
constexpr int INFO_NET_MESSAGE = 3;
constexpr int PALETTE_FADE_STEPS = 10;
constexpr int WHOLE_FRAMES_AFTER_RESUME = 15;
constexpr uint32_t DRIFT_SEED_BITS = 0x00010001;
constexpr int DRIFT_CELL = 64; // the map's middle, column and row

uint8_t last_key() { return ga_keyboard_state().key_state.last_scan_code; }

bool game_mode_handlers()
{
    const MainLoopState& m = main_loop_state();
    redraw_game_screen();
    draw_chat_ticker();
    menu_bar_mouse();
    handle_game_key(m.modifiers, last_key());
    window_mouse();
    clear_area_highlight();
    game_view_mouse();
    run_advisor();
    next_music_track();
    update_thing_sounds();
    relock_pool_blocks();
    update_ambient_sounds();
    announcer_step();
    refresh_inactive_views();
    draw_windows();
    draw_open_menu_lists();
    process_commands();
    draw_pause_shade();
    draw_tooltip();
    return true;
}

bool dialog_handlers()
{
    run_fullscreen_dialog();
    handle_game_key(main_loop_state().modifiers, last_key());
    relock_pool_blocks();
    draw_tooltip();
    process_commands();
    return true;
}

bool front_end_handlers()
{
    run_front_end();
    relock_pool_blocks();
    process_commands();
    return true;
}

bool level_start_handlers()
{
    if (!run_level_start())
        return false;
    relock_pool_blocks();
    process_commands();
    return true;
}

bool town_map_handlers()
{
    town_map_screen();
    window_mouse();
    town_map_keys();
    town_map_click();
    relock_pool_blocks();
    process_commands();
    return true;
}

bool network_setup_handlers()
{
    run_network_setup();
    relock_pool_blocks();
    return true;
}

bool load_save_handlers()
{
    run_load_screen();
    relock_pool_blocks();
    update_thing_sounds();
    return true;
}

bool level_end_handlers()
{
    run_level_end();
    update_thing_sounds();
    relock_pool_blocks();
    draw_tooltip();
    process_commands();
    return true;
}

bool fax_handlers()
{
    fax_screen_step();
    relock_pool_blocks();
    update_thing_sounds();
    draw_tooltip();
    process_commands();
    return true;
}

bool game_setup_handlers()
{
    run_game_setup();
    relock_pool_blocks();
    update_thing_sounds();
    process_commands();
    return true;
}

bool game_modal_handlers()
{
    redraw_game_screen();
    draw_chat_ticker();
    window_mouse();
    confirm_box_keys();
    run_advisor();
    relock_pool_blocks();
    announcer_step();
    update_thing_sounds();
    refresh_inactive_views();
    draw_windows();
    draw_open_menu_lists();
    process_commands();
    draw_tooltip();
    return true;
}

bool win_wait_handlers()
{
    copy_level_end_state();
    end_of_level_letter_step();
    process_commands();
    return true;
}

bool network_wait_handlers()
{
    network_wait_step(true);
    return true;
}

using ModeHandlers = bool (*)();

constexpr ModeHandlers MODE_HANDLERS[MODE_TABLE_SIZE] = {
    game_mode_handlers,     // MODE_GAME
    dialog_handlers,        // MODE_DIALOG
    front_end_handlers,     // MODE_FRONT_END
    level_start_handlers,   // MODE_LEVEL_START
    town_map_handlers,      // MODE_TOWN_MAP
    network_setup_handlers, // MODE_NETWORK_SETUP
    load_save_handlers,     // MODE_LOAD_SAVE
    nullptr,
    level_end_handlers,     // MODE_LEVEL_END
    fax_handlers,           // MODE_FAX
    game_setup_handlers,    // MODE_GAME_SETUP
    game_modal_handlers,    // MODE_GAME_MODAL
    win_wait_handlers,      // MODE_WIN_WAIT
    network_wait_handlers,  // MODE_NETWORK_WAIT
    town_map_handlers,      // MODE_BID
    nullptr,
};

bool run_mode_handlers()
{
    const uint16_t mode = main_loop_state().mode;
    if (mode >= MODE_TABLE_SIZE || !MODE_HANDLERS[mode])
        return true;
    return MODE_HANDLERS[mode]();
}

void show_frame()
{
    MainLoopState& m = main_loop_state();
    if (frame_copies_dirty_cells_only()) {
        flip_dirty_cells();
        return;
    }
    display_copy_whole();
    if (m.whole_frames > 0)
        --m.whole_frames;
}

void serve_palette_fades()
{
    MainLoopState& m = main_loop_state();
    InterfaceColours& colours = interface_colours();
    if (m.pending_palette) {
        fade_palette(m.pending_palette, PALETTE_FADE_STEPS, FADE_WHOLE);
        colours.current_palette = m.pending_palette;
        pick_interface_colours();
        m.pending_palette = nullptr;
    }
    if (m.fade_to_black) {
        fade_palette(nullptr, PALETTE_FADE_STEPS, FADE_WHOLE);
        m.fade_to_black = 0;
    }
    if (m.immediate_palette) {
        display_write_palette(m.immediate_palette);
        colours.current_palette = m.immediate_palette;
        pick_interface_colours();
        m.immediate_palette = nullptr;
    }
}

// A fade holds the program up for its steps; the world's pacing does not
// count that time, so the next frame and the next tick come as if it had
// taken none. Otherwise the frame after a fade starts a whole frame late
// against the frame clock, the one after it finds no time gone since its
// tick and skips one, and a replay played back (which runs no fade) no
// longer ticks alike.
void serve_palette_requests()
{
    const MainLoopState& m = main_loop_state();
    if (!m.pending_palette && !m.fade_to_black) {
        serve_palette_fades();
        return;
    }
    const uint32_t start = GaTimerMilliseconds();
    serve_palette_fades();
    const uint32_t spent = GaTimerMilliseconds() - start;
    main_loop_state().last_frame_time += spent;
    game_clock().last_tick_time += spent;
}

void serve_info_boxes()
{
    const MainLoopState& m = main_loop_state();
    if (!m.info_level_start && !m.info_network && !m.info_net_message)
        return;
    const uint16_t tool = cursor_state().tool_mode;
    if (m.mode != MODE_GAME || count_windows() != 0 || window_state().person_window_open ||
        tool == TOOL_CARRY_STAFF || tool == TOOL_INFO_BOX || sim_state().game_decided)
        return;
    show_pending_info_box();
}

void serve_quit_word()
{
    MainLoopState& m = main_loop_state();
    if (m.quit == QUIT_TO_FRONT_END) {
        enter_front_end_from_game(FRONT_END_AFTER_GAME_STATE);
        m.quit = QUIT_NONE;
        save_game(SAVE_SLOT_LEAVE, -1);
        stop_music();
        // A game started from the command line ends the program here.
        if (shell_options().direct_start)
            m.quit = QUIT_TO_FRONT_END;
    } else if (m.quit == QUIT_GAME_STARTED) {
        shell_options().start_at_level = 1;
        m.new_frame = 1;
        m.quit = QUIT_NONE;
    }
}

// The network tests' drift (HOSPITAL_DRIFT_TICK): the main seed and the
// litter of one cell change on this machine alone, once.
void drift_if_due()
{
    MainLoopState& m = main_loop_state();
    if (!m.drift_tick || game_clock().tick < m.drift_tick)
        return;
    m.drift_tick = 0;
    random_state().main_seed ^= DRIFT_SEED_BITS;
    if (MapCell* cell = map_cell_at(DRIFT_CELL, DRIFT_CELL))
        cell->tile_bits ^= 1;
}

// The network tests' time away from the display (HOSPITAL_DISPLAY_AWAY):
// after the frame whose tick reaches the set tick the display is switched
// away from the game, as a script's "display off" does, and back once the
// set number of frames more have run. Once.
void switch_display_if_due()
{
    MainLoopState& m = main_loop_state();
    if (m.display_away) {
        if (m.display_away_frames == 0 || --m.display_away_frames == 0) {
            platform::input().switch_display(false);
            m.display_away = 0;
        }
        return;
    }
    if (!m.display_away_tick || game_clock().tick < m.display_away_tick)
        return;
    m.display_away_tick = 0;
    m.display_away = 1;
    platform::input().switch_display(true);
}

// The network tests' tick report (HOSPITAL_TICK_REPORT): a line after each
// frame whose tick passes a multiple of the report's step, with the players
// still in the game, so that a test can act at a moment of game time and
// see when a player was dropped. A new level starts the count again.
void report_tick_if_due()
{
    MainLoopState& m = main_loop_state();
    if (!m.tick_report)
        return;
    const uint32_t tick = game_clock().tick;
    const uint32_t mark = tick / m.tick_report;
    if (mark < m.reported_tick)
        m.reported_tick = mark;
    if (mark <= m.reported_tick)
        return;
    m.reported_tick = mark;
    console_print("tick %u: %d players, frame %u\n", static_cast<unsigned>(tick),
                  is_network_game() ? count_network_players() : 1, static_cast<unsigned>(m.frames_run));
}

// Closing the window, or a frame limit (headless runs), ends the loop as
// the program's quit does; true when one of them has come.
bool count_frame()
{
    MainLoopState& m = main_loop_state();
    ++m.frames_run;
    drift_if_due();
    switch_display_if_due();
    report_tick_if_due();
    const uint32_t presents = display_presents();
    if (presents != m.presents_seen) {
        m.presents_seen = presents;
        m.last_present_frame = m.frames_run;
    }
    const bool limit_reached =
        (m.frame_limit && m.frames_run >= m.frame_limit) || (m.tick_limit && game_clock().tick >= m.tick_limit);
    const bool ended = limit_reached || display_close_requested();
    if (ended && m.quit == QUIT_NONE)
        m.quit = QUIT_PROGRAM;
    return ended;
}

} // namespace

bool frame_copies_dirty_cells_only()
{
    const MainLoopState& m = main_loop_state();
    const bool world_mode = m.mode == MODE_GAME || m.mode == MODE_GAME_MODAL;
    return world_mode && startup_state().video_mode == 13 && m.whole_frames == 0;
}

void enter_front_end_from_game(uint8_t front_end_step)
{
    close_game_windows();
    close_open_window();
    front_end_state().state = front_end_step;
    main_loop_state().mode = MODE_FRONT_END;
    fade_out_palette();
    display_clear_work_buffer();
    display_copy_whole();
}

bool run_inner_frame()
{
    wait_frame();
    display_copy_whole();
    ++main_loop_state().frame_count;
    count_frame();
    return main_loop_state().quit == QUIT_NONE;
}

// A screen's own loop may run while the quit word already leads back to the
// front end; only the program's end stops it. The loop holds the game's
// clock still, so a run bounded by game ticks (HOSPITAL_TICKS) would never
// reach its bound there: such a run leaves the loop at once.
bool run_screen_frame()
{
    wait_frame();
    display_copy_whole();
    MainLoopState& m = main_loop_state();
    ++m.frame_count;
    return !count_frame() && m.quit != QUIT_PROGRAM && m.tick_limit == 0;
}

namespace {

// The world's step of the frame's tick: the things and the blueprints, and
// at the maximum speed (or for a single extra tick) two more steps, each
// with its tick.
void step_world()
{
    MainLoopState& m = main_loop_state();
    GameClock& g = game_clock();
    update_things(1, THING_COUNT);
    finish_pending_blueprints();
    ++m.world_steps;
    if (g.repeat_steps || g.single_extra_tick) {
        for (int i = 0; i < 2; ++i) {
            update_things(1, THING_COUNT);
            finish_pending_blueprints();
            ++m.world_steps;
            game_tick();
        }
        g.single_extra_tick = 0;
    }
}

bool world_may_step()
{
    return !game_clock().paused && view_state().anim_tables_loaded && main_loop_state().quit != QUIT_TO_FRONT_END;
}

} // namespace

void frame_tick()
{
    MainLoopState& m = main_loop_state();
    GameClock& g = game_clock();
    m.sim_flag = mode_simulates(m.mode);
    if (!m.sim_flag)
        return;
    if (g.step_after_load && world_may_step()) {
        g.step_after_load = 0;
        step_world();
    }
    game_tick();
}

void world_step()
{
    MainLoopState& m = main_loop_state();
    GameClock& g = game_clock();
    if (m.sim_flag && !g.tick_skipped && world_may_step())
        step_world();
    g.step_due = 0;
}

uint8_t read_modifier_keys()
{
    const uint8_t* keys = ga_keyboard_state().key_state.keys;
    uint8_t modifiers = 0;
    if (keys[KEY_LEFT_SHIFT] || keys[KEY_RIGHT_SHIFT])
        modifiers |= MODIFIER_SHIFT;
    if (keys[KEY_LEFT_CTRL] || keys[KEY_RIGHT_CTRL])
        modifiers |= MODIFIER_CTRL;
    if (keys[KEY_LEFT_ALT] || keys[KEY_RIGHT_ALT])
        modifiers |= MODIFIER_ALT;
    return modifiers;
}

void wait_frame()
{
    MainLoopState& m = main_loop_state();
    uint32_t now = GaTimerMilliseconds();
    while (now - m.last_frame_time < FRAME_MS) {
        // Sleep for the rest of the frame; the clock wakes us (and pumps
        // input) rather than being read in a tight loop.
        platform::clock().sleep_ms(FRAME_MS - (now - m.last_frame_time));
        now = GaTimerMilliseconds();
    }
    m.last_frame_time = now;
}

bool change_resolution(int mode)
{
    if (mode != RESOLUTION_LOW && mode != RESOLUTION_HIGH)
        return false;
    int x = 0;
    int y = 0;
    pointer_position(x, y);
    if (mode != startup_state().video_mode) {
        if (mode == RESOLUTION_LOW) {
            x = x / 2;
            y = y * 5 / 12;
        } else {
            x = x * 2;
            y = y * 12 / 5;
        }
    }
    if (!set_video_mode(nullptr, mode))
        return false;
    pointer_install(cursor_state().pointer_kind, x, y);
    return true;
}

void run_fullscreen_dialog()
{
    switch (main_loop_state().dialog_number) {
    case 0:
        bank_statement_screen();
        break;
    case 1:
        draw_casebook();
        break;
    case 2:
        policy_screen_step();
        break;
    case 3:
        research_screen_step();
        break;
    case 4:
        draw_graphs_screen();
        break;
    case 5:
        staff_management_screen();
        break;
    case 6:
        bank_manager_screen();
        break;
    case 7:
        status_report_step();
        break;
    case 13:
        awards_screen();
        break;
    default:
        local_command().code = CMD_CLOSE_DIALOG;
        break;
    }
}

void run_level_end()
{
    MainLoopState& m = main_loop_state();
    switch (m.level_end_state) {
    case 0:
        if (is_network_game()) {
            m.level_end_state = 2;
            m.level_end_players = static_cast<uint8_t>(count_network_players());
        } else {
            update_high_scores();
            m.level_end_state = 1;
            m.level_end_players = 1;
        }
        game_clock().paused = 1;
        stop_all_samples();
        break;
    case 1:
        hall_of_fame_screen();
        break;
    case 2:
        awards_screen();
        break;
    case 3:
        m.level_end_state = 4;
        break;
    case 4:
        copy_level_end_state();
        check_level_outcome();
        if (m.level_end_state == 4)
            restore_ui_mode();
        break;
    case 5:
    case 6:
    case 7:
        end_of_level_letter_step();
        break;
    default:
        break;
    }
}

void check_display_active()
{
    if (!is_network_game())
        return;
    MainLoopState& m = main_loop_state();
    NetPauseState& pause = net_pause_state();
    uint8_t& local_flag = pause.flags[static_cast<uint32_t>(player_state().local_player) % MAX_PLAYERS];
    if (!display_is_active()) {
        if (local_flag == 0) {
            local_command().code = CMD_NET_PAUSE;
            local_flag = any_player_paused() ? 2 : 1;
            // Under another player's pause the mode to return to is saved
            // already; saving the wait mode would keep the game waiting.
            if (m.mode != MODE_NETWORK_WAIT) {
                pause.saved_mode = m.mode;
                m.mode = MODE_NETWORK_WAIT;
            }
            pause_music();
        }
    } else if (local_flag) {
        local_command().code = CMD_NET_RESUME;
        m.whole_frames = WHOLE_FRAMES_AFTER_RESUME;
        resume_music();
    }
}

void network_wait_step(bool draw)
{
    MainLoopState& m = main_loop_state();
    NetPauseState& pause = net_pause_state();
    if (pause.flags[static_cast<uint32_t>(player_state().local_player) % MAX_PLAYERS] == 1) {
        game_tick();
        m.sim_flag = 1;
    }
    if (draw) {
        if (pause.saved_mode == MODE_GAME || pause.saved_mode == MODE_GAME_MODAL)
            redraw_game_screen();
        else
            display_fill_whole(interface_colours().dark);
        draw_net_wait_box();
    }
    process_commands();
}

void show_pending_info_box()
{
    if (tutorial_state().running)
        return;
    MainLoopState& m = main_loop_state();
    pointer_clear_press_latches();
    if (!is_network_game()) {
        show_info_box(INFO_LEVEL_START, shell_options().level_number);
        m.info_level_start = 0;
    } else if (m.info_net_message) {
        if (m.info_net_message == 3)
            play_sound_effect(SOUND_GENERAL, Sound::GOOD_NEWS, -1, -1);
        show_info_box(INFO_NET_MESSAGE, m.info_net_message);
        m.info_net_message = 0;
    } else {
        show_info_box(INFO_NETWORK, m.info_network);
        m.info_network = 0;
    }
}

bool run_frame()
{
    MainLoopState& m = main_loop_state();
    m.frame_time = GaTimerMilliseconds();
    m.modifiers = read_modifier_keys();
    // Before anything draws, and before a resolution change moves the
    // buffer's rows.
    lift_pause_shade();

    if (m.pending_resolution) {
        if (!change_resolution(m.pending_resolution))
            return false;
        m.pending_resolution = 0;
    }

    check_display_active();

    if (display_lock()) {
        frame_tick();
        ++m.frame_count;
        const bool go_on = run_mode_handlers();
        display_unlock();
        if (!go_on)
            return false;
    } else {
        frame_tick();
        if (m.mode == MODE_NETWORK_WAIT)
            network_wait_step(false);
        else
            mark_screen_dirty(0, 0, display_width(), display_height(), 1);
    }

    if (m.screenshot_request) {
        if (m.screenshot_request == 1)
            m.screenshot_request = 0;
        pointer_draw_into_buffer();
        take_screenshot();
        pointer_remove_from_buffer();
    }

    wait_frame();
    show_frame();
    world_step();
    serve_palette_requests();
    serve_info_boxes();
    serve_quit_word();
    return true;
}

void run_game()
{
    MainLoopState& m = main_loop_state();
    rate_drive_speed();
    start_new_game();
    if (shell_options().direct_start) {
        m.mode = MODE_GAME;
        game_clock().paused = 0;
        prepare_direct_start_screen();
    } else {
        m.mode = MODE_FRONT_END;
        front_end_state().state = FRONT_END_START_STATE;
    }
    process_commands();

    m.frames_run = 0;
    while (m.quit == QUIT_NONE) {
        if (!run_frame())
            break;
        count_frame();
    }
    end_music_sequence();
}
