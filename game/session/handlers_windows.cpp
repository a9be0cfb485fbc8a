// Windows and view: opening and closing the game's windows, dialogs, the
// confirmation box and panel screens, fades, and centring the view.
#include "game/session/handlers.h"

#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/main_loop_state.h"
#include "game/display/utilities.h"
#include "game/files/level_file.h"
#include "game/sim/charges.h"
#include "game/sim/money.h"
#include "game/sim/staff.h"
#include "game/sound/sound.h"
#include "game/ui/confirm_box.h"
#include "game/ui/panels.h"
#include "game/ui/screens/full_screens.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/ui/windows/furnish.h"
#include "game/view/world_view.h"
#include "game/world/furnishing.h"
#include "game/world/rooms.h"
#include "game/world/sounds.h"
#include "game/world/things.h"

namespace {

constexpr int POINTER_WINDOW = 1;
constexpr int FAX_FADE_STEPS = 50;
// The dialogs that show the hospital value, which is refreshed as they open.
constexpr uint16_t DIALOG_BANK_MANAGER = 6;
constexpr uint16_t DIALOG_STATUS_REPORT = 7;

bool no_window_open() { return window_state().open_kind == WINDOW_NONE; }

// The kind's bank loaded and its window opened; once open it is the kind
// that commands opened.
void open_commanded_window(int kind)
{
    load_window_sprites(kind, 1);
    if (front_window() == window_of_kind(kind))
        window_state().open_kind = static_cast<uint8_t>(kind);
}

// The person or object window of a thing, on the local machine, for a
// thing the local player owns: the kind chooses the slot, and the window's
// picture shows the thing in a second view.
void open_thing_window(uint16_t thing)
{
    const Thing* t = thing_record(thing);
    if (!t || t->owner != local_player())
        return;
    int slot = 0;
    switch (t->kind) {
    case THING_PATIENT:
        slot = 1;
        break;
    case THING_STAFF:
        slot = 2;
        break;
    case THING_OBJECT:
    case THING_ANIMATED_OBJECT:
        slot = 3;
        break;
    default:
        return;
    }
    close_game_windows();
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    open_person_window(slot, thing, x, y, w, h);
    // Pointer kind 1 shows; the tool mode stays (tool mode 1 would mark out
    // a room's floor wherever the pointer went).
    select_cursor_sprite(POINTER_WINDOW);
    // The new view opens over the window's picture and is moved onto the
    // thing by the slot's follow request.
    ViewState& v = view_state();
    const int before = v.view_count;
    open_second_view(x, y, x + w, y + h);
    if (v.view_count > before)
        v.follow[slot] = static_cast<uint8_t>(v.view_count - 1);
}

} // namespace

// Opening a window kind: the game windows close, the kind's sprites load
// and it opens, the pointer shows kind 1 (the tool mode stays). Build,
// furnish, hire, queue and confirmation windows lock the menu bar while
// they are open (the window system keeps the lock).
void open_window_kind(int kind)
{
    close_game_windows();
    open_commanded_window(kind);
    select_cursor_sprite(POINTER_WINDOW);
}

bool cmd_show_start(int, CommandRecord&)
{
    centre_view_on_cell(view_state().active_view, level_start_cell(local_player()));
    MainLoopState& m = main_loop_state();
    m.info_level_start = 1;
    m.new_frame = 1;
    return false;
}

bool cmd_select_room_category(int p, CommandRecord& r)
{
    if (is_local_player(p)) {
        window_state().choice = r.arg1;
        window_state().stage = 4;
        list_available_room_kinds(r.arg1);
    }
    return false;
}

bool cmd_close_build_window(int p, CommandRecord&)
{
    if (is_local_player(p)) {
        close_open_window();
        close_game_windows();
        previous_pointer();
        unlock_menu_bar();
    }
    return false;
}

bool cmd_close_open_window(int p, CommandRecord&)
{
    if (is_local_player(p)) {
        close_open_window();
        previous_pointer();
        unlock_menu_bar();
    }
    return false;
}

bool cmd_fade_out(int, CommandRecord&)
{
    fade_palette(nullptr, FAX_FADE_STEPS, FADE_WHOLE);
    return false;
}

bool cmd_fade_in(int p, CommandRecord&)
{
    if (is_local_player(p))
        fade_palette(interface_colours().current_palette, FAX_FADE_STEPS, FADE_WHOLE);
    return false;
}

bool cmd_open_hire_window(int p, CommandRecord&)
{
    if (!is_local_player(p))
        return false;
    close_other_build_window(WINDOW_HIRE);
    if (no_window_open()) {
        select_hire_window();
        open_window_kind(WINDOW_HIRE);
    }
    return false;
}

bool cmd_open_dialog(int p, CommandRecord& r)
{
    const bool local = is_local_player(p);
    if (local && cursor_state().tool_mode == TOOL_ROOM_EDIT_WAIT) {
        local_sound(Sound::REFUSED);
        return false;
    }
    put_back_carried_person(p);
    recompute_all_charges();
    if (r.arg1 == DIALOG_BANK_MANAGER || r.arg1 == DIALOG_STATUS_REPORT)
        compute_rodadezi_value(p);
    if (local) {
        enter_mode(MODE_DIALOG);
        main_loop_state().dialog_number = r.arg1;
        restart_dialog_screen(r.arg1);
    }
    return false;
}

bool cmd_close_dialog(int, CommandRecord&)
{
    MainLoopState& m = main_loop_state();
    if (m.mode == MODE_GAME)
        return false;
    enter_mode(MODE_GAME);
    m.new_frame = 1;
    request_window_redraw();
    m.pending_palette = interface_colours().current_palette;
    return false;
}

bool cmd_open_build_window(int p, CommandRecord&)
{
    if (!is_local_player(p))
        return false;
    close_other_build_window(WINDOW_BUILD);
    if (no_window_open()) {
        open_window_kind(WINDOW_BUILD);
        window_state().stage = 1;
        clear_build_lists();
    }
    return false;
}

bool cmd_open_queue_window(int p, CommandRecord& r)
{
    if (is_local_player(p) && no_window_open() && r.arg1 != 0) {
        open_window_kind(WINDOW_QUEUE);
        open_queue_window(r.arg1, r.arg2);
    }
    return false;
}

bool cmd_open_thing_window(int p, CommandRecord& r)
{
    if (is_local_player(p))
        open_thing_window(r.arg1);
    return false;
}

bool cmd_close_thing_window(int p, CommandRecord& r)
{
    if (is_local_player(p))
        close_person_window(r.arg1 & 0xFF);
    return false;
}

bool cmd_open_window_13(int p, CommandRecord&)
{
    if (is_local_player(p) && no_window_open()) {
        open_window_kind(WINDOW_13);
        // The jukebox reads its click latch from the choice word.
        WindowState& w = window_state();
        w.stage = 1;
        w.choice = 0;
        w.item = 0;
        w.chosen_room_kind = 0;
        w.edit_object_kind = 0;
        w.hovered_object_kind = 0;
    }
    return false;
}

bool cmd_leave_panel_screen(int p, CommandRecord&)
{
    if (is_local_player(p))
        leave_panel_screen(0, 1, 1);
    return false;
}

// The box opens for the local player only: the tool mode and the window
// kind open are kept for the answer "no", the game turns modal, the box
// takes the place of the windows and the menu bar waits.
bool cmd_open_confirm_box(int p, CommandRecord&)
{
    if (!is_local_player(p))
        return false;
    if (panel_screen_shown())
        leave_panel_screen(0, 1, 1);
    ConfirmBoxState& box = confirm_box_state();
    box.saved_tool_mode = cursor_state().tool_mode;
    box.saved_window = window_state().open_kind;
    enter_mode(MODE_GAME_MODAL);
    close_game_windows();
    close_open_window();
    open_commanded_window(WINDOW_CONFIRM);
    return false;
}

bool cmd_confirm_no(int p, CommandRecord& r)
{
    if (is_local_player(p)) {
        close_confirm_box(r.arg1 & 0xFF);
        set_cursor_for_action(confirm_box_state().saved_tool_mode);
    }
    return false;
}

bool cmd_open_corridor_furnish(int p, CommandRecord&)
{
    if (!is_local_player(p))
        return false;
    close_other_build_window(WINDOW_FURNISH);
    if (no_window_open()) {
        open_window_kind(WINDOW_FURNISH);
        open_corridor_furnishing();
        WindowState& w = window_state();
        w.choice = FURNISH_FOR_CORRIDOR;
        w.edit_object_kind = 0;
        w.stage = FURNISH_STAGE;
        w.hovered_object_kind = room_menu_state().offer_list[0];
    }
    return false;
}

bool cmd_close_furnish_window(int p, CommandRecord&)
{
    if (is_local_player(p)) {
        close_window_of_kind(WINDOW_FURNISH);
        close_game_windows();
        previous_pointer();
        unlock_menu_bar();
    }
    return false;
}

bool cmd_close_queue_window(int p, CommandRecord&)
{
    if (is_local_player(p)) {
        enter_mode(MODE_GAME);
        close_game_windows();
        close_window_of_kind(WINDOW_QUEUE);
        view_state().active_view = 0;
        set_cursor_for_action(ACTION_NONE);
        unlock_menu_bar();
    }
    return false;
}

bool cmd_show_staff(int p, CommandRecord& r)
{
    if (!is_local_player(p))
        return false;
    pointer_clear_press_latches();
    // The game follows the staff screen: its mode and palette come back.
    if (panel_screen_shown())
        leave_panel_screen(r.arg1 & 0xFF, 1, 1);
    close_open_window();
    if (no_window_open())
        open_thing_window(r.arg2);
    return false;
}

bool cmd_fire_cancelled(int p, CommandRecord& r)
{
    if (is_local_player(p)) {
        close_confirm_box(0);
        previous_pointer();
        open_thing_window(r.arg1);
        local_sound(Sound::CLOSE);
    }
    return false;
}
