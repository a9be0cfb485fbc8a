// The view's hooks into the rooms above it: the shell (the screen mode, the
// way out after a fatal error), the display (the resolution's sprite sets,
// the pointer, the fonts, the tool mode), the settings (the options), the
// sound, and the interface (windows, menus, the control panel, tooltips, the
// face cache, the confirmation box). The view cannot include their headers;
// it calls these entries instead.
//
// The shell points the entries at their functions at start-up
// (install_game_hooks, game/shell/hooks.cpp); tests put their own in. An
// entry nobody installed keeps its default: a do-nothing, or the value its
// comment names.
//
// To add an entry: declare it here with a line on what it does and its
// default, call it as view_hooks().name(...), define the function in its
// room and install it in game/shell/hooks.cpp.
#pragma once
#include <cstdint>

#include "game/world/sounds.h"

struct ViewHooks {
    // Sets screen mode 13 or 1; false when the display refuses it (the
    // default).
    bool (*change_resolution)(int mode) = [](int) { return false; };
    // A resolution change failed: exit reason 10 with the code, shut-down,
    // and the program ends with exit code 1.
    void (*resolution_change_failed)(int reason_code) = [](int) {};
    // The sprite sets and animation tables of the layout resolution in force.
    void (*load_resolution_sprites)() = [] {};
    void (*free_resolution_sprites)() = [] {};
    // The mouse installed again with the current pointer kind's sprite.
    void (*reinstall_pointer)() = [] {};
    // The redraw-all flag and the control panel's redraw flag.
    void (*request_full_redraw)() = [] {};
    // The restart question into the confirmation box (yes restarts the level).
    void (*ask_restart_level)() = [] {};
    void (*close_game_windows)() = [] {};
    void (*rebuild_menus)() = [] {};
    // The interface's window tables and button array of the resolution (13
    // or 1) put in force.
    void (*select_window_tables)(int resolution) = [](int) {};
    // The face parts last read from the face bank are forgotten.
    void (*forget_face_parts)() = [] {};
    // The thing shown in a window slot (0 none, the default).
    uint16_t (*window_slot_thing)(int slot) = [](int) -> uint16_t { return 0; };
    // The frame of a zoom box in its group's style (0 a translucent bevel,
    // 1 raised, -1 a bevel in its light colour, any other thin); a filled
    // box is a flat frame with a bevel inside.
    void (*draw_zoom_frame)(int group, bool filled, int x, int y, int w, int h) = [](int, bool, int, int, int, int) {};

    // The game's sound: effect n under the general owner, or under a
    // thing's own sound id, placed at a screen point.
    void (*play_sound)(Sound effect, int x, int y) = [](Sound, int, int) {};
    // The general owner's sample of effect n stopped.
    void (*stop_sound)(Sound effect) = [](Sound) {};
    void (*play_thing_sound)(int thing, Sound effect, int x, int y) = [](int, Sound, int, int) {};
    // The sound table says the effect's sound plays on every frame of an
    // animation that shows it, not only when it changes (default: no).
    bool (*sound_repeats)(Sound effect) = [](Sound) { return false; };
    // The redraw-all flag: the main view's floor and walls are drawn whole
    // while it is set (default: never); the view clears it once it has.
    bool (*full_redraw_pending)() = [] { return false; };
    void (*full_redraw_done)() = [] {};
    // The tool mode word (1: marking out a blueprint; default 0).
    int (*tool_mode)() = [] { return 0; };
    // Makes font n current, loading it on first use.
    void (*select_font)(int font) = [](int) {};
    // The display option under which walls are drawn shortened (the
    // player's details; default: whole walls).
    bool (*walls_cut_away)() = [] { return false; };
    // The interface's part of each drawn game frame, in the order the
    // renderer calls them: the control panel's state, the menu bar, the
    // message icons and the panel itself, then the tooltip test of the
    // panel's hotspots.
    void (*update_control_panel)() = [] {};
    void (*draw_menu_bar)() = [] {};
    void (*draw_call_icons)() = [] {};
    void (*draw_control_panel)() = [] {};
    void (*check_panel_tooltip)() = [] {};

    // The pointer over the world (view_mouse.h).
    // The input-blocked flag of the game state (default: not blocked).
    bool (*input_blocked)() = [] { return false; };
    // The information box's close button holds the point (default: no);
    // the box closed (info_box.h).
    bool (*on_info_box_close)(int x, int y) = [](int, int) { return false; };
    void (*close_info_box)() = [] {};
    // A drop-down menu is open (menus.h; default no).
    bool (*menu_is_open)() = [] { return false; };
    // The call kind of the message icon under the pointer (0 none).
    int (*held_call_kind)() = [] { return 0; };
    // The window system's pointer-over-window flag (default no), the
    // windows open and the window kind opened through a command (99 none).
    bool (*pointer_over_window)() = [] { return false; };
    int (*open_window_count)() = [] { return 0; };
    int (*open_window_kind)() = [] { return 99; };
    // The control panel's buttons (control_panel.h): the entry under the
    // pointer (99 none, the default), its left and right click, its
    // pressed look.
    int (*panel_button_at_pointer)() = [] { return 99; };
    void (*panel_button_action)(int entry) = [](int) {};
    void (*panel_button_alt_action)(int entry) = [](int) {};
    void (*draw_panel_button_down)(int entry) = [](int) {};
    // The local player's command, written while the record holds none; the
    // record holds one already (default no); scroll bits added to its flags.
    void (*post_command)(uint8_t code, uint16_t arg1, uint16_t arg2) = [](uint8_t, uint16_t, uint16_t) {};
    bool (*command_pending)() = [] { return false; };
    void (*add_scroll_flags)(uint8_t bits) = [](uint8_t) {};
    // The pointer kind shown (cursor.h; default 0) and a new one.
    int (*pointer_kind)() = [] { return 0; };
    void (*select_cursor_sprite)(int kind) = [](int) {};
    // The cancel key: the open build, edit or furnish step left.
    void (*cancel_key)() = [] {};
    // The game mode word (default 0, MODE_GAME).
    int (*game_mode)() = [] { return 0; };
    // The advisor's rectangles hold the point while its stage takes a click,
    // and its click request (game/ui/panel/advisor.h). Default: never hit.
    bool (*advisor_hit)(int x, int y) = [](int, int) { return false; };
    void (*request_advisor_click)() = [] {};
    // The object being placed checked at the pointer (its preview drawn);
    // true with its cell, kind and orientation when it may be placed there.
    // Default: nothing is being placed.
    bool (*check_object_placement)(uint16_t* cell, uint8_t* kind,
                                   uint8_t* orientation) = [](uint16_t*, uint8_t*, uint8_t*) { return false; };

    // The icons the control panel draws over the view's corner (the alarm
    // clock, the epidemic's cover-up icon): which one holds the point, as
    // drawn this frame (VIEW_ICON_ in view_mouse.h; default none).
    int (*view_icon_at)(int x, int y) = [](int, int) { return 0; };
    // The clock over the view drawn pressed in the next frame.
    void (*press_view_clock)() = [] {};
    // A message of language section 2 in the control panel's strip.
    void (*show_panel_message)(int message) = [](int) {};
    // The local player's next patient after `after` (wrapping) within the
    // scroll limits whose care flags share a bit with `mask`; 0 none
    // (the default).
    uint16_t (*next_visible_patient)(uint16_t after, uint8_t mask) = [](uint16_t, uint8_t) -> uint16_t { return 0; };
};

ViewHooks& view_hooks();
// Every entry back to its default.
void view_hooks_reset();
