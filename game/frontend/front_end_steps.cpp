/*
 * Helpers the front-end screens share. None keeps state of its own: each acts on the screen,
 * keyboard, interface-colour or main-loop state.
 */
#include "game/frontend/front_end_steps.h"

#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/main_loop_state.h"
#include "game/display/resolution_sprites.h"
#include "game/display/startup_state.h"
#include "game/view/dirty_cells.h"
#include "game/view/world_view.h"
#include "library/translucency.h"

#include "game/display/utilities.h"
#include "game/ui/panels.h"
#include "library/clock.h"
#include "library/keyboard.h"
#include "library/screen.h"
#include "platform/clock.h"

namespace {

constexpr uint8_t GAME_TRANSLUCENCY = 66;
constexpr int POINTER_GAME = 0;
constexpr int WHOLE_SCREEN_FRAMES = 3;
constexpr uint8_t ZOOM_STEPS = 10;

} // namespace

void copy_background()
{
    GaScreen& s = ga_screen();
    const uint8_t* background = panel_background();
    // Does nothing until both a work buffer and a panel background exist, so it can be called
    // before any panel screen has been entered.
    if (!s.work_buffer || !background)
        return;
    GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
    copy_buffer_to_screen(background);
}

void wait_milliseconds(uint32_t ms)
{
    const uint32_t start = GaTimerMilliseconds();
    // The unsigned differences keep the elapsed time right across a wrap of the millisecond timer.
    // Each sleep asks only for the time still remaining, and the loop repeats if a sleep comes
    // back early; a wait of 0 does not sleep.
    for (uint32_t now = start; now - start < ms; now = GaTimerMilliseconds())
        platform::clock().sleep_ms(ms - (now - start));
}

void clear_press_latches()
{
    GaScreen& s = ga_screen();
    s.press_left = s.press_right = s.press_middle = 0;
}

void clear_mouse_latches()
{
    GaScreen& s = ga_screen();
    s.press_left = s.press_right = s.press_middle = 0;
    s.held_left = s.held_right = s.held_middle = 0;
    s.release_left = s.release_right = s.release_middle = 0;
}

void clear_key()
{
    GaKeyState& k = ga_keyboard_state().key_state;
    k.last_scan_code = 0;
    k.first_press = 0;
}

const uint8_t* current_palette()
{
    const uint8_t* palette = interface_colours().current_palette;
    return palette ? palette : startup_state().palette;
}

void load_screen_translucency(uint8_t percent, const char* file)
{
    GaGhostTableLoad(current_palette(), percent, file);
    pick_shade_colours(current_palette());
}

void load_game_translucency() { GaGhostTableLoad(current_palette(), GAME_TRANSLUCENCY, "qdata/ghost66.dat"); }

bool button_contains(const ButtonRect& r, int32_t x, int32_t y)
{
    // Edges are inclusive, so a button from left 10 to right 20 is 11 pixels wide, the width
    // draw_pressed_button passes on.
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

void draw_pressed_button(const ButtonRect& r)
{
    draw_bevel_frame(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, true);
}

ZoomItem button_zoom_item(const ButtonRect& r, int8_t group, bool filled)
{
    ZoomItem item{};
    item.x1 = r.left;
    item.y1 = r.top;
    item.x2 = r.right;
    item.y2 = r.bottom;
    item.group = group;
    item.filled = filled ? 1 : 0;
    // Every button's zoom box takes ZOOM_STEPS, 10 steps.
    item.steps = ZOOM_STEPS;
    return item;
}

void enter_loaded_game()
{
    MainLoopState& m = main_loop_state();
    const uint8_t* palette = startup_state().palette;
    select_cursor_sprite(POINTER_GAME);
    // The table is loaded from the start-up palette; interface_colours takes that palette as
    // current only in the last step.
    GaGhostTableLoad(palette, GAME_TRANSLUCENCY, "qdata/ghost66.dat");
    m.mode = MODE_GAME;
    load_resolution_sprites();
    // The palette is handed to the main loop as pending rather than set here.
    m.pending_palette = palette;
    m.new_frame = 1;
    mark_screen_dirty(0, 0, display_width(), display_height(), WHOLE_SCREEN_FRAMES);
    redraw_game_screen();
    interface_colours().current_palette = palette;
}
