// The command table: each code's handler and the kinds of its arguments,
// checked in one place before any handler runs, and the execution of a
// player's record through it.
#include "game/session/commands.h"

#include "game/core/rodadezi.h"
#include "game/session/handlers.h"
#include "game/world/map.h"
#include "game/world/parcels.h"
#include "game/world/player_calls.h"
#include "game/world/rooms.h"
#include "game/world/things.h"

namespace {

// What each argument of a code indexes; a value outside its table makes
// the whole record do nothing.
enum ArgKind : uint8_t {
    ARG_ANY,
    ARG_THING,           // 1..MAX_THINGS - 1
    ARG_THING_OR_NONE,   // 0..MAX_THINGS - 1
    ARG_CELL,            // 0..MAP_CELLS - 1
    ARG_ROOM,            // 1..MAX_ROOMS - 1
    ARG_ROOM_OR_NONE,    // 0..MAX_ROOMS - 1
    ARG_ROOM_KIND_LOW,   // low byte 0..ROOM_KINDS - 1
    ARG_OBJECT_KIND,     // 0..OBJECT_KIND_COUNT - 1
    ARG_OBJECT_PLACING,  // low byte an object kind, high byte an orientation 0..3
    ARG_PLAYER_LOW,      // low byte 0..3
    ARG_DISEASE,         // 0..46
    ARG_PARCEL,          // 0..199
    ARG_PARCEL_LOW,      // low byte 0..199
    ARG_CALL_KIND,       // 1..8
    ARG_DIALOG,          // 0..15
    ARG_RESEARCH_LOW,    // low byte 0..4
    ARG_POLICY_SLIDER,   // 1..5
    ARG_WINDOW_SLOT_LOW, // low byte 1..3
};

bool arg_valid(ArgKind kind, uint16_t v)
{
    const unsigned low = v & 0xFF;
    switch (kind) {
    case ARG_ANY:
        return true;
    case ARG_THING:
        return thing_index_ok(v);
    case ARG_THING_OR_NONE:
        return v == 0 || thing_index_ok(v);
    case ARG_CELL:
        return cell_on_map(v);
    case ARG_ROOM:
        return room_index_ok(v);
    case ARG_ROOM_OR_NONE:
        return v < MAX_ROOMS;
    case ARG_ROOM_KIND_LOW:
        return low < ROOM_KINDS;
    case ARG_OBJECT_KIND:
        return v < OBJECT_KIND_COUNT;
    case ARG_OBJECT_PLACING:
        return low < OBJECT_KIND_COUNT && (v >> 8) < 4;
    case ARG_PLAYER_LOW:
        return low < MAX_PLAYERS;
    case ARG_DISEASE:
        return v < DISEASE_COUNT;
    case ARG_PARCEL:
        return v < PARCEL_COUNT;
    case ARG_PARCEL_LOW:
        return low < PARCEL_COUNT;
    case ARG_CALL_KIND:
        return v >= 1 && v <= PLAYER_CALL_KINDS;
    case ARG_DIALOG:
        return v <= 15;
    case ARG_RESEARCH_LOW:
        return low < 5;
    case ARG_POLICY_SLIDER:
        return v >= 1 && v <= 5;
    case ARG_WINDOW_SLOT_LOW:
        return low >= 1 && low <= 3;
    }
    return false;
}

struct CommandEntry {
    Handler handler; // null: the code does nothing
    ArgKind a1;
    ArgKind a2;
};

struct CommandTable {
    CommandEntry entries[COMMAND_TABLE_SIZE];
};

constexpr CommandTable make_table()
{
    CommandTable t{};
    auto set = [&t](int code, Handler h, ArgKind a1 = ARG_ANY, ArgKind a2 = ARG_ANY) {
        t.entries[code] = CommandEntry{h, a1, a2};
    };
    set(CMD_FINISH_ROOM, cmd_finish_room);
    set(CMD_BLUEPRINT_PRESS, cmd_blueprint_press, ARG_CELL);
    set(CMD_PLACE_DOOR, cmd_place_door);
    set(CMD_BUILD_WALLS, cmd_build_walls);
    set(CMD_DROP_PERSON, cmd_drop_person, ARG_CELL, ARG_THING);
    set(CMD_PLACE_OBJECT, cmd_place_object, ARG_CELL, ARG_OBJECT_PLACING);
    set(CMD_BLUEPRINT_DRAG, cmd_blueprint_drag, ARG_CELL);
    set(CMD_SEND_TO_ROOM, cmd_send_to_room, ARG_ROOM, ARG_THING);
    set(CMD_PLAYER_CALL, cmd_player_call, ARG_CALL_KIND);
    set(CMD_CLEAR_CELL, cmd_clear_cell, ARG_CELL);
    set(CMD_SAVE_GAME, cmd_save_game);
    set(CMD_LOAD_GAME, cmd_load_game);
    set(CMD_SET_SPEED, cmd_set_speed);
    set(CMD_CONFIRM_BLUEPRINT, cmd_confirm_blueprint);
    set(CMD_STAMP_ROOM, cmd_stamp_room);
    set(CMD_LIST_CORRIDOR_OBJECTS, cmd_list_corridor_objects);
    set(CMD_FIND_DOOR_POSITION, cmd_find_door_position, ARG_CELL);
    set(CMD_QUIT, cmd_quit);
    set(CMD_SHOW_START, cmd_show_start);
    set(CMD_LOAD_START_GAME, cmd_load_start_game);
    set(CMD_SELECT_ROOM_CATEGORY, cmd_select_room_category);
    set(CMD_TOGGLE_PAUSE, cmd_toggle_pause);
    set(CMD_ORDER_OBJECT, cmd_order_object, ARG_OBJECT_KIND);
    set(CMD_CLOSE_BUILD_WINDOW, cmd_close_build_window);
    set(CMD_CLOSE_OPEN_WINDOW, cmd_close_open_window);
    set(CMD_FADE_OUT, cmd_fade_out);
    set(CMD_FADE_IN, cmd_fade_in);
    set(CMD_PLACE_ORDERED_OBJECTS, cmd_place_ordered_objects);
    set(CMD_OPEN_HIRE_WINDOW, cmd_open_hire_window);
    set(CMD_HIRE_CATEGORY, cmd_hire_category);
    set(CMD_HIRE_STAFF, cmd_hire_staff, ARG_ANY, ARG_THING);
    set(CMD_NEXT_APPLICANT, cmd_next_applicant);
    set(CMD_OPEN_DIALOG, cmd_open_dialog, ARG_DIALOG);
    set(CMD_CLOSE_DIALOG, cmd_close_dialog);
    set(CMD_NEW_BLUEPRINT, cmd_new_blueprint, ARG_ROOM_KIND_LOW);
    set(CMD_BUY_PARCEL, cmd_buy_parcel, ARG_PARCEL);
    set(CMD_OPEN_BUILD_WINDOW, cmd_open_build_window);
    set(CMD_END_BUILD, cmd_end_build, ARG_THING_OR_NONE);
    set(CMD_OPEN_QUEUE_WINDOW, cmd_open_queue_window, ARG_ROOM_OR_NONE);
    set(CMD_QUEUE_TO_FRONT, cmd_queue_to_front, ARG_ROOM);
    set(CMD_QUEUE_TO_BACK, cmd_queue_to_back, ARG_ROOM);
    set(CMD_OPEN_THING_WINDOW, cmd_open_thing_window, ARG_THING);
    set(CMD_CLOSE_THING_WINDOW, cmd_close_thing_window, ARG_WINDOW_SLOT_LOW);
    set(CMD_PICK_UP_OBJECT, cmd_pick_up_object, ARG_THING);
    set(CMD_CLEAR_ROOM_FOR_REBUILD, cmd_clear_room_for_rebuild);
    set(CMD_EDIT_ROOM, cmd_edit_room, ARG_ROOM);
    set(CMD_FIRE_STAFF, cmd_fire_staff, ARG_THING);
    set(CMD_PAY_BONUS, cmd_pay_bonus, ARG_ANY, ARG_THING_OR_NONE);
    set(CMD_OPEN_WINDOW_13, cmd_open_window_13);
    set(CMD_ACCEPT_EMERGENCY, cmd_accept_emergency);
    set(CMD_CHAT_SEND, cmd_chat_send);
    set(CMD_CHAT_BACKSPACE, cmd_chat_backspace);
    set(CMD_CHAT_TYPE, cmd_chat_type);
    set(CMD_CHAT_CLEAR, cmd_chat_clear);
    set(CMD_SET_TOWN_MAP_BITS, cmd_set_town_map_bits);
    set(CMD_SET_RESEARCH_SHARE, cmd_set_research_share, ARG_RESEARCH_LOW);
    set(CMD_DISMISS_QUEUED, cmd_dismiss_queued, ARG_ROOM);
    set(CMD_QUEUE_LIMIT_UP, cmd_queue_limit_up, ARG_ROOM);
    set(CMD_QUEUE_LIMIT_DOWN, cmd_queue_limit_down, ARG_ROOM);
    set(CMD_REMOVE_FROM_QUEUE, cmd_remove_from_queue, ARG_ROOM);
    set(CMD_STAFF_LEAVES, cmd_staff_leaves, ARG_THING, ARG_PLAYER_LOW);
    set(CMD_TRANSFER_PATIENT, cmd_transfer_patient, ARG_THING, ARG_PLAYER_LOW);
    set(CMD_BID_FOR_PARCEL, cmd_bid_for_parcel, ARG_PARCEL_LOW);
    set(CMD_START_PARCEL_PURCHASE, cmd_start_parcel_purchase);
    set(CMD_RAISE_SALARY, cmd_raise_salary, ARG_ANY, ARG_THING_OR_NONE);
    set(CMD_RESUME_FURNISH, cmd_resume_furnish);
    set(CMD_FURNISH_STEP, cmd_furnish_step);
    set(CMD_SET_THING_MODE_1, cmd_set_thing_mode<1>, ARG_THING);
    set(CMD_SET_THING_MODE_4, cmd_set_thing_mode<4>, ARG_THING);
    set(CMD_SET_THING_MODE_2, cmd_set_thing_mode<2>, ARG_THING);
    set(CMD_SET_THING_MODE_8, cmd_set_thing_mode<8>, ARG_THING);
    set(CMD_OPEN_CORRIDOR_FURNISH, cmd_open_corridor_furnish);
    set(CMD_UNORDER_OBJECT, cmd_unorder_object, ARG_OBJECT_KIND);
    set(CMD_CLOSE_FURNISH_WINDOW, cmd_close_furnish_window);
    set(CMD_SKIP_TO_MONTH_END, cmd_skip_to_month_end);
    set(CMD_TAKE_LOAN, cmd_take_loan);
    set(CMD_REPAY_LOAN, cmd_repay_loan);
    set(CMD_PICK_UP_STAFF, cmd_pick_up_staff, ARG_THING);
    set(CMD_PICK_UP_STAFF_UNCHECKED, cmd_pick_up_staff_unchecked, ARG_THING);
    // A shot with no rat under the pointer names thing 0: a miss that counts.
    set(CMD_SHOOT, cmd_shoot, ARG_THING_OR_NONE);
    set(CMD_REFUSE_RAISE, cmd_refuse_raise, ARG_THING_OR_NONE);
    set(CMD_GRANT_RAISE, cmd_grant_raise, ARG_THING);
    set(CMD_GRANT_BONUS, cmd_grant_bonus, ARG_THING);
    set(CMD_RAISE_CHARGE, cmd_raise_charge, ARG_ANY, ARG_DISEASE);
    set(CMD_LOWER_CHARGE, cmd_lower_charge, ARG_ANY, ARG_DISEASE);
    set(CMD_LEAVE_PANEL_SCREEN, cmd_leave_panel_screen);
    set(CMD_SET_POLICY, cmd_set_policy, ARG_POLICY_SLIDER);
    set(CMD_TOGGLE_FOCUS_DISEASE, cmd_toggle_focus_disease, ARG_DISEASE);
    // The button is the window's button number; one that names no
    // priority still clears the handyman's job counters.
    set(CMD_HANDYMAN_PRIORITY, cmd_handyman_priority, ARG_THING);
    set(CMD_SEND_HOME, cmd_send_home, ARG_THING);
    set(CMD_CALL_HANDYMAN, cmd_call_handyman, ARG_THING);
    set(CMD_OPEN_CONFIRM_BOX, cmd_open_confirm_box);
    set(CMD_CONFIRM_NO, cmd_confirm_no);
    // Both become CMD_END_BUILD, whose first argument is a hire.
    set(CMD_DEMOLISH_ROOM, cmd_demolish_room, ARG_THING_OR_NONE);
    set(CMD_CANCEL_ROOM_EDIT, cmd_cancel_room_edit);
    set(CMD_SEND_PATIENT_TO_PLAYER, cmd_send_patient_to_player, ARG_THING, ARG_PLAYER_LOW);
    set(CMD_FAX_REPLY, cmd_fax_reply); // a2 checked by choice below
    set(CMD_PLAYER_QUITS, cmd_player_quits);
    set(CMD_PATIENT_ACTION_127, cmd_patient_action_127, ARG_THING);
    set(CMD_PATIENT_TO_STATE_38, cmd_patient_to_state_38, ARG_THING);
    set(CMD_MARK_THING, cmd_mark_thing, ARG_THING);
    set(CMD_TOGGLE_PERSON_FLAG, cmd_toggle_person_flag, ARG_THING);
    set(CMD_BLUEPRINT_DONE, cmd_blueprint_done);
    set(CMD_CLOSE_QUEUE_WINDOW, cmd_close_queue_window);
    set(CMD_REPLAN_PATIENT, cmd_replan_patient, ARG_THING);
    set(CMD_SHOW_STAFF, cmd_show_staff, ARG_ANY, ARG_THING);
    set(CMD_FIRE_CANCELLED, cmd_fire_cancelled, ARG_THING);
    set(CMD_SKIP_TO_YEAR_END, cmd_skip_to_year_end);
    set(CMD_REPLACE_MACHINE, cmd_replace_machine, ARG_THING);
    set(CMD_RESET_COUNTDOWN, cmd_reset_countdown);
    set(CMD_SAVE_CANCELLED, cmd_save_cancelled);
    set(CMD_GAME_DECIDED, cmd_game_decided);
    set(CMD_RESTART_LEVEL, cmd_restart_level);
    set(CMD_LETTER_CHOICE, cmd_letter_choice);
    // CMD_NOP_23, CMD_NOP_24, CMD_NOP_33 and CMD_NOP_133 do nothing.
    // CMD_NET_PAUSE and CMD_NET_RESUME are served before execution in a
    // network game and never reach the table there; elsewhere they do
    // nothing.
    return t;
}

constexpr CommandTable COMMANDS = make_table();

} // namespace

bool command_arguments_valid(const CommandRecord& record)
{
    if (record.code > CMD_LAST)
        return false;
    const CommandEntry& e = COMMANDS.entries[record.code];
    if (!arg_valid(e.a1, record.arg1) || !arg_valid(e.a2, record.arg2))
        return false;
    // A fax answer about a patient names it in the second argument.
    if (record.code == CMD_FAX_REPLY && is_patient_choice(record.arg1))
        return arg_valid(ARG_THING, record.arg2);
    // A hit names the rat it hit.
    if (record.code == CMD_SHOOT && (record.arg2 >> 8) != 0)
        return arg_valid(ARG_THING, record.arg1);
    // The policy screen never sends a certainty outside its slider's range.
    if (record.code == CMD_SET_POLICY && record.arg1 == POLICY_CERTAINTY)
        return record.arg2 >= POLICY_CERTAINTY_LEAST && record.arg2 <= POLICY_CERTAINTY_MOST;
    return true;
}

void execute_command(int player)
{
    if (player < 0 || player >= MAX_PLAYERS)
        return;
    CommandRecord& r = command_state().records[player];
    // A rewritten record goes through the table again for the same player;
    // no handler rewrites a rewritten record, so two passes suffice.
    for (int pass = 0; pass < 2; ++pass) {
        if (!command_arguments_valid(r))
            return;
        const Handler handler = COMMANDS.entries[r.code].handler;
        if (!handler || !handler(player, r))
            return;
    }
}
