/*
 * Drives the level start one frame at a time through the shared LevelStartState. run_level_start
 * runs the current state's step, then, while the mode is still MODE_LEVEL_START, the key step
 * (only for a frame that began in the briefing state) and the click step. Entering leaves the
 * front end's panel screen and frees the resolution sprites. brief plays the movie and readies
 * translucency, keyboard and pointer. The opening state waits for the zoom boxes and the briefing
 * state types the text. A click, a chosen level or a rested pointer calls begin_level, and the
 * next frame's start_the_level switches to MODE_GAME.
 */
#include "game/frontend/level_start.h"

#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/game_keyboard.h"
#include "game/display/interface_drawing.h"
#include "game/display/main_loop_state.h"
#include "game/display/resolution_sprites.h"
#include "game/display/startup_state.h"
#include "game/display/utilities.h"
#include "game/files/level_file.h"
#include "game/frontend/briefing_text.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_steps.h"
#include "game/frontend/frontend_hooks.h"
#include "game/frontend/game_setup.h"
#include "game/frontend/new_game.h"
#include "game/session/commands.h"
#include "game/settings/options.h"
#include "game/settings/text.h"
#include "game/sound/announcer.h"
#include "game/sound/movies.h"
#include "game/sound/sound.h"
#include "game/ui/menus.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/panels.h"
#include "game/ui/screens/parcel_table.h"
#include "game/view/dirty_cells.h"
#include "game/view/layout_entries.h"
#include "game/view/screen_layout.h"
#include "game/view/world_view.h"
#include "game/view/zoom_boxes.h"
#include "game/world/interface_hooks.h"
#include "game/world/sounds.h"
#include "library/boxes.h"
#include "library/keyboard.h"
#include "library/movie.h"
#include "library/palette.h"
#include "library/screen.h"
#include "library/text.h"
#include "library/translucency.h"

// Made on first use with a full rest countdown, since a countdown of zero would start the level on
// the first frame the click step runs.
LevelStartState& level_start_state()
{
    static LevelStartState state = [] {
        LevelStartState init{};
        init.rest_countdown = REST_FRAMES;
        return init;
    }();
    return state;
}

void level_start_state_reset()
{
    // Assigning a zeroed state clears the countdown too, so it is refilled to match the first-use
    // value.
    level_start_state() = LevelStartState{};
    level_start_state().rest_countdown = REST_FRAMES;
}

namespace {

// The briefing movie is level + 7, so level 3 plays movie 10.
constexpr int BRIEFING_MOVIE_BASE = 7;
// Levels 12 and up get the late briefing sound.
constexpr int LATE_LEVELS = 12;
constexpr uint8_t BRIEFING_TRANSLUCENCY = 25;
constexpr uint8_t GAME_TRANSLUCENCY = 66;
constexpr int POINTER_WAIT = 9;
constexpr int POINTER_CHOSEN = 21;
constexpr int POINTER_GAME = 0;
constexpr uint8_t KEY_ESC = 1;
constexpr uint8_t KEY_C = 46;
constexpr int WHOLE_SCREEN_FRAMES = 3;
constexpr int FADE_STEPS = 10;

uint8_t level_number() { return shell_options().level_number; }

// The level number and hospital 0's level, set together.
void set_level(int level)
{
    shell_options().level_number = static_cast<uint8_t>(level);
    // Without a record for hospital 0 only the options' level number is set.
    if (Rodadezi* hospital = rodadezi_record(0))
        hospital->level = static_cast<uint8_t>(level);
}

uint8_t hospital_zero_level()
{
    // A missing record reads as level 0, which begin_level treats as no level chosen.
    const Rodadezi* hospital = rodadezi_record(0);
    return hospital ? hospital->level : 0;
}

// The level starts (state 2) with level 1 when none was chosen.
void begin_level()
{
    // Either number at zero counts as unchosen: a level number of 4 with hospital 0 at level 0
    // sets both to 1.
    if (level_number() == 0 || hospital_zero_level() == 0)
        set_level(1);
    // Only the state changes here; the level is started by the next frame's step.
    level_start_state().state = LEVEL_START_BEGIN;
}

void brief()
{
    LevelStartState& l = level_start_state();
    // No panel screen is held from here on. Leaving one fades the screen
    // out, so it goes before the movie: the briefing is typed over the
    // movie's last picture in the palette the movie (or, without one, the
    // fade to the game's palette) left.
    leave_panel_screen(ACTION_NONE, 0, 1);
    play_sound_effect(SOUND_GENERAL, level_number() >= LATE_LEVELS ? Sound::LATE_BRIEFING : Sound::BRIEFING, -1, -1);
    play_briefing_movie(level_number());
    GaScreen& s = ga_screen();
    s.press_left = 0;
    // The palette is read after the movie, so the translucency table and shade colours match the
    // palette the briefing is typed in.
    uint8_t palette[GAME_PALETTE_SIZE];
    GaPaletteGet(palette);
    GaGhostTableLoad(palette, BRIEFING_TRANSLUCENCY, "qdata/ghost2.dat");
    pick_shade_colours(palette);
    // Clearing the key and the last scan code stops a key pressed during the movie from acting on
    // the briefing.
    l.key = 0;
    ga_keyboard_state().key_state.last_scan_code = 0;
    install_game_keyboard();
    // Presses and releases made during the movie are dropped, so they cannot start the level.
    s.press_left = 0;
    s.release_left = 0;
    select_cursor_sprite(POINTER_WAIT);
}

// Starts the level: false when the loading picture cannot be shown.
bool start_the_level()
{
    select_cursor_sprite(POINTER_WAIT);
    display_clear_work_buffer();
    // On failure the state stays at the begin step and run_level_start returns false.
    if (!show_loading_screen())
        return false;
    const uint8_t* palette = startup_state().palette;
    GaGhostTableLoad(palette, GAME_TRANSLUCENCY, "qdata/ghost66.dat");
    // Back to the enter step, so the next level start again leaves the panel screen first.
    level_start_state().state = LEVEL_START_ENTER;
    tutorial_state().step = TUTORIAL_LEVEL_START;
    clear_tutorial_marks();
    MainLoopState& m = main_loop_state();
    m.mode = MODE_GAME;
    display_clear_work_buffer();

    // Only the low resolution needs an explicit change; the display is unlocked around it and the
    // menu bar rebuilt for the new size, and a failed change ends the program with code 10.
    const int resolution = game_setup_state().game_resolution;
    set_screen_mode(resolution);
    if (resolution == RESOLUTION_LOW) {
        display_unlock();
        if (!frontend_hooks().change_resolution(RESOLUTION_LOW))
            frontend_hooks().end_program_after_fatal_error(10, RESOLUTION_LOW);
        build_menu_bar();
        display_lock();
    }
    m.new_frame = 1;

    m.pending_palette = palette;
    start_level(level_number(), true);
    mark_screen_dirty(0, 0, display_width(), display_height(), WHOLE_SCREEN_FRAMES);
    // The unsigned cast and modulo keep the player index in 0 to MAX_PLAYERS - 1.
    const uint16_t cell = level_start_cell(static_cast<int>(static_cast<uint32_t>(local_player()) % MAX_PLAYERS));
    centre_view_on_tile_index(view_state().active_view, cell);
    m.info_level_start = 1;
    redraw_game_screen();
    interface_colours().current_palette = palette;
    clear_announcements();
    // The wait is over: the game's own pointer, from the sprites of the
    // resolution now in force (the switch took the old one away).
    select_cursor_sprite(POINTER_GAME);
    return true;
}

bool in_rect(int at, int x, int y)
{
    // Four geometry entries from at are left, top, right and bottom, edges included.
    return x >= layout_geometry(at) && y >= layout_geometry(at + 1) && x <= layout_geometry(at + 2) &&
           y <= layout_geometry(at + 3);
}

} // namespace

int level_choice_at(int x, int y)
{
    // Choice rectangles are four entries apart; the first one holding the point wins, and its
    // level is its index plus 1.
    for (int i = 0; i < LEVEL_CHOICES; ++i)
        if (in_rect(GEOMETRY_LEVEL_RECTS + 4 * i, x, y))
            return i + 1;
    return 0;
}

void play_briefing_movie(int level)
{
    GaScreen& s = ga_screen();
    // Both windows cover the whole screen so neither the movie nor the later text is clipped to a
    // panel's window.
    GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
    GaTextSetWindow(0, 0, s.screen_width, s.screen_height);
    s.draw_flags = 0;
    ga_movie_state().post_frame_hook = nullptr;
    // Without a movie the text is typed over a clear screen in the game's
    // palette, not over what the screen before showed in the palette the
    // screen before faded out.
    if (play_movie(level + BRIEFING_MOVIE_BASE) == GA_MOVIE_NOT_PLAYED) {
        display_clear_work_buffer();
        fade_palette(startup_state().palette, FADE_STEPS, FADE_WHOLE);
    }
    // The screen left by the movie, or the clear screen, is kept as the background, when that
    // memory area exists.
    if (uint8_t* background = area_data(AREA_B_SCREEN))
        copy_screen_to_buffer(background);
}

bool run_level_start()
{
    LevelStartState& l = level_start_state();
    // The state is taken before the step runs, so the key step depends on the state the frame
    // began in.
    const uint8_t state = l.state;
    switch (state) {
    case LEVEL_START_ENTER:
        leave_panel_screen(ACTION_NONE, 0, 1);
        free_resolution_sprites();
        brief();
        l.state = LEVEL_START_OPENING;
        break;
    case LEVEL_START_BRIEF:
        brief();
        l.state = LEVEL_START_OPENING;
        break;
    case LEVEL_START_OPENING:
        copy_background();
        if (zoom_boxes_done() == 0)
            l.state = LEVEL_START_BRIEFING;
        break;
    case LEVEL_START_BRIEFING:
        // Keys are read only in the briefing state.
        l.key = static_cast<uint8_t>(remap_scan_code(static_cast<int>(next_key_press())));
        copy_background();
        type_briefing_text();
        break;
    case LEVEL_START_CHOOSE:
        type_briefing_text();
        break;
    case LEVEL_START_BEGIN:
        if (!start_the_level())
            return false;
        break;
    default:
        l.state = LEVEL_START_ENTER;
        break;
    }
    // start_the_level or Esc sets another mode, and then this frame skips the key and click steps.
    if (main_loop_state().mode != MODE_LEVEL_START)
        return true;
    if (state == LEVEL_START_BRIEFING)
        level_start_key();
    level_start_click();
    return true;
}

void level_start_key()
{
    LevelStartState& l = level_start_state();
    // Esc resets the state to enter and returns to the front end with command argument 1 cleared.
    if (l.key == KEY_ESC) {
        l.state = LEVEL_START_ENTER;
        main_loop_state().mode = MODE_FRONT_END;
        front_end_state().state = FRONT_END_AFTER_GAME;
        local_command().arg1 = 0;
        select_cursor_sprite(POINTER_GAME);
    } else if (l.key == KEY_C) {
        // The choose state keeps typing the briefing while clicks can pick a level.
        l.state = LEVEL_START_CHOOSE;
    }
    l.key = 0;
    ga_keyboard_state().key_state.last_scan_code = 0;
}

void level_start_click()
{
    LevelStartState& l = level_start_state();
    GaScreen& s = ga_screen();
    switch (l.state) {
    case LEVEL_START_CHOOSE:
        // The press is cleared even when it misses every area, so it cannot also start the level
        // in the cases fallen through to.
        if (s.press_left) {
            if (const int level = level_choice_at(s.last_press_x, s.last_press_y)) {
                select_cursor_sprite(POINTER_CHOSEN);
                play_briefing_movie(level);
                l.state = LEVEL_START_BEGIN;
                set_level(level);
            }
            s.press_left = 0;
        }
        // Falls through so the start press and the rest countdown also work while choosing.
        [[fallthrough]];
    case LEVEL_START_OPENING:
    case LEVEL_START_BRIEFING:
    case LEVEL_START_BRIEF:
        // Without a valid parcel table the press is left set.
        if (parcel_table_valid() && s.press_left) {
            begin_level();
            s.press_left = 0;
        }
        // Movement is seen through x + y only: a move from (10, 20) to (20, 10) keeps the sum at
        // 30 and does not refill the countdown.
        if (const auto sum = static_cast<uint16_t>(s.pointer_x + s.pointer_y); sum != l.pointer_sum) {
            l.pointer_sum = sum;
            l.rest_countdown = REST_FRAMES;
        }
        // After 600 frames with an unchanged sum the level begins.
        if (l.rest_countdown == 0)
            begin_level();
        else
            --l.rest_countdown;
        break;
    default:
        break;
    }
}

void end_bonus_level(int level)
{
    local_command().code = CMD_END_BUILD;
    shell_options().level_number = static_cast<uint8_t>(level);
    // Unlike set_level, this writes the local player's record rather than hospital 0's.
    if (Rodadezi* h = rodadezi_record(local_player()))
        h->level = static_cast<uint8_t>(level);
    // The brief state skips the enter step's leaving of the panel screen and freeing of the
    // resolution sprites.
    level_start_state().state = LEVEL_START_BRIEF;
    main_loop_state().mode = MODE_LEVEL_START;
}
