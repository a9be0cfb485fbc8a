/*
 * Fills the hook tables of the world, sound, settings, files, front-end, view and interface layers
 * with the functions that answer them. Most entries point straight at functions of other modules.
 * The rest point at small adapters in the anonymous namespace, which read or set shared state
 * owned elsewhere: the main loop, the cursor, the windows, the views and the local player's
 * command. The adapters keep no state of their own. install_game_hooks fills every table except
 * the view's and the interface's first, then those two.
 */
#include "game/shell/hooks.h"

#include <cstdio>

#include "game/core/command_codes.h"
#include "game/display/bookmarks.h"
#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/font_cache.h"
#include "game/display/interface_drawing.h"
#include "game/display/main_loop_state.h"
#include "game/display/utilities.h"
#include "game/files/files_hooks.h"
#include "game/frontend/frontend_hooks.h"
#include "game/frontend/level_start.h"
#include "game/frontend/new_game.h"
#include "game/session/commands.h"
#include "game/session/game_clock.h"
#include "game/session/handlers.h"
#include "game/session/lobby.h"
#include "game/session/net_exchanges.h"
#include "game/session/network_setup.h"
#include "game/session/resync.h"
#include "game/settings/diagnostics.h"
#include "game/settings/language.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/settings/settings_hooks.h"
#include "game/shell/game_commands.h"
#include "game/shell/main_loop.h"
#include "game/shell/startup.h"
#include "game/shell/ui_seams.h"
#include "game/sim/install_hooks.h"
#include "game/sound/ambient_sound.h"
#include "game/sound/announcer.h"
#include "game/sound/music.h"
#include "game/sound/sound.h"
#include "game/sound/sound_effects.h"
#include "game/ui/confirm_box.h"
#include "game/ui/info_box.h"
#include "game/ui/key_commands.h"
#include "game/ui/menus.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/screens/fax.h"
#include "game/ui/screens/level_end.h"
#include "game/ui/screens/town_map.h"
#include "game/ui/staff_face.h"
#include "game/ui/thing_windows.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/view/dirty_cells.h"
#include "game/view/tile_order.h"
#include "game/view/view_hooks.h"
#include "game/view/view_mouse.h"
#include "game/view/view_passes.h"
#include "game/view/world_view.h"
#include "game/world/interface_hooks.h"
#include "game/world/room_edit.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "library/palette.h"
#include "library/screen.h"
#include "library/sound.h"

namespace {

// Exit code handed to end_program_after_fatal_error when a resolution change fails; the view's
// reason code is passed through beside it.
constexpr int EXIT_RESOLUTION_CHANGE = 10;

void resolution_change_failed(int reason_code) { end_program_after_fatal_error(EXIT_RESOLUTION_CHANGE, reason_code); }

// Reads the pointer's present position first, so reinstalling it leaves it where it was and
// changes only its sprite, which follows the cursor state's pointer kind.
void reinstall_pointer()
{
    int x = 0;
    int y = 0;
    pointer_position(x, y);
    pointer_install(cursor_state().pointer_kind, x, y);
}

// Sets new_frame, which full_redraw_pending reports and full_redraw_done clears, and asks the
// control panel for a redraw of its own too.
void request_full_redraw()
{
    main_loop_state().new_frame = 1;
    request_control_panel_redraw();
}

// The question is copied through "%s", so a percent sign in the text prints as it stands, and
// snprintf cuts it to the box's buffer. The box is then opened with CMD_RESTART_LEVEL and
// CMD_CONFIRM_NO, each with zero arguments.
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
    // Group 0 draws its bevel translucent; group 1 gets a raised frame, group -1 a bevel with its
    // flag set, and any other group a thin frame. Every unfilled path resets draw_flags to 0 at
    // the end, so translucency does not carry over to later drawing. The filled path returns
    // before that reset and leaves draw_flags as it found them.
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

void play_general_sound(Sound effect, int x, int y) { play_sound_effect(SOUND_GENERAL, effect, x, y); }

void stop_general_sound(Sound effect) { stop_sound_effect(SOUND_GENERAL, effect); }

void play_thing_sound(int thing, Sound effect, int x, int y) { play_sound_effect(thing_sound_id(thing), effect, x, y); }

// An index at or past SOUND_EFFECTS counts as not repeating, and the table is not read for it; for
// example, n equal to SOUND_EFFECTS gives false without calling sound_effect.
bool sound_repeats(Sound effect)
{
    const int n = number_of(effect);
    return n < SOUND_EFFECTS && sound_effect(n).frame_repeat != 0;
}

bool full_redraw_pending() { return main_loop_state().new_frame != 0; }

void full_redraw_done() { main_loop_state().new_frame = 0; }

int tool_mode() { return cursor_state().tool_mode; }

// The build fails if the fax screen's mode numbers ever differ from the main loop's, because
// fax_message_shown compares the loop's mode against them.
static_assert(FAX_MODE_GAME == MODE_GAME && FAX_MODE_FAX == MODE_FAX && FAX_MODE_GAME_MODAL == MODE_GAME_MODAL);

// Zero outside MODE_FAX; in that mode, the type of the fax on screen.
int fax_message_shown() { return main_loop_state().mode == MODE_FAX ? fax_state().type : 0; }

void play_owned_sound(int owner, Sound effect, int x, int y) { play_sound_effect(owner, effect, x, y); }

// Only records the palette; the main loop later fades to it, makes it current and clears the
// request.
void request_palette(const uint8_t* palette) { main_loop_state().pending_palette = palette; }

void check_panel_tooltip() { check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_CONTROL_PANEL); }

uint32_t frame_time() { return main_loop_state().frame_time; }

bool front_end_shown() { return main_loop_state().mode == MODE_FRONT_END; }

void return_to_game_mode() { enter_mode(MODE_GAME); }
// Stored in 16 bits, so a state outside 0 to 65535 wraps.
void set_level_end_state(int state) { main_loop_state().level_end_state = static_cast<uint16_t>(state); }
void enter_win_wait() { enter_mode(MODE_WIN_WAIT); }
// The rivals' names are the texts of this section, one per personality.
constexpr int TEXT_SECTION_RIVALS = 57;
const char* computer_player_name(int row) { return language_text(TEXT_SECTION_RIVALS, row); }
// For example, a pointer at (100, 40) gives 140.
int pointer_x_plus_y() { return ga_screen().pointer_x + ga_screen().pointer_y; }
// The rivals are held back for as long as the tutorial runs.
bool rivals_suspended() { return tutorial_state().running != 0; }
// The applicant the local player's hire window shows while it is open; the
// computer players pass him over.
uint16_t hire_window_applicant()
{
    // The hire window counts only while it sits on the window stack. Null stack entries are
    // skipped, so a null result here never matches. The applicant is the shared
    // window_state().item, and 0 means none.
    const Window* hire = window_of_kind(WINDOW_HIRE);
    for (const Window* open : window_system_state().window_stack)
        if (open && open == hire)
            return window_state().item;
    return 0;
}

// True only at exactly 640 by 480; every other size, larger ones included, gives false.
bool high_resolution() { return ga_screen().screen_width == 640 && ga_screen().screen_height == 480; }
void stop_emergency_loop() { GaSoundStopSample(SOUND_EMERGENCY, EMERGENCY_LOOP_SAMPLE); }

// With no current palette the answer is colour index 0. Otherwise it is the palette entry
// GaPaletteFindColour picks as nearest, narrowed to 8 bits.
uint8_t nearest_colour(int red, int green, int blue)
{
    const uint8_t* palette = interface_colours().current_palette;
    return palette ? static_cast<uint8_t>(GaPaletteFindColour(palette, red, green, blue)) : 0;
}

int text_language() { return player_details().language; }

// The interface writes the local player's record only while it holds no
// command, so that one command a frame reaches the executor.
void post_interface_command(uint8_t code, uint16_t arg1, uint16_t arg2)
{
    // A second command in the same frame is dropped, not queued.
    if (local_command().code == CMD_NONE)
        post_local_command(code, arg1, arg2);
}

// Every view but the first closed, its rectangle redrawn; view 0 current.
void close_extra_views()
{
    // Views are closed from the last one down, so the index closed is always the current last.
    // Each rectangle is copied out and marked dirty for DIRTY_FRAMES frames before close_view
    // runs. With one view or none the loop does not run, and only active_view is reset.
    ViewState& v = view_state();
    constexpr int DIRTY_FRAMES = 3;
    while (v.view_count > 1) {
        const ViewRect r = v.views[v.view_count - 1].rect;
        mark_screen_dirty(r.x1, r.y1, r.x2, r.y2, DIRTY_FRAMES);
        close_view(v.view_count - 1);
    }
    v.active_view = 0;
}

// The pointer and the keys (view_mouse.h, key_commands.h).
bool input_blocked() { return main_loop_state().input_blocked != 0; }

// Tests the point against the close button sprite's box, placed at the tooltip's recorded close
// position. The box is open on its right and bottom edges: with close_x 200 and a sprite width of
// 16, x from 200 to 215 hits and 216 misses. With no sprite loaded nothing hits.
bool on_info_box_close(int x, int y)
{
    constexpr int CLOSE_BUTTON = 19;
    const TooltipState& t = tooltip_state();
    const GaSprite* close = menu_sprite(CLOSE_BUTTON);
    return close && x >= t.close_x && x < t.close_x + close->width && y >= t.close_y && y < t.close_y + close->height;
}

int held_call_kind() { return control_panel_state().hovered_call_kind; }

bool pointer_over_window() { return window_system_state().pointer_over_window != 0; }

int open_window_kind() { return window_state().open_kind; }

bool command_pending() { return local_command().code != CMD_NONE; }

// ORs the bits into the command's flags and never clears any, unlike set_scroll_flags below.
void add_scroll_flags(uint8_t bits) { local_command().flags |= bits; }

// Replaces only the four scroll bits of the command's flags. Any other bits in flags are kept, and
// any non-scroll bits in the argument are ignored.
void set_scroll_flags(uint8_t bits)
{
    constexpr uint8_t SCROLL_BITS = FLAG_SCROLL_UP | FLAG_SCROLL_DOWN | FLAG_SCROLL_LEFT | FLAG_SCROLL_RIGHT;
    uint8_t& flags = local_command().flags;
    flags = static_cast<uint8_t>((flags & ~SCROLL_BITS) | (bits & SCROLL_BITS));
}

int pointer_kind() { return cursor_state().pointer_kind; }

int game_mode() { return main_loop_state().mode; }

// The town map's step is reset to 0 before the mode is entered, so the screen begins from that
// step.
void show_town_map()
{
    town_map_state().step = 0;
    enter_mode(MODE_TOWN_MAP);
}

void request_screenshot() { main_loop_state().screenshot_request = 1; }

int quick_slot() { return shell_options().quick_slot; }

// The out-parameter is optional; with null only the action is returned.
int pointer_action(uint16_t* thing)
{
    const ViewMouseState& m = view_mouse_state();
    if (thing)
        *thing = m.action_thing;
    return m.action;
}

void set_scroll_limits(uint16_t first, uint16_t last)
{
    view_state().scroll_first_cell = first;
    view_state().scroll_last_cell = last;
}

} // namespace

// Some entries answer under other names: rebuild_menus runs build_menu_bar, cancel_key posts the
// leave-build command, and mark_screen dirty work goes to the dirty-cell module. post_command goes
// through post_interface_command, so the view's commands keep the one-command-a-frame rule too.
void install_view_hooks()
{
    ViewHooks& h = view_hooks();
    h.advisor_hit = advisor_hit;
    h.request_advisor_click = request_advisor_click;
    h.change_resolution = change_resolution;
    h.resolution_change_failed = resolution_change_failed;
    h.load_resolution_sprites = load_resolution_sprites;
    h.free_resolution_sprites = free_resolution_sprites;
    h.reinstall_pointer = reinstall_pointer;
    h.request_full_redraw = request_full_redraw;
    h.ask_restart_level = ask_restart_level;
    h.close_game_windows = close_game_windows;
    h.rebuild_menus = build_menu_bar;
    h.select_window_tables = select_window_tables;
    h.forget_face_parts = forget_face_parts;
    h.window_slot_thing = window_slot_thing;
    h.draw_zoom_frame = draw_zoom_frame;
    h.play_sound = play_general_sound;
    h.stop_sound = stop_general_sound;
    h.play_thing_sound = play_thing_sound;
    h.sound_repeats = sound_repeats;
    h.full_redraw_pending = full_redraw_pending;
    h.full_redraw_done = full_redraw_done;
    h.tool_mode = tool_mode;
    h.walls_cut_away = walls_cut_away;
    h.update_control_panel = update_control_panel;
    h.draw_menu_bar = draw_menu_bar_strip;
    h.draw_call_icons = draw_call_icons;
    h.draw_control_panel = draw_control_panel;
    h.check_panel_tooltip = check_panel_tooltip;
    h.input_blocked = input_blocked;
    h.on_info_box_close = on_info_box_close;
    h.close_info_box = close_info_box;
    h.menu_is_open = menu_is_open;
    h.held_call_kind = held_call_kind;
    h.pointer_over_window = pointer_over_window;
    h.open_window_count = count_windows;
    h.open_window_kind = open_window_kind;
    h.panel_button_at_pointer = panel_button_at_pointer;
    h.panel_button_action = panel_button_action;
    h.panel_button_alt_action = panel_button_alt_action;
    h.draw_panel_button_down = draw_panel_button_down;
    h.post_command = post_interface_command;
    h.command_pending = command_pending;
    h.add_scroll_flags = add_scroll_flags;
    h.pointer_kind = pointer_kind;
    h.select_cursor_sprite = select_cursor_sprite;
    h.cancel_key = post_leave_build_command;
    h.game_mode = game_mode;
    // The building windows.
    h.check_object_placement = check_placement_at_pointer;
    // The control panel's icons over the view and its message strip.
    h.view_icon_at = panel_icon_at;
    h.press_view_clock = press_panel_clock;
    h.show_panel_message = show_panel_message;
    h.next_visible_patient = next_visible_patient;
}

// The advisor seams are installed before the table's entries and the other seam installers after
// them. post_local_command here is post_interface_command as well, so the interface never replaces
// a command that is still pending.
void install_ui_hooks()
{
    UiHooks& h = ui_hooks();
    install_advisor_seams();
    h.request_palette = request_palette;
    h.select_font = select_font;
    h.tool_mode = tool_mode;
    h.frame_time = frame_time;
    h.front_end_shown = front_end_shown;
    h.return_to_game_mode = return_to_game_mode;
    h.window_sprite = window_bank_sprite;
    h.draw_window_sprites = draw_window_sprites;
    h.load_window_sprites = load_window_sprites;
    h.nearest_colour = nearest_colour;
    h.language_text = language_text;
    h.language_section_count = language_section_count;
    h.language = text_language;
    h.take_room_intro = take_room_intro;
    h.post_local_command = post_interface_command;
    h.mark_screen_dirty = mark_screen_dirty;
    h.close_extra_views = close_extra_views;
    h.game_mode = game_mode;
    h.show_town_map = show_town_map;
    h.request_screenshot = request_screenshot;
    h.set_bookmark = set_bookmark;
    h.goto_bookmark = goto_bookmark;
    h.quick_slot = quick_slot;
    h.command_pending = command_pending;
    h.set_scroll_flags = set_scroll_flags;
    h.count_network_players = count_network_players;
    h.nth_other_active_player = nth_other_active_player;
    h.chat_key = chat_key;
    h.post_leave_build_command = post_leave_build_command;
    h.apply_hidden_code = apply_hidden_code;
    h.pointer_action = pointer_action;
    h.clear_room_edit_selection = edit_selection_reset;
    h.set_scroll_limits = set_scroll_limits;
    // The building windows.
    h.draw_preview_frame = draw_preview_frame;
    h.draw_frame_at_cell = draw_frame_at_cell;
    h.local_last_command = local_last_command;
    h.local_pending_code = local_pending_code;
    h.may_drop = may_drop_here;
    install_window_seams();
    install_panel_screen_hooks();
    install_management_screen_hooks();
    install_menu_seams();
    install_level_end_seams();
    install_report_seams();
}

// mark_date_for_redraw is answered by a whole control panel redraw request.
void install_interface_hooks()
{
    InterfaceHooks& h = interface_hooks();
    h.thing_leaves_world = thing_leaves_world;
    h.empty_hook = empty_hook;
    h.exchange_start_data = exchange_start_data;
    h.exchange_player_value = exchange_player_value;
    h.clear_view_tile_table = clear_view_tile_table;
    h.update_cell_occupied_flag = update_cell_occupied_flag;
    h.redraw_world_views = redraw_world_views;
    h.pointer_grab_offset = pointer_grab_offset;
    h.add_call_icon = add_call_icon;
    h.release_call_icon = release_call_icon;
    h.advise_low_balance = advise_low_balance;
    h.advise_charges_too_high = advise_charges_too_high;
    h.set_last_priced_condition = set_last_priced_condition;
    h.set_advisor_message = set_advisor_message;
    h.count_finished_rooms = count_finished_rooms;
    h.set_last_finished_room = set_last_finished_room;
    h.set_cursor_for_action = set_cursor_for_action;
    h.close_window_of_kind = close_window_of_kind;
    h.set_build_mode = set_build_mode;
    h.show_room_kind = show_room_kind;
    h.show_object_kind = show_object_kind;
    h.set_single_object_move = set_single_object_move;
    h.show_info_box = show_info_box;
    h.parcel_bid = parcel_bid;
    h.post_fax_choice = post_fax_choice;
    h.set_fax_message_value = set_fax_message_value;
    h.fax_message_shown = fax_message_shown;
    h.post_advisor_event = post_advisor_event;
    h.change_bench_shortage = change_bench_shortage;
    h.count_patient_left = count_patient_left;
    h.note_patients_present = note_patients_present;
    h.rearm_monthly_hints = rearm_monthly_hints;
    h.set_advisor_claim_flag = set_advisor_claim_flag;
    h.advise_staff_misplaced = advise_staff_misplaced;
    h.change_game_speed = change_game_speed;
    h.end_bonus_level = end_bonus_level;
    h.mark_date_for_redraw = request_control_panel_redraw;
    h.set_level_end_state = set_level_end_state;
    h.enter_win_wait = enter_win_wait;
    h.enter_awards_screen = enter_awards_screen;
    h.computer_player_name = computer_player_name;
    h.pointer_x_plus_y = pointer_x_plus_y;
    h.rivals_suspended = rivals_suspended;
    h.hire_window_applicant = hire_window_applicant;
    h.high_resolution = high_resolution;
    h.face_part_count = face_part_count;
    // The text is passed as the argument of "%s", not as the format itself, so percent signs in a
    // message print as they stand.
    h.show_screen_message = [](const char* text) { show_screen_message("%s", text); };
}

void install_sound_hooks()
{
    SoundHooks& h = sound_hooks();
    h.play_world_sound = play_world_sound;
    h.queue_announcement = queue_announcement;
    h.play_sound_effect = play_owned_sound;
    h.stop_music = stop_music;
    h.stop_emergency_loop = stop_emergency_loop;
}

// The settings table gets a single entry, the game speed change also given to the interface table.
void install_settings_hooks() { settings_hooks().change_game_speed = change_game_speed; }

void install_files_hooks()
{
    FilesHooks& h = files_hooks();
    h.start_level = start_level;
    h.compute_page_checksums = compute_page_checksums;
    h.send_page_checksums = send_page_checksums;
    h.receive_page_checksums = receive_page_checksums;
    h.transfer_changed_pages = transfer_changed_pages;
}

void install_frontend_hooks()
{
    FrontendHooks& h = frontend_hooks();
    h.run_inner_frame = run_inner_frame;
    h.change_resolution = change_resolution;
    h.set_video_mode = set_video_mode;
    h.set_low_resolution = set_low_resolution;
    h.prepare_direct_start_screen = prepare_direct_start_screen;
    h.end_program_after_fatal_error = end_program_after_fatal_error;
}

// The simulation's entries of the world's table go in first, then the interface, sound, settings,
// files and front-end tables. None of the view's or the interface's own tables are touched here.
void install_game_hooks_but_view_and_ui()
{
    install_simulation_hooks();
    install_interface_hooks();
    install_sound_hooks();
    install_settings_hooks();
    install_files_hooks();
    install_frontend_hooks();
}

// The view's and the interface's tables are filled last, after every other table is in place.
void install_game_hooks()
{
    install_game_hooks_but_view_and_ui();
    install_view_hooks();
    install_ui_hooks();
}
