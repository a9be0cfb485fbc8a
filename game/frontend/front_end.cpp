/*
 * Runs the front end as a state machine kept in front_end_state. Each frame, run_front_end
 * performs the current state's step, which usually sets the next state, and then front_end_key and
 * front_end_click may move it on from the player's input. Screens that loop within one frame, the
 * attract cycle and the credits, run inner frames through frontend_hooks until they finish or the
 * hook answers false. Handing over to another mode sets main_loop_state's mode and pending
 * resolution and resets the state to FRONT_END_ENTER, so the front end rebuilds its main menu when
 * control comes back. The movies share prepare_movie's whole-screen windows and wait pointer.
 */
#include "game/frontend/front_end.h"

#include <cstdio>

#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/main_loop_state.h"
#include "game/display/resolution_sprites.h"
#include "game/display/startup_state.h"
#include "game/display/utilities.h"
#include "game/files/save_game.h"
#include "game/frontend/credits.h"
#include "game/frontend/front_end_steps.h"
#include "game/frontend/frontend_hooks.h"
#include "game/frontend/game_setup.h"
#include "game/frontend/load_screen.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/new_game.h"
#include "game/settings/install_settings.h"
#include "game/settings/options.h"
#include "game/sound/movies.h"
#include "game/sound/sound.h"
#include "game/ui/panels.h"
#include "game/ui/tooltips.h"
#include "game/ui/typing.h"
#include "game/view/dirty_cells.h"
#include "game/view/screen_layout.h"
#include "game/view/world_view.h"
#include "game/world/interface_hooks.h"
#include "game/world/sounds.h"
#include "library/files.h"
#include "library/keyboard.h"
#include "library/mouse.h"
#include "library/movie.h"
#include "library/palette.h"
#include "library/screen.h"
#include "library/text.h"
#include "library/translucency.h"

// One state shared through this accessor; front_end_state_reset value-initialises it, giving state
// 0, FRONT_END_ENTER.
FrontEndState& front_end_state()
{
    static FrontEndState state;
    return state;
}

void front_end_state_reset() { front_end_state() = FrontEndState{}; }

namespace {

constexpr int MAIN_MENU_PANEL = 13;
constexpr int TITLE_PANEL = 18;
constexpr int CREDITS_PANEL = 23;
constexpr int MOVIE_MENU_OPEN = 22;
constexpr int MOVIE_MENU_CLOSE = 23;
constexpr int MOVIE_INTRO_SLOW = 25;
constexpr int MOVIE_INTRO_FAST = 26;
constexpr int MOVIE_ATTRACT = 27;
constexpr int32_t FAST_DRIVE = 4; // above it the larger intro plays
constexpr const char* INTRO_SLOW_FILE = "intro/intro.sm2";
constexpr const char* INTRO_FAST_FILE = "intro/intro.sm4";
constexpr const char* ATTRACT_FILE = "intro/attract.smk";

constexpr int POINTER_WAIT = 9;
constexpr int POINTER_MENU = 20;
constexpr uint8_t KEY_ESC = 1;
constexpr uint8_t KEY_Q = 16;
// Inner frames the title waits without input before the next attract movie plays.
constexpr int ATTRACT_PASSES = 1000;
constexpr int FADE_STEPS = 10;
constexpr int WHOLE_SCREEN_FRAMES = 3;
// The credits' text window starts at this y and runs to the bottom of the screen.
constexpr int32_t CREDITS_TOP = 114;

void no_pointer_sprite() { GaMouseChangeSprite(nullptr); }

// The graphics and text windows over the whole screen.
void whole_screen_windows()
{
    GaScreen& s = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
    GaTextSetWindow(0, 0, s.screen_width, s.screen_height);
}

// On failure the program is ended through the fatal-error hook with the exit reason from
// startup_state. With the default hook nothing ends, and the caller carries on.
void set_mode_or_end(const uint8_t* palette, int mode)
{
    if (!frontend_hooks().set_video_mode(palette, mode))
        frontend_hooks().end_program_after_fatal_error(startup_state().exit_reason, 0);
}

// The movies of the front end play at the resolution in force, over the
// whole screen, without a hook.
void prepare_movie()
{
    whole_screen_windows();
    select_cursor_sprite(POINTER_WAIT);
    // Cleared so that no per-frame hook left by an earlier movie runs over these movies.
    ga_movie_state().post_frame_hook = nullptr;
}

// Leaving the main menu for another screen.
void leave_menu()
{
    no_pointer_sprite();
    // The pointer is hidden before the closing movie, and the palette fades after it.
    play_menu_close_movie();
    fade_out_palette();
}

// Out of the menu into a screen of its own at 640 x 480; the front end
// starts again when the screen returns to it.
void leave_menu_for(uint16_t mode)
{
    leave_menu();
    MainLoopState& m = main_loop_state();
    m.mode = mode;
    m.pending_resolution = RESOLUTION_HIGH;
    // FRONT_END_ENTER is where the front end resumes once the other mode hands back to
    // MODE_FRONT_END.
    front_end_state().state = FRONT_END_ENTER;
}

bool file_under_install_path(const char* name)
{
    char path[INSTALL_PATH_SIZE + 32];
    std::snprintf(path, sizeof path, "%s%s", install_settings().install_path, name);
    // Only an answer of exactly 1 from GaFileExists counts as present.
    return GaFileExists(path) == 1;
}

bool autosave_exists()
{
    char path[SAVE_PATH_SIZE + 64];
    // False also when save_file_path cannot build the slot's path, so that case counts as no
    // autosave.
    return save_file_path(SAVE_SLOT_LEAVE, path, sizeof path) && GaFileExists(path) == 1;
}

void enter_main_menu()
{
    fade_out_palette();
    int x = 0;
    int y = 0;
    pointer_position(x, y);
    GaMouseReset();
    select_layout(RESOLUTION_HIGH);
    set_mode_or_end(nullptr, RESOLUTION_LOW);
    clear_press_latches();
    // The menu panel is entered and the cleared work buffer copied to the screen before the
    // opening movie. After the movie, the menu pointer is installed at the screen's centre.
    enter_panel_screen(MAIN_MENU_PANEL, 0, 0, 0, RESOLUTION_LOW);
    display_clear_work_buffer();
    display_copy_whole();
    play_menu_open_movie();
    select_cursor_sprite(POINTER_MENU);
    pointer_install(POINTER_MENU, display_width() / 2, display_height() / 2);
    pick_interface_colours();
}

// Waits until no mouse button is held and no key is down.
bool wait_for_quiet_input()
{
    const GaScreen& s = ga_screen();
    for (;;) {
        bool key_down = false;
        // A key counts as down when any entry of the key table is non-zero.
        for (uint8_t key : ga_keyboard_state().key_state.keys)
            key_down = key_down || key != 0;
        if (!s.held_left && !s.held_right && !s.held_middle && !key_down)
            return true;
        // The latches are cleared on each pass, so presses made while waiting do not reach the
        // screen that follows.
        clear_mouse_latches();
        // False when the inner-frame hook says the program is to end; with the default hook, that
        // happens on the first pass that finds input held.
        if (!frontend_hooks().run_inner_frame())
            return false;
    }
}

// The title waits for the player; after a while without input, when the
// attract movie is there, the attract and intro movies play by turns.
void attract_cycle()
{
    // Input still held from the previous screen would end the title at once, so it is waited out
    // first. If the program is ending, the cycle returns and the state is left unchanged.
    if (!wait_for_quiet_input())
        return;
    clear_mouse_latches();
    clear_key();
    // Without the attract movie file the countdown never runs, and the title waits only for input.
    const bool attract = file_under_install_path(ATTRACT_FILE);
    // After 1000 inner frames without input a movie plays. Because demo_next starts true, the
    // attract movie comes first, then the intro, and so on by turns.
    int countdown = ATTRACT_PASSES;
    bool demo_next = true;
    bool finished = false;
    GaScreen& s = ga_screen();
    while (!finished) {
        copy_background();
        if (close_screen_on_key()) {
            finished = true;
        } else if (attract && --countdown == 0) {
            wait_for_quiet_input();
            fade_out_palette();
            // A skipped movie ends the title. Otherwise the title panel is faded back in and the
            // countdown restarts from 1000.
            const bool skipped = demo_next ? play_demo_movie() : play_intro_movie();
            demo_next = !demo_next;
            fade_out_palette();
            enter_panel_screen(TITLE_PANEL, 0, 0, 0, RESOLUTION_HIGH);
            countdown = ATTRACT_PASSES;
            if (skipped)
                finished = true;
            else
                fade_palette(panel_screen_state().palette, FADE_STEPS, FADE_WHOLE);
        }
        const GaKeyState& k = ga_keyboard_state().key_state;
        // Any held or pressed left or right button, or an unread key press, ends the title; the
        // latches and key are cleared so the name page does not see them.
        if (s.held_left || s.held_right || s.press_left || s.press_right || k.first_press) {
            finished = true;
            clear_mouse_latches();
            clear_key();
        }
        if (!frontend_hooks().run_inner_frame())
            return;
    }
    // Reached only when the loop ends normally. The name page follows, and the whole screen is
    // marked for redrawing.
    front_end_state().state = FRONT_END_NAME_PAGE;
    mark_screen_dirty(0, 0, display_width(), display_height(), WHOLE_SCREEN_FRAMES);
}

void enter_credits()
{
    enter_panel_screen(CREDITS_PANEL, 0, 0, 0, RESOLUTION_HIGH);
    GaScreen& s = ga_screen();
    whole_screen_windows();
    // The text window and origin both begin at CREDITS_TOP, so y 0 in scroll_credits is y 114 on
    // the screen.
    GaTextSetWindow(0, CREDITS_TOP, s.screen_width, s.screen_height - CREDITS_TOP);
    GaTextSetOrigin(0, CREDITS_TOP, s.screen_width);
    s.draw_flags = 0;
    select_cursor_sprite(POINTER_WAIT);
}

void run_credits()
{
    clear_mouse_latches();
    clear_key();
    // The scroll restarts from the first string with no offset each time the credits run.
    CreditsScroll scroll{};
    for (bool finished = false; !finished;) {
        copy_background();
        finished = scroll_credits(scroll);
        // When the program is ending, the state stays FRONT_END_CREDITS.
        if (!frontend_hooks().run_inner_frame())
            return;
    }
    front_end_state().state = FRONT_END_CREDITS_END;
}

} // namespace

void run_front_end()
{
    FrontEndState& f = front_end_state();
    MainLoopState& m = main_loop_state();
    // The state is read once for the switch. The key and click handlers below see any value a step
    // has just written to f.state.
    const uint8_t state = f.state;
    switch (state) {
    // Each entry leaves any panel screen and frees the resolution sprites; the main menu itself is
    // built on the next frame.
    case FRONT_END_ENTER:
        leave_panel_screen(ACTION_NONE, 0, 1);
        clear_press_latches();
        free_resolution_sprites();
        f.state = FRONT_END_MAIN_MENU;
        break;
    // The menu with one item lit is redrawn every frame; choosing an item is left to
    // front_end_click.
    case MENU_CONTINUE:
    case MENU_LOAD_GAME:
    case MENU_NEW_GAME:
    case MENU_NETWORK_GAME:
    case MENU_QUIT:
        draw_main_menu();
        draw_main_menu_picture(state);
        draw_tooltip();
        break;
    // The level number is set to 0 before the set-up opens; leave_setup starts level 1 while it is
    // still 0.
    case FRONT_END_NEW_GAME:
        leave_menu();
        game_setup_state().page = SETUP_OPTIONS_ENTER;
        m.mode = MODE_GAME_SETUP;
        m.pending_resolution = RESOLUTION_HIGH;
        shell_options().level_number = 0;
        f.state = FRONT_END_ENTER;
        break;
    case FRONT_END_CONTINUE:
        // Without an autosave the refusal sound plays and the menu stays on Continue.
        if (autosave_exists()) {
            play_menu_close_movie();
            fade_out_palette();
            m.pending_resolution = RESOLUTION_HIGH;
            // continue_autosave runs on the next frame. It leaves this state in place while the
            // loading picture cannot be shown, so it is retried each frame.
            f.state = FRONT_END_LOAD_AUTOSAVE;
        } else {
            play_sound_effect(SOUND_GENERAL, Sound::REFUSED, -1, -1);
            f.state = MENU_CONTINUE;
        }
        break;
    case FRONT_END_NETWORK_GAME:
        leave_menu_for(MODE_NETWORK_SETUP);
        break;
    // Both quit states leave the menu and set the main loop's quit flag; the front-end state
    // itself is left as it is.
    case FRONT_END_QUIT_NOW:
    case FRONT_END_QUIT:
        leave_menu();
        m.quit = QUIT_PROGRAM;
        break;
    case FRONT_END_LOAD_AUTOSAVE:
        continue_autosave();
        break;
    case FRONT_END_MAIN_MENU:
        enter_main_menu();
        f.state = MENU_CONTINUE;
        break;
    case FRONT_END_LOAD_GAME:
        leave_menu_for(MODE_LOAD_SAVE);
        load_screen_state().state = LOAD_SCREEN_ENTER;
        break;
    case FRONT_END_INTRO:
        clear_press_latches();
        no_pointer_sprite();
        // Whether the intro was skipped makes no difference here; the title follows either way.
        play_intro_movie();
        fade_out_palette();
        m.pending_resolution = RESOLUTION_HIGH;
        f.state = FRONT_END_TITLE;
        break;
    case FRONT_END_TITLE:
        enter_panel_screen(TITLE_PANEL, 0, 0, 0, RESOLUTION_HIGH);
        f.state = FRONT_END_ATTRACT;
        break;
    case FRONT_END_ATTRACT:
        attract_cycle();
        break;
    case FRONT_END_NAME_PAGE:
        m.mode = MODE_GAME_SETUP;
        game_setup_state().page = SETUP_NAME_ENTER;
        f.state = FRONT_END_ENTER;
        break;
    // Reached after a failed autosave continue: the 320 x 200 layout and mode come back before the
    // menu is re-entered.
    case FRONT_END_LOW_RESOLUTION:
        if (!frontend_hooks().set_low_resolution())
            frontend_hooks().end_program_after_fatal_error(startup_state().exit_reason, 0);
        f.state = FRONT_END_ENTER;
        break;
    case FRONT_END_CREDITS_ENTER:
        enter_credits();
        f.state = FRONT_END_CREDITS;
        break;
    case FRONT_END_CREDITS:
        run_credits();
        break;
    // After the credits the palette fades and the low-resolution layout returns.
    // FRONT_END_AFTER_GAME then rebuilds the menu as FRONT_END_ENTER would, but without leaving a
    // panel screen.
    case FRONT_END_CREDITS_END:
        fade_out_palette();
        if (!frontend_hooks().set_low_resolution())
            frontend_hooks().end_program_after_fatal_error(startup_state().exit_reason, 0);
        f.state = FRONT_END_AFTER_GAME;
        break;
    case FRONT_END_AFTER_GAME:
        clear_press_latches();
        free_resolution_sprites();
        f.state = FRONT_END_MAIN_MENU;
        break;
    default:
        // States in the in-between range redraw the menu picture with the row-change sound. Any
        // other unlisted value restarts the front end.
        if (state >= MENU_BETWEEN_FIRST && state <= MENU_BETWEEN_LAST) {
            draw_main_menu();
            draw_main_menu_picture(state);
            play_sound_effect(SOUND_GENERAL, Sound::ROW_CHANGED, -1, -1);
        } else {
            f.state = FRONT_END_ENTER;
        }
        break;
    }
    // Input is handled only while the mode is still the front end, so a step that handed over to
    // another mode does not also act on this frame's key and clicks.
    if (m.mode == MODE_FRONT_END) {
        front_end_key();
        front_end_click();
    }
}

void front_end_key()
{
    FrontEndState& f = front_end_state();
    GaKeyState& k = ga_keyboard_state().key_state;
    const uint8_t key = k.last_scan_code;
    // In the attract state any key jumps to the name page, and the early return below then leaves
    // last_scan_code as it is.
    if (f.state == FRONT_END_ATTRACT && key != 0)
        f.state = FRONT_END_NAME_PAGE;
    if (f.state == FRONT_END_INTRO || f.state == FRONT_END_ATTRACT || f.state == FRONT_END_NAME_PAGE)
        return;
    // Esc or Q quits from every other state, the menu included.
    if (key == KEY_ESC || key == KEY_Q) {
        fade_out_palette();
        main_loop_state().quit = QUIT_PROGRAM;
    }
    k.last_scan_code = 0;
}

void front_end_click()
{
    FrontEndState& f = front_end_state();
    GaScreen& s = ga_screen();
    const uint8_t state = f.state;
    // Counted as the menu: the lit-item states, the in-between states starting one below
    // MENU_BETWEEN_FIRST, and every state from FRONT_END_LOW_RESOLUTION up, which takes in the
    // credits states.
    const bool menu = (state >= MENU_CONTINUE && state <= MENU_QUIT) ||
                      (state >= MENU_BETWEEN_FIRST - 1 && state <= MENU_BETWEEN_LAST) ||
                      state >= FRONT_END_LOW_RESOLUTION;
    if (menu) {
        // A left release over an item moves to that item's target state; an item of 0 is ignored.
        if (s.release_left)
            if (const uint8_t item = main_menu_item_at(s.last_release_x, s.last_release_y))
                f.state = main_menu_item_target(item);
        // The latches are cleared whether or not an item was hit, so a release is acted on in one
        // frame only.
        s.press_left = s.press_right = 0;
        s.release_left = s.release_right = 0;
    } else if (state == FRONT_END_ATTRACT) {
        if (s.press_left || s.press_right)
            f.state = FRONT_END_NAME_PAGE;
    }
}

bool continue_autosave()
{
    FrontEndState& f = front_end_state();
    // The panel screen is left and the work buffer cleared before the loading picture is tried.
    // When the picture fails, the state is unchanged.
    leave_panel_screen(ACTION_NONE, 0, 1);
    display_clear_work_buffer();
    if (!show_loading_screen())
        return false;
    const int level = read_save_level(SAVE_SLOT_LEAVE);
    // A negative level means the slot's level could not be read; the front end drops to low
    // resolution and then back to the menu.
    if (level < 0) {
        f.state = FRONT_END_LOW_RESOLUTION;
        return true;
    }
    frontend_hooks().prepare_direct_start_screen();
    load_resolution_sprites();
    start_level(level, true);
    if (!load_game(SAVE_SLOT_LEAVE, SAVE_FILE)) {
        f.state = FRONT_END_LOW_RESOLUTION;
        return true;
    }
    // State 0 makes the front end start again from the top when the game later returns to
    // MODE_FRONT_END.
    f.state = FRONT_END_ENTER;
    enter_loaded_game();
    return true;
}

void play_menu_open_movie()
{
    prepare_movie();
    play_movie(MOVIE_MENU_OPEN);
}

void play_menu_close_movie()
{
    prepare_movie();
    play_movie(MOVIE_MENU_CLOSE);
}

bool play_intro_movie()
{
    // A drive speed level above 4 picks the .sm4 file, and 4 or below the .sm2 file. A missing
    // file returns false, the same answer as a movie that was not skipped.
    const bool fast = startup_state().drive_speed_level > FAST_DRIVE;
    if (!file_under_install_path(fast ? INTRO_FAST_FILE : INTRO_SLOW_FILE))
        return false;
    fade_out_palette();
    display_clear_work_buffer();
    // The intro plays in RESOLUTION_LOW with the display's palette. The mode then returns to
    // RESOLUTION_HIGH with the start-up palette and the wait pointer.
    set_mode_or_end(nullptr, RESOLUTION_LOW);
    prepare_movie();
    const bool skipped = play_movie(fast ? MOVIE_INTRO_FAST : MOVIE_INTRO_SLOW) == GA_MOVIE_SKIPPED;
    fade_palette(nullptr, FADE_STEPS, FADE_WHOLE);
    display_clear_work_buffer();
    set_mode_or_end(startup_state().palette, RESOLUTION_HIGH);
    select_cursor_sprite(POINTER_WAIT);
    return skipped;
}

bool play_demo_movie()
{
    fade_out_palette();
    // When the resolution cannot be changed, no movie plays and false is returned, so the attract
    // cycle carries on.
    if (!frontend_hooks().change_resolution(RESOLUTION_HIGH))
        return false;
    display_clear_work_buffer();
    display_copy_whole();
    prepare_movie();
    TypingState& t = typing_state();
    t.caption = nullptr;
    t.caption_frames = 0;
    const bool skipped = play_movie(MOVIE_ATTRACT) == GA_MOVIE_SKIPPED;
    fade_out_palette();
    frontend_hooks().change_resolution(RESOLUTION_HIGH);
    display_clear_work_buffer();
    return skipped;
}
