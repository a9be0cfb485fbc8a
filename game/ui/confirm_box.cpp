/*
 * Runs the confirmation box around two stored commands. open_confirm_box stores yes and no and
 * posts the open command. The click handler, Esc and a right click away from the box post one of
 * those stored commands instead of acting directly. close_confirm_box, called from the answer's
 * handler, takes the box down and can bring back the window and tool mode saved in the shared
 * state.
 */
#include "game/ui/confirm_box.h"

#include <algorithm>
#include <cstdint>

#include "game/core/command_codes.h"
#include "game/ui/menus.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/interface_hooks.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "library/keyboard.h"
#include "library/screen.h"

namespace {

constexpr uint8_t KEY_ESC = 1;
constexpr int QUESTION_FONT = 1;

void post(const CommandTemplate& c) { ui_hooks().post_local_command(c.code, c.arg1, c.arg2); }

CommandTemplate command(int code, int arg1, int arg2)
{
    return CommandTemplate{static_cast<uint8_t>(code), static_cast<uint16_t>(arg1), static_cast<uint16_t>(arg2)};
}

bool box_open() { return window_state().open_kind == WINDOW_CONFIRM; }

} // namespace

ConfirmBoxState& confirm_box_state()
{
    static ConfirmBoxState state;
    return state;
}

void confirm_box_state_reset() { confirm_box_state() = ConfirmBoxState{}; }

// The box only appears once the CMD_OPEN_CONFIRM_BOX command is handled. The question must already
// be in text, because the draw procedure reads it every frame.
void open_confirm_box(int yes_code, int yes_arg1, int yes_arg2, int no_code, int no_arg1, int no_arg2)
{
    ConfirmBoxState& box = confirm_box_state();
    box.yes = command(yes_code, yes_arg1, yes_arg2);
    box.no = command(no_code, no_arg1, no_arg2);
    ui_hooks().post_local_command(CMD_OPEN_CONFIRM_BOX, 0, 0);
}

void confirm_box_click(Window* window, Button*)
{
    // The yes and no button numbers depend on which window table set is loaded.
    const bool low = window_tables().current == TABLES_LOW;
    const int yes = low ? CONFIRM_YES_LOW : CONFIRM_YES_HIGH;
    const int no = low ? CONFIRM_NO_LOW : CONFIRM_NO_HIGH;
    int number = 1;
    // Buttons are numbered from 1 in list order. Only a hovered or pressed button whose number is
    // yes or no posts anything.
    for (const Button* b = window ? window->first : nullptr; b; b = b->next, ++number) {
        if (!(b->flags & (BUTTON_HOVER | BUTTON_PRESSED)))
            continue;
        if (number == no) {
            post(confirm_box_state().no);
            sound_hooks().play_world_sound(Sound::CLOSE);
        } else if (number == yes) {
            post(confirm_box_state().yes);
            sound_hooks().play_world_sound(Sound::CONFIRM);
        }
    }
}

void draw_confirm_box(Window*)
{
    check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_CONFIRM);
    const UiRect& area = ui_rect(UI_RECT_GAME_AREA);
    const UiRect& question = ui_rect(UI_RECT_CONFIRM_TEXT);
    // Written inside the question's rectangle and no further than the game
    // area.
    const UiRect clip{std::max(area.x1, question.x1), std::max(area.y1, question.y1), std::min(area.x2, question.x2),
                      std::min(area.y2, question.y2)};
    draw_text_in(confirm_box_state().text, QUESTION_FONT, TEXT_OWN_COLOURS, question.x1, question.y1, clip,
                 GA_DRAW_TEXT_LEFT);
    set_graphics_window_to(UI_RECT_GAME_AREA);
}

void confirm_box_keys()
{
    if (!box_open())
        return;
    GaKeyState& keys = ga_keyboard_state().key_state;
    GaScreen& s = ga_screen();
    // Every first press is taken: a key before Esc (Shift let go, say)
    // would otherwise hide it.
    const uint8_t pressed = keys.first_press;
    keys.first_press = 0;
    if (pressed == KEY_ESC) {
        post_cancel_action();
    } else if (s.press_right && !pointer_over_window(window_of_kind(WINDOW_CONFIRM))) {
        s.press_right = 0;
        post_cancel_action();
    }
    // The box has every left click of the frame: one away from it does
    // nothing and is not kept, so the next click's place is latched afresh.
    s.press_left = s.release_left = 0;
}

void post_cancel_action() { post(confirm_box_state().no); }

void close_confirm_box(int reopen)
{
    if (!box_open())
        return;
    ConfirmBoxState& box = confirm_box_state();
    // Unlocks the menu bar before the windows close.
    menu_state().bar_locked = 0;
    ui_hooks().return_to_game_mode();
    close_open_window();
    close_game_windows();
    if (!reopen)
        return;
    if (box.saved_window != WINDOW_NONE) {
        ui_hooks().load_window_sprites(box.saved_window, 1);
        // open_kind is set back only when the reloaded window is the front one.
        if (front_window() == window_of_kind(box.saved_window))
            window_state().open_kind = box.saved_window;
    }
    // The saved tool mode comes back on reopen whether or not a window kind was saved.
    interface_hooks().set_cursor_for_action(box.saved_tool_mode);
}
