// The world's hooks as its tests install them. The world's tests link the
// world and the simulation but none of the rooms above: what the world tells
// the interface is kept in an InterfaceRecord, as the interface's own records
// would keep it, and the simulation's entries point at the simulation's
// functions, as the shell points them.
#pragma once
#include <cstdint>

#include "game/core/players.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/patients.h"
#include "game/sim/staff.h"
#include "game/world/interface_hooks.h"
#include "game/world/simulation_hooks.h"
#include "game/world/sound_hooks.h"

struct InterfaceRecord {
    int tool_mode;                    // the last action set_cursor_for_action gave
    int advisor_message;              // set_advisor_message's last
    int finished_rooms;               // count_finished_rooms's count, held within 0..255
    int window_choice;                // the room kind show_room_kind showed last
    int32_t winning_bid[MAX_PLAYERS]; // what parcel_bid answers
};

inline InterfaceRecord& interface_record()
{
    static InterfaceRecord record;
    return record;
}

// Every hook table of the world at its defaults, then the record's entries
// and the simulation's functions in; the record cleared.
inline void install_world_test_hooks()
{
    interface_record() = InterfaceRecord{};
    interface_hooks_reset();
    sound_hooks_reset();
    simulation_hooks_reset();

    InterfaceHooks& i = interface_hooks();
    i.set_cursor_for_action = [](int action) { interface_record().tool_mode = action; };
    i.set_advisor_message = [](int message) { interface_record().advisor_message = message; };
    i.count_finished_rooms = [](int delta) {
        const int count = interface_record().finished_rooms + delta;
        interface_record().finished_rooms = count < 0 ? 0 : count > 255 ? 255 : count;
    };
    i.show_room_kind = [](int room_kind) { interface_record().window_choice = room_kind; };
    i.parcel_bid = [](int player) -> int32_t {
        return player >= 0 && player < MAX_PLAYERS ? interface_record().winning_bid[player] : 0;
    };

    SimulationHooks& s = simulation_hooks();
    s.book_transaction = book_transaction;
    s.detach_staff_from_work = detach_staff_from_work;
    s.level_queue_points = level_queue_points;
    s.level_distance_points = level_distance_points;
    s.level_land_cost_per_tile = level_land_cost_per_tile;
    s.expertise_object_kind = expertise_object_kind;
    s.expertise_staff_mask = expertise_staff_mask;
    s.expertise_room_kind = expertise_room_kind;
    s.expertise_needs_ward = expertise_needs_ward;
    s.level_leave_max = level_leave_max;
    s.level_no_staff_points = level_no_staff_points;
    s.free_hire_list_entry = free_hire_list_entry;
    s.send_patient_home = send_patient_home;
    s.count_staff_in_room = count_staff_in_room;
    s.level_effect_values = level_effect_values;
    s.staff_work_cell = staff_work_cell;
}
