// The world's hooks as its tests install them. The world's tests link the
// world and the simulation but none of the rooms above: what the world tells
// the interface is kept in an InterfaceRecord, as the interface's own records
// would keep it, and the simulation's entries point at the simulation's
// functions, as at start-up (install_simulation_hooks).
#pragma once
#include <cstdint>

#include "game/core/players.h"
#include "game/sim/install_hooks.h"
#include "game/world/interface_hooks.h"
#include "game/world/simulation_hooks.h"
#include "game/world/sound_hooks.h"

struct InterfaceRecord {
    int tool_mode;                    // the last action set_cursor_for_action gave
    bool low_balance_advised;         // advise_low_balance was called
    bool charges_too_high_advised;    // advise_charges_too_high was called
    int last_priced_condition;        // set_last_priced_condition's last
    int advisor_message;              // set_advisor_message's last
    int finished_rooms;               // count_finished_rooms's count, held within 0..255
    int window_choice;                // the room kind show_room_kind showed last
    int32_t winning_bid[MAX_PLAYERS]; // what parcel_bid answers
    int info_boxes;                   // show_info_box's calls
    int info_box_kind, info_box_value; // and its last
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
    i.advise_low_balance = [] { interface_record().low_balance_advised = true; };
    i.advise_charges_too_high = [] { interface_record().charges_too_high_advised = true; };
    i.set_last_priced_condition = [](int condition) { interface_record().last_priced_condition = condition; };
    i.set_advisor_message = [](int message) { interface_record().advisor_message = message; };
    i.count_finished_rooms = [](int delta) {
        const int count = interface_record().finished_rooms + delta;
        interface_record().finished_rooms = count < 0 ? 0 : count > 255 ? 255 : count;
    };
    i.show_room_kind = [](int room_kind) { interface_record().window_choice = room_kind; };
    i.show_info_box = [](int kind, int value) {
        InterfaceRecord& r = interface_record();
        ++r.info_boxes;
        r.info_box_kind = kind;
        r.info_box_value = value;
    };
    i.parcel_bid = [](int player) -> int32_t {
        return player >= 0 && player < MAX_PLAYERS ? interface_record().winning_bid[player] : 0;
    };

    install_simulation_hooks();
}
