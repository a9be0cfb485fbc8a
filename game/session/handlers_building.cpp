// Building and rooms: blueprints, walls and doors, room edits, demolition,
// the parcels of land and the furnishing steps of a room.
#include "game/session/handlers.h"

#include <cstring>

#include "game/ui/panel/advisor.h"

#include "game/core/rodadezi.h"
#include "game/display/cursor.h"
#include "game/display/main_loop_state.h"
#include "game/display/utilities.h"
#include "game/files/level_file.h"
#include "game/settings/options.h"
#include "game/sim/outcome.h"
#include "game/sim/staff.h"
#include "game/sound/sound.h"
#include "game/ui/confirm_box.h"
#include "game/ui/info_box.h"
#include "game/ui/panels.h"
#include "game/ui/screens/town_map.h"
#include "game/ui/window_system.h"
#include "game/ui/windows/furnish.h"
#include "game/world/blueprints.h"
#include "game/world/doors.h"
#include "game/world/furnishing.h"
#include "game/world/interface_hooks.h"
#include "game/world/level_map.h"
#include "game/world/parcels.h"
#include "game/world/room_edit.h"
#include "game/world/rooms.h"
#include "game/world/sounds.h"

bool cmd_finish_room(int p, CommandRecord&)
{
    finish_room_build(p);
    return false;
}

bool cmd_blueprint_press(int p, CommandRecord& r)
{
    drag_blueprint(p, 1, r.arg1);
    return false;
}

bool cmd_place_door(int p, CommandRecord& r)
{
    const int outcome = place_blueprint_door(p, r.arg1 & 0xFF);
    if (!is_local_player(p))
        return false;
    switch (outcome) {
    case DOOR_CUTS_OFF:
        set_advisor_message(ADVISOR_DOOR_CUTS_OFF);
        local_sound(Sound::REFUSED);
        break;
    case DOOR_REFUSED:
    case WINDOW_ALREADY_THERE:
        local_sound(Sound::REFUSED);
        break;
    case DOOR_PLACED:
        local_sound(Sound::DOOR_PLACED);
        set_build_mode(BUILD_MODE_WINDOWS);
        break;
    case WINDOW_PLACED:
        local_sound(Sound::DOOR_PLACED);
        break;
    case WINDOW_REMOVED:
        local_sound(Sound::WINDOW_REMOVED);
        break;
    default:
        break;
    }
    return false;
}

bool cmd_build_walls(int p, CommandRecord&)
{
    if (is_local_player(p))
        set_cursor_for_action(ACTION_BUILD_WALLS);
    build_room_from_blueprint(p);
    return false;
}

bool cmd_blueprint_drag(int p, CommandRecord& r)
{
    // With no drag running the pointer shows what a press would grab.
    const int pointer = drag_blueprint(p, 0, r.arg1);
    if (pointer && is_local_player(p))
        select_cursor_sprite(pointer);
    return false;
}

bool cmd_confirm_blueprint(int p, CommandRecord&)
{
    const int accepted = confirm_blueprint(p);
    if (!is_local_player(p))
        return false;
    if (accepted) {
        set_build_mode(BUILD_MODE_DOOR);
        set_cursor_for_action(ACTION_PLACE_DOOR);
    } else {
        set_advisor_message(blueprint_state().refusal);
        set_cursor_for_action(ACTION_MARK_OUT);
    }
    local_sound(accepted ? Sound::CONFIRM : Sound::REFUSED);
    return false;
}

bool cmd_stamp_room(int p, CommandRecord&)
{
    erase_blueprint_marks(p);
    if (is_local_player(p))
        set_cursor_for_action(1);
    return false;
}

bool cmd_find_door_position(int p, CommandRecord& r)
{
    find_blueprint_door_position(r.arg1, p);
    return false;
}

bool cmd_new_blueprint(int p, CommandRecord& r)
{
    const int kind = r.arg1 & 0xFF;
    // A blueprint still under way is left first, so that a second one
    // neither keeps the first one's marks nor its room record.
    abandon_blueprint(p);
    start_blueprint(p, kind);
    if (is_local_player(p)) {
        window_state().chosen_room_kind = static_cast<uint8_t>(kind);
        list_room_objects(kind);
        set_required_objects(kind);
        close_open_window();
        set_cursor_for_action(1);
        open_edit_window();
        set_build_mode(0);
        unlock_menu_bar();
    }
    allocate_room(p, kind);
    return false;
}

bool cmd_buy_parcel(int p, CommandRecord& r)
{
    if (is_network_game())
        town_map_state().step = 1;
    // The purchase copies the parcel from the level map: a machine that
    // holds none (a playback, or a player not on the town map) loads it
    // for the purchase, so every world changes alike.
    if (level_map()) {
        buy_parcel(r.arg1, p);
    } else if (hold_level_map(shell_options().level_number)) {
        apply_parcels(1);
        buy_parcel(r.arg1, p);
        release_level_block();
    }
    count_net_criterion(NET_CRITERION_PARCEL, p);
    return false;
}

bool cmd_end_build(int p, CommandRecord& r)
{
    const Rodadezi* h = rodadezi_record(p);
    if (h && h->held_thing)
        put_back_carried_person(p);
    else if (r.arg1)
        return_to_hire_list(r.arg1);
    discard_held_objects(p);
    // Leaving the build: a blueprint not finished takes its marks and its
    // room record with it.
    abandon_blueprint(p);
    if (!is_local_player(p))
        return false;
    if (object_placement_pending()) {
        restart_object_placement();
        return false;
    }
    static const int BUILD_WINDOWS[] = {
        0, WINDOW_HIRE, WINDOW_13, WINDOW_QUEUE, WINDOW_BUILD, WINDOW_FURNISH, WINDOW_STAFF_MANAGE, WINDOW_ROOM_EDIT};
    for (int kind : BUILD_WINDOWS)
        close_window_of_kind(kind);
    clear_placement();
    window_state().carried_hire = 0;
    set_cursor_for_action(ACTION_NONE);
    unlock_menu_bar();
    return false;
}

bool cmd_clear_room_for_rebuild(int p, CommandRecord&)
{
    clear_room_for_rebuild(p);
    return false;
}

bool cmd_edit_room(int p, CommandRecord& r)
{
    // The interface asks only for a room of the player's own, never for a
    // wreck or a free record, and only while the player builds or edits
    // nothing else; a record from a replay or a peer that asks otherwise
    // does nothing, on every machine alike.
    const Room* room = room_record(r.arg1);
    if (!room || room->kind == 0 || room->kind == ROOM_WRECK || room->owner != p || blueprint_room(p) != 0)
        return false;
    room_edit_state().edit_flag = 1;
    start_room_furnishing(r.arg1);
    return false;
}

bool cmd_bid_for_parcel(int, CommandRecord& r)
{
    // The auction concerns every player: all machines enter it.
    close_info_box();
    remember_screen_mode();
    enter_mode(MODE_BID);
    town_map_state().step = 11;
    town_map_state().bid_parcel = static_cast<uint8_t>(r.arg1);
    return false;
}

bool cmd_start_parcel_purchase(int p, CommandRecord&)
{
    start_plot_purchase(p);
    return false;
}

bool cmd_resume_furnish(int p, CommandRecord&)
{
    if (is_local_player(p)) {
        close_game_windows();
        close_window_of_kind(WINDOW_ROOM_EDIT);
        // Cancelling the furnish window puts these counters back.
        PlacementState& s = placement_state();
        std::memcpy(s.placement_backup, s.to_place, sizeof s.to_place);
        s.placement_backup[OBJECT_KIND_COUNT] = s.kinds_to_place;
        resume_furnishing();
        open_window_kind(WINDOW_FURNISH);
        WindowState& w = window_state();
        // Opened from the room edit window: its object kind is only a flag
        // here, set whatever the room's place.
        w.edit_object_kind = 1;
        w.choice = 0;
        w.stage = FURNISH_STAGE;
        w.hovered_object_kind = room_menu_state().offer_list[0];
    }
    return false;
}

bool cmd_furnish_step(int p, CommandRecord& r)
{
    if (is_local_player(p))
        return_to_room_edit(r.arg1 & 0xFF);
    return false;
}

bool cmd_demolish_room(int p, CommandRecord& r)
{
    if (is_local_player(p))
        close_confirm_box(0);
    discard_held_objects(p);
    demolish_room(p);
    r.code = CMD_END_BUILD;
    return true;
}

bool cmd_cancel_room_edit(int p, CommandRecord& r)
{
    cancel_room_edit(p);
    r.code = CMD_END_BUILD;
    r.arg1 = 0;
    return true;
}

bool cmd_blueprint_done(int p, CommandRecord&)
{
    end_room_door_wait(p);
    if (is_local_player(p)) {
        count_objects_to_place();
        set_cursor_for_action(ACTION_NONE);
    }
    return false;
}
