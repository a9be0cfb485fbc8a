// The command handlers, by what they act on, and the helpers they share.
// Each handler runs for the executing player on every machine and changes
// the world alike on all of them; what it does to windows, the pointer,
// sounds and the screen it does only when that player is the local one. It
// returns true when it has rewritten the record, which then runs again at
// once for the same player. The table that calls them is command_table.cpp.
#pragma once
#include <cstdint>

#include "game/session/commands.h"
#include "game/world/sounds.h"

struct Thing;

using Handler = bool (*)(int player, CommandRecord& r);

// A general sound effect; the handlers play it for the local player only.
void local_sound(Sound effect);
// The pointer kind from before the last change.
void previous_pointer();
void unlock_menu_bar();
// Opens a window kind: the game windows close, the kind's sprites load and
// it opens, the pointer shows action 1; build, furnish, hire, queue and
// confirmation windows lock the menu bar.
void open_window_kind(int kind);
// A handler's change of the mode word (while the network wait screen is up,
// of the mode that comes back after it).
void enter_mode(uint16_t mode);
void centre_view_on_cell(int view, uint16_t cell);
// The thing a record names when it is of the kind, else null.
Thing* thing_of_kind(uint16_t index, uint8_t kind);
Thing* patient_thing(uint16_t index);
Thing* staff_thing(uint16_t index);
// Whether a fax answer is about the patient in the record's second argument.
bool is_patient_choice(int choice);

// CMD_SET_POLICY's sliders (its first argument) and the hospital field each
// sets.
enum PolicySlider : uint8_t {
    POLICY_SEND_HOME = 1, // the lower threshold, kept at or below the guess threshold
    POLICY_GUESS = 2,     // the upper threshold
    POLICY_CERTAINTY = 3,
    POLICY_REST = 4,
    POLICY_STAFF_DUTY = 5,
};
// The certainty the policy screen offers; a record with another one is
// refused on every machine.
constexpr uint16_t POLICY_CERTAINTY_LEAST = 1000;
constexpr uint16_t POLICY_CERTAINTY_MOST = 2000;

// Building and rooms (handlers_building.cpp).
bool cmd_finish_room(int player, CommandRecord& r);
bool cmd_blueprint_press(int player, CommandRecord& r);
bool cmd_place_door(int player, CommandRecord& r);
bool cmd_build_walls(int player, CommandRecord& r);
bool cmd_blueprint_drag(int player, CommandRecord& r);
bool cmd_confirm_blueprint(int player, CommandRecord& r);
bool cmd_stamp_room(int player, CommandRecord& r);
bool cmd_find_door_position(int player, CommandRecord& r);
bool cmd_new_blueprint(int player, CommandRecord& r);
bool cmd_buy_parcel(int player, CommandRecord& r);
bool cmd_end_build(int player, CommandRecord& r);
bool cmd_clear_room_for_rebuild(int player, CommandRecord& r);
bool cmd_edit_room(int player, CommandRecord& r);
bool cmd_bid_for_parcel(int player, CommandRecord& r);
bool cmd_start_parcel_purchase(int player, CommandRecord& r);
bool cmd_resume_furnish(int player, CommandRecord& r);
bool cmd_furnish_step(int player, CommandRecord& r);
bool cmd_demolish_room(int player, CommandRecord& r);
bool cmd_cancel_room_edit(int player, CommandRecord& r);
bool cmd_blueprint_done(int player, CommandRecord& r);

// Objects (handlers_objects.cpp).
bool cmd_place_object(int player, CommandRecord& r);
bool cmd_clear_cell(int player, CommandRecord& r);
bool cmd_list_corridor_objects(int player, CommandRecord& r);
bool cmd_order_object(int player, CommandRecord& r);
bool cmd_place_ordered_objects(int player, CommandRecord& r);
bool cmd_pick_up_object(int player, CommandRecord& r);
bool cmd_unorder_object(int player, CommandRecord& r);
bool cmd_call_handyman(int player, CommandRecord& r);
bool cmd_replace_machine(int player, CommandRecord& r);
bool cmd_shoot(int player, CommandRecord& r);

// Staff (handlers_staff.cpp).
bool cmd_drop_person(int player, CommandRecord& r);
bool cmd_hire_category(int player, CommandRecord& r);
bool cmd_hire_staff(int player, CommandRecord& r);
bool cmd_next_applicant(int player, CommandRecord& r);
bool cmd_fire_staff(int player, CommandRecord& r);
bool cmd_pay_bonus(int player, CommandRecord& r);
bool cmd_staff_leaves(int player, CommandRecord& r);
bool cmd_raise_salary(int player, CommandRecord& r);
template <uint8_t MODE>
bool cmd_set_thing_mode(int player, CommandRecord& r);
bool cmd_pick_up_staff(int player, CommandRecord& r);
bool cmd_pick_up_staff_unchecked(int player, CommandRecord& r);
bool cmd_refuse_raise(int player, CommandRecord& r);
bool cmd_grant_raise(int player, CommandRecord& r);
bool cmd_grant_bonus(int player, CommandRecord& r);
bool cmd_handyman_priority(int player, CommandRecord& r);
bool cmd_mark_thing(int player, CommandRecord& r);

// Patients and calls (handlers_patients.cpp).
bool cmd_send_to_room(int player, CommandRecord& r);
bool cmd_player_call(int player, CommandRecord& r);
bool cmd_accept_emergency(int player, CommandRecord& r);
bool cmd_queue_to_front(int player, CommandRecord& r);
bool cmd_queue_to_back(int player, CommandRecord& r);
bool cmd_dismiss_queued(int player, CommandRecord& r);
bool cmd_queue_limit_up(int player, CommandRecord& r);
bool cmd_queue_limit_down(int player, CommandRecord& r);
bool cmd_remove_from_queue(int player, CommandRecord& r);
bool cmd_transfer_patient(int player, CommandRecord& r);
bool cmd_send_home(int player, CommandRecord& r);
bool cmd_send_patient_to_player(int player, CommandRecord& r);
bool cmd_patient_action_127(int player, CommandRecord& r);
bool cmd_patient_to_state_38(int player, CommandRecord& r);
bool cmd_fax_reply(int player, CommandRecord& r);
bool cmd_toggle_person_flag(int player, CommandRecord& r);
bool cmd_replan_patient(int player, CommandRecord& r);

// Money and policy (handlers_money.cpp).
bool cmd_set_town_map_bits(int player, CommandRecord& r);
bool cmd_set_research_share(int player, CommandRecord& r);
bool cmd_take_loan(int player, CommandRecord& r);
bool cmd_repay_loan(int player, CommandRecord& r);
bool cmd_raise_charge(int player, CommandRecord& r);
bool cmd_lower_charge(int player, CommandRecord& r);
bool cmd_set_policy(int player, CommandRecord& r);
bool cmd_toggle_focus_disease(int player, CommandRecord& r);

// Windows and view (handlers_windows.cpp).
bool cmd_show_start(int player, CommandRecord& r);
bool cmd_select_room_category(int player, CommandRecord& r);
bool cmd_close_build_window(int player, CommandRecord& r);
bool cmd_close_open_window(int player, CommandRecord& r);
bool cmd_fade_out(int player, CommandRecord& r);
bool cmd_fade_in(int player, CommandRecord& r);
bool cmd_open_hire_window(int player, CommandRecord& r);
bool cmd_open_dialog(int player, CommandRecord& r);
bool cmd_close_dialog(int player, CommandRecord& r);
bool cmd_open_build_window(int player, CommandRecord& r);
bool cmd_open_queue_window(int player, CommandRecord& r);
bool cmd_open_thing_window(int player, CommandRecord& r);
bool cmd_close_thing_window(int player, CommandRecord& r);
bool cmd_open_window_13(int player, CommandRecord& r);
bool cmd_leave_panel_screen(int player, CommandRecord& r);
bool cmd_open_confirm_box(int player, CommandRecord& r);
bool cmd_confirm_no(int player, CommandRecord& r);
bool cmd_open_corridor_furnish(int player, CommandRecord& r);
bool cmd_close_furnish_window(int player, CommandRecord& r);
bool cmd_close_queue_window(int player, CommandRecord& r);
bool cmd_show_staff(int player, CommandRecord& r);
bool cmd_fire_cancelled(int player, CommandRecord& r);

// The session (handlers_session.cpp).
bool cmd_save_game(int player, CommandRecord& r);
bool cmd_load_game(int player, CommandRecord& r);
bool cmd_load_start_game(int player, CommandRecord& r);
bool cmd_set_speed(int player, CommandRecord& r);
bool cmd_toggle_pause(int player, CommandRecord& r);
// A network game's players still in it, once a frame after the exchange:
// at the level's end the players who left no longer count among those who
// must ask for the game to go on (when all the others have, it goes on).
void level_end_players_left(int players);
bool cmd_quit(int player, CommandRecord& r);
bool cmd_player_quits(int player, CommandRecord& r);
bool cmd_chat_send(int player, CommandRecord& r);
bool cmd_chat_backspace(int player, CommandRecord& r);
bool cmd_chat_type(int player, CommandRecord& r);
bool cmd_chat_clear(int player, CommandRecord& r);
bool cmd_skip_to_month_end(int player, CommandRecord& r);
bool cmd_skip_to_year_end(int player, CommandRecord& r);
bool cmd_reset_countdown(int player, CommandRecord& r);
bool cmd_save_cancelled(int player, CommandRecord& r);
bool cmd_game_decided(int player, CommandRecord& r);
bool cmd_restart_level(int player, CommandRecord& r);
bool cmd_letter_choice(int player, CommandRecord& r);
