/*
 * Fills the view's hook table (view_hooks) with shell functions: resolution changes and their
 * fatal failure, pointer reinstallation, full redraws, the restart-level question, window and menu
 * rebuilding, and zoom-box frames. Most entries are shell functions assigned directly; the rest
 * are small wrappers over main-loop, cursor and confirm-box state.
 */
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
#include "game/ui/staff_face.h"
#include "game/ui/windows.h"
#include "game/view/view_hooks.h"
#include "library/screen.h"

namespace {

constexpr int EXIT_RESOLUTION_CHANGE = 10;

// A failed resolution change ends the program with exit code 10 and the reason code.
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
    // The question is copied into the box's own buffer, and snprintf cuts it to the buffer's size.
    // The box is then opened with CMD_RESTART_LEVEL and CMD_CONFIRM_NO as its commands.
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
    // Group 0 gives a translucent bevel, group 1 a raised frame, group -1 a bevel with true, and
    // any other group a thin frame.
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
    // Draw flags are reset after every unfilled frame, so the translucency of group 0 does not
    // carry on into later drawing.
    ga_screen().draw_flags = 0;
}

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
}
