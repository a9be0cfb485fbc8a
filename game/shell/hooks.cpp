#include "game/shell/view_seams.h"

#include <cstdio>

#include "game/shell/command_codes.h"
#include "game/shell/cursor.h"
#include "game/shell/display.h"
#include "game/shell/interface_drawing.h"
#include "game/shell/language.h"
#include "game/shell/main_loop.h"
#include "game/shell/startup.h"
#include "game/ui/confirm_box.h"
#include "game/ui/control_panel.h"
#include "game/ui/menus.h"
#include "game/shell/player_details.h"
#include "game/shell/sound.h"
#include "game/shell/sound_effects.h"
#include "game/ui/staff_face.h"
#include "game/ui/tooltips.h"
#include "game/ui/windows.h"
#include "game/view/view_hooks.h"
#include "library/screen.h"

namespace {

constexpr int EXIT_RESOLUTION_CHANGE = 10;

void resolution_change_failed(int reason_code) { end_program_after_fatal_error(EXIT_RESOLUTION_CHANGE, reason_code); }

void reinstall_pointer()
{
    int x = 0;
    int y = 0;
    pointer_position(x, y);
    pointer_install(cursor_state().pointer_kind, x, y);
}

void request_full_redraw()
{
    main_loop_state().new_frame = 1;
    request_control_panel_redraw();
}

void ask_restart_level()
{
    ConfirmBoxState& box = confirm_box_state();
    std::snprintf(box.text, sizeof box.text, "%s", language_text(RESTART_QUESTION_SECTION, RESTART_QUESTION_TEXT));
    open_confirm_box(CMD_RESTART_LEVEL, 0, 0, CMD_CONFIRM_NO, 0, 0);
}

// The frame of a zoom box in its group's style; a filled box is a flat
// frame with a bevel inside.
void draw_zoom_frame(int group, bool filled, int x, int y, int w, int h)
{
    if (filled) {
        draw_flat_frame(x, y, w, h);
        draw_bevel_frame(x + 1, y + 1, w - 2, h - 2, false);
        return;
    }
    switch (group) {
    case 0:
        ga_screen().draw_flags = GA_DRAW_TRANSLUCENT;
        draw_bevel_frame(x, y, w, h, false);
        break;
    case 1:
        draw_raised_frame(x, y, w, h);
        break;
    case -1:
        draw_bevel_frame(x, y, w, h, true);
        break;
    default:
        draw_thin_frame(x, y, w, h);
        break;
    }
    ga_screen().draw_flags = 0;
}

void play_general_sound(int effect, int x, int y) { play_sound_effect(SOUND_GENERAL, effect, x, y); }

void play_thing_sound(int thing, int effect, int x, int y) { play_sound_effect(thing_sound_id(thing), effect, x, y); }

bool sound_repeats(int effect)
{
    return effect >= 0 && effect < SOUND_EFFECT_COUNT && sound_effect(effect).frame_repeat != 0;
}

bool full_redraw_pending() { return main_loop_state().new_frame != 0; }

void full_redraw_done() { main_loop_state().new_frame = 0; }

int tool_mode() { return cursor_state().tool_mode; }

void check_panel_tooltip() { check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_CONTROL_PANEL); }

} // namespace

void install_view_hooks()
{
    ViewHooks& h = view_hooks();
    h.change_resolution = change_resolution;
    h.resolution_change_failed = resolution_change_failed;
    h.load_resolution_sprites = load_resolution_sprites;
    h.free_resolution_sprites = free_resolution_sprites;
    h.reinstall_pointer = reinstall_pointer;
    h.request_full_redraw = request_full_redraw;
    h.ask_restart_level = ask_restart_level;
    h.close_game_windows = close_game_windows;
    h.rebuild_menus = build_menu_bar;
    h.forget_face_parts = forget_face_parts;
    h.window_slot_thing = window_slot_thing;
    h.draw_zoom_frame = draw_zoom_frame;
    h.play_sound = play_general_sound;
    h.play_thing_sound = play_thing_sound;
    h.sound_repeats = sound_repeats;
    h.full_redraw_pending = full_redraw_pending;
    h.full_redraw_done = full_redraw_done;
    h.tool_mode = tool_mode;
    h.money_numbers_shown = money_numbers_shown;
    h.update_control_panel = update_control_panel;
    h.draw_menu_bar = draw_menu_bar;
    h.draw_call_icons = draw_call_icons;
    h.draw_control_panel = draw_control_panel;
    h.check_panel_tooltip = check_panel_tooltip;
}
