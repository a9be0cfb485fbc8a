// The command handlers and their dispatch table. Each handler runs for the
// executing player p on every machine and changes the world alike on all
// of them; what it does to windows, the pointer, sounds and the screen it
// does only when p is the local player.
#include "game/shell/commands.h"

#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/shell/cursor.h"
#include "game/shell/display.h"
#include "game/shell/game_clock.h"
#include "game/shell/level_file.h"
#include "game/shell/lobby.h"
#include "game/shell/main_loop.h"
#include "game/shell/music.h"
#include "game/shell/net_pause.h"
#include "game/shell/save_game.h"
#include "game/shell/session.h"
#include "game/shell/sound.h"
#include "game/shell/utilities.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/outcome.h"
#include "game/sim/patients.h"
#include "game/sim/sim_state.h"
#include "game/sim/staff.h"
#include "game/ui/advisor.h"
#include "game/ui/confirm_box.h"
#include "game/ui/fax.h"
#include "game/ui/full_screens.h"
#include "game/ui/info_box.h"
#include "game/ui/level_end.h"
#include "game/ui/menus.h"
#include "game/ui/panels.h"
#include "game/ui/save_slots.h"
#include "game/ui/town_map.h"
#include "game/ui/windows.h"
#include "game/view/world_view.h"
#include "game/world/blueprints.h"
#include "game/world/furnishing.h"
#include "game/world/jobs.h"
#include "game/world/map.h"
#include "game/world/objects.h"
#include "game/world/parcels.h"
#include "game/world/player_calls.h"
#include "game/world/queues.h"
#include "game/world/room_edit.h"
#include "game/world/rooms.h"
#include "game/world/things.h"
#include "game/world/walls.h"
#include "net/network.h"

namespace {

// The value of in_game in p's Rodadezi record that cmd_player_quits needs before it clears a
// hospital; any other value makes it do nothing.
constexpr uint8_t IN_GAME = 2;
// Passed as the target to save_game and load_game by the save, load and load-start handlers.
constexpr int FILE_TARGET = -1;

// Flags of a patient's first flag byte (care), and of its third (outcome).
constexpr uint8_t CARE_WAITS_FOR_PLAYER = 0x10;
constexpr uint8_t CARE_CONTAGIOUS = 0x20;
constexpr uint8_t CARE_WAITING = 0x80;
// Outcome bits that fax_patient_choice adds to flags_118: this one for choice 0, the next one for
// choice 40. The patient is sent home in both cases.
constexpr uint8_t OUTCOME_SENT_HOME = 0x10;
constexpr uint8_t OUTCOME_SENT_HOME_UNDIAGNOSED = 0x08;

// A hire already in STATE_CARRIED skips the local pick-up in cmd_hire_staff. patient_autopsy moves
// a patient into STATE_CHOOSE_ROOM with step STEP_AUTOPSY.
constexpr uint8_t STATE_CARRIED = 68;
constexpr uint8_t STATE_CHOOSE_ROOM = 38;
constexpr uint8_t STEP_AUTOPSY = 44;

constexpr int ICON_PAY_CLAIM = 9;
constexpr int ICON_EPIDEMIC = 13;
constexpr int ICON_WAITING_FOR_PLAYER = 27;
constexpr int ICON_REPAIR = 28;

constexpr int SOUND_REFUSED = 8;
constexpr int SOUND_DROP = 7;
constexpr int SOUND_CLOSE = 66;
constexpr int SOUND_ACCEPTED = 65;
constexpr int SOUND_PLACE = 70;
constexpr int SOUND_DISMISS = 170;
constexpr int SOUND_PICK_UP = 186;
constexpr int SOUND_SHOT = 63;
constexpr int SOUND_SHOT_1 = 211;
constexpr int SOUND_SHOT_2 = 212;
constexpr int SOUND_HIT = 64;
constexpr int SOUND_COVER_UP = 205;
constexpr int SOUND_DECLARE = 206;
constexpr int SOUND_VACCINATE = 222;
constexpr int SOUND_UNVACCINATE = 223;

// Step count handed to fade_palette by both the fade-out and fade-in handlers, so the two fades
// take the same number of steps.
constexpr int FAX_FADE_STEPS = 50;
constexpr int PAUSE_INDICATOR_FRAMES = 50;
constexpr int FAX_CLOSE_DELAY = 400;
// Each loan command moves both the loan and the balance by this amount. Taking books +5,000 and
// raises the loan by 5,000; repaying books -5,000 and lowers it by 5,000.
constexpr int32_t LOAN_STEP = 5000;
// Bounds of a disease's price factor, where 10,000 stands for 100 %: the charge can go from half
// the disease's value up to twice it.
constexpr int32_t CHARGE_MIN = 5000;
constexpr int32_t CHARGE_MAX = 20000;
// Added to the game clock's tick to get the visitor's due tick when fax choice 20 accepts the
// visit.
constexpr int32_t VIP_DELAY_TICKS = 1500;
constexpr uint16_t EMERGENCY_HALF_DAYS = 100;
constexpr uint16_t COVER_UP_HALF_DAYS = 100;
// Stored in emergency_state when an emergency is accepted; VIP_ACCEPTED is stored in visitor_state
// for choice 20. Refusing the visit stores 0.
constexpr int8_t EMERGENCY_ACCEPTED = 10;
constexpr uint8_t VIP_ACCEPTED = 2;
constexpr int ADVISOR_COUNTDOWN_ENDED = 12;
constexpr int REPUTATION_EPIDEMIC_DECLARED = 14;
constexpr int NET_CRITERION_PARCEL = 3;
constexpr int PRIORITY_URGENT = 255;

void sound(int effect) { play_sound_effect(SOUND_GENERAL, effect, -1, -1); }
// True when window_state shows no open kind. The hire, build, queue, furnish and window-13
// handlers open their window only then, and cmd_show_staff opens its thing window only then.
bool no_window_open() { return window_state().open_kind == WINDOW_NONE; }
// Restores the pointer sprite kept in cursor_state from before a window or box changed it.
void previous_pointer() { select_cursor_sprite(cursor_state().previous_pointer_kind); }
void unlock_menu_bar() { menu_state().bar_locked = 0; }

// A handler's change of the mode word. While the network wait screen is
// up (some player is paused) the mode to come back to changes instead:
// leaving the wait on one machine only would let its clock run alone, and
// a command left in a record from the frame of a pause runs while waiting.
void enter_mode(uint16_t mode)
{
    // Example: a dialog opened while the wait screen is up leaves the mode at MODE_NETWORK_WAIT
    // and stores MODE_DIALOG as the mode to return to.
    if (main_loop_state().mode == MODE_NETWORK_WAIT)
        net_pause_state().saved_mode = mode;
    else
        main_loop_state().mode = mode;
}

// Opening a window kind: the game windows close, the kind's sprites load
// and it opens, the pointer shows action 1. Build, furnish, hire, queue
// and confirmation windows lock the menu bar while they are open.
void open_window_kind(int kind)
{
    close_game_windows();
    load_window_sprites(kind, 1);
    set_cursor_for_action(1);
    // The lock set here is cleared by unlock_menu_bar in the matching close or end handlers. Other
    // kinds leave the bar as it was.
    if (kind == WINDOW_CONFIRM || kind == WINDOW_QUEUE || kind == WINDOW_BUILD || kind == WINDOW_FURNISH ||
        kind == WINDOW_HIRE)
        menu_state().bar_locked = 1;
}

void centre_view_on_cell(int view, uint16_t cell) { centre_view_on_tile(view, cell_column(cell), cell_row(cell)); }

// The thing a record names when it is of the kind, else null. The bytes
// after the common head mean different fields for each kind, so a command
// that names a thing of another kind (or a free record) leaves its
// patient or staff fields alone, the same way on every machine.
Thing* thing_of_kind(uint16_t index, uint8_t kind)
{
    // A record thing_record cannot give and a record of another kind both come back as null, so
    // callers test a single pointer.
    Thing* t = thing_record(index);
    return t && t->kind == kind ? t : nullptr;
}

Thing* patient_thing(uint16_t index) { return thing_of_kind(index, THING_PATIENT); }
Thing* staff_thing(uint16_t index) { return thing_of_kind(index, THING_STAFF); }

// A patient's first flag byte; 0 for anything else.
uint8_t care_flags(uint16_t patient)
{
    const Thing* t = patient_thing(patient);
    // Returning 0 for a non-patient makes every CARE_ test on it false, so the cover-up and
    // vaccination code does nothing for a wrong index.
    return t ? t->patient.flags_116 : 0;
}

// The sent-away count of the patient's disease in its owner's hospital.
void count_sent_away(uint16_t patient)
{
    const Thing* t = patient_thing(patient);
    if (!t)
        return;
    Rodadezi* owner = rodadezi_record(t->owner);
    const int disease = t->patient.disease;
    // The disease index comes from the thing, not from a checked argument, so it is bounded
    // against DISEASE_COUNT before the row is used. A missing owner counts nothing.
    if (owner && disease < DISEASE_COUNT) {
        RodadeziDisease& row = owner->diseases[disease];
        row.sent_home = static_cast<uint16_t>(row.sent_home + 1);
    }
}

// A contagious patient leaving its hospital ends the owner's cover-up.
void end_cover_up_if_contagious(uint16_t patient, uint8_t care)
{
    const Thing* t = patient_thing(patient);
    // Both the patient check and the contagion bit must hold. The flags are passed in so callers
    // can read them before the patient is sent away.
    if (!t || !(care & CARE_CONTAGIOUS))
        return;
    if (Rodadezi* owner = rodadezi_record(t->owner))
        owner->coverup_time_left = 0;
}

void set_patient_step(uint16_t patient, uint8_t step)
{
    if (Thing* t = patient_thing(patient))
        t->patient.diagnosis_step = step;
}

// The person or object window of a thing, on the local machine, for a
// thing the local player owns: the kind chooses the slot and the second view.
void open_thing_window(uint16_t thing)
{
    const Thing* t = thing_record(thing);
    // Only things the local player owns open windows, so a command naming another player's thing
    // does nothing on any machine.
    if (!t || t->owner != local_player())
        return;
    int slot = 0;
    int view = 0;
    switch (t->kind) {
    case THING_PATIENT:
        slot = 1;
        view = 34;
        break;
    case THING_STAFF:
        slot = 2;
        // Patients use slot 1 with second view 34. Staff use slot 2 with view 33 for sub_kind 2
        // and view 32 otherwise. Objects use slot 3 with no second view, and any other kind opens
        // nothing.
        view = t->sub_kind == 2 ? 33 : 32;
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
    // The position and size start at 0 and go to open_person_window, then on to open_second_view
    // for the second view.
    int h = 0;
    open_person_window(slot, thing, x, y, w, h);
    set_cursor_for_action(1);
    if (view)
        open_second_view(view, x, y, w, h, thing);
}

// The return from the staff management window after a pay claim.
void leave_staff_management(int p)
{
    // Only the player's own machine changes its mode and closes the staff management window. The
    // claim itself was handled on every machine before this call.
    if (!is_local_player(p))
        return;
    enter_mode(MODE_GAME);
    close_window_of_kind(WINDOW_STAFF_MANAGE);
}

void close_pay_claim(uint16_t staff)
{
    // Refusing without a dismissal keeps the staff member's happiness as it was: only the claim,
    // the discontent and the pay-claim icon are cleared.
    drop_pay_claim(staff);
    if (Thing* t = staff_thing(staff))
        t->staff.discontent = 0;
    clear_status_icon(staff, ICON_PAY_CLAIM);
}

// A pay claim answered with a rise or a bonus: the claim is dropped and
// the staff member content again.
void settle_pay_claim(uint16_t staff)
{
    // Unlike close_pay_claim, this does not drop the claim. cmd_grant_raise and cmd_grant_bonus
    // call drop_pay_claim before it.
    if (Thing* t = staff_thing(staff)) {
        t->happiness = 100;
        t->staff.discontent = 0;
    }
    clear_status_icon(staff, ICON_PAY_CLAIM);
}

// The handlers. Each returns true when it has rewritten the record so that
// it runs again at once for the same player.
using Handler = bool (*)(int p, CommandRecord& r);

bool cmd_finish_room(int p, CommandRecord&)
{
    finish_room_build(p);
    return false;
}

bool cmd_blueprint_press(int p, CommandRecord& r)
{
    // The second argument tells drag_blueprint a press (1) from a drag (0, in cmd_blueprint_drag).
    // The table checks that arg1 is a cell on the map.
    drag_blueprint(p, 1, r.arg1);
    return false;
}

bool cmd_place_door(int p, CommandRecord& r)
{
    // Only the low byte of arg1 reaches place_blueprint_door; the table checks nothing for this
    // code.
    place_blueprint_door(p, r.arg1 & 0xFF);
    return false;
}

bool cmd_build_walls(int p, CommandRecord&)
{
    if (is_local_player(p))
        set_cursor_for_action(16);
    build_room_from_blueprint(p);
    return false;
}

bool cmd_drop_person(int p, CommandRecord& r)
{
    Rodadezi* h = rodadezi_record(p);
    // The held thing is read before drop_person runs, so the test below sees who was carried when
    // the command came; 0 means the dropped person is a new hire.
    const uint16_t carried = h ? h->held_thing : 0;
    if (!drop_person(r.arg1, r.arg2, 0, p))
        return false;
    // A new hire (nobody was being moved) costs its hire fee.
    if (carried == 0) {
        const Thing* hire = staff_thing(r.arg2);
        // The fee is 120 % of the wage, worked out in 64 bits: a wage of 500 books -600. A thing
        // that is not staff gives a fee of 0, which is still booked.
        const int64_t fee = static_cast<int64_t>(hire ? hire->staff.wage : 0) * 12 / 10;
        book_transaction(MONEY_HIRE_FEE, static_cast<int32_t>(-fee), 0, static_cast<uint16_t>(p));
    }
    if (is_local_player(p)) {
        sound(SOUND_DROP);
        set_cursor_for_action(0);
    }
    return false;
}

bool cmd_place_object(int p, CommandRecord& r)
{
    // arg2 holds the object kind in its low byte and the orientation in its high byte, e.g. 0x0207
    // places kind 7 turned 2. A result of 0 means nothing was placed, and then no sound or next
    // placement follows.
    const uint16_t placed = place_object(r.arg1, r.arg2 & 0xFF, r.arg2 >> 8, p);
    if (placed && is_local_player(p)) {
        sound(SOUND_PLACE);
        place_next_object();
    }
    return false;
}

bool cmd_blueprint_drag(int p, CommandRecord& r)
{
    drag_blueprint(p, 0, r.arg1);
    return false;
}

bool cmd_send_to_room(int, CommandRecord& r)
{
    send_person_to_room(r.arg1, r.arg2);
    return false;
}

bool cmd_player_call(int p, CommandRecord& r)
{
    const bool local = is_local_player(p);
    // The free-screen flag is refreshed before case 1 reads interface_colours().screen_free to
    // decide whether the staff window may open.
    if (local)
        update_screen_free_flag();
    Rodadezi* h = rodadezi_record(p);
    if (!h)
        return false;
    const int kind = r.arg1;
    uint16_t value = 0;
    // Calls of kind 2 are archived below rather than removed.
    if (kind != 2) {
        // Kinds 1, 4 and 8 remove the call matched by arg2; the other kinds remove by kind alone.
        // The returned value is used below as a staff thing for 1, a fax argument for 4, 6, 7 and
        // 8, and a selector for 5.
        const bool keyed = kind == 1 || kind == 4 || kind == 8;
        value = remove_player_call(kind, keyed ? r.arg2 : 0, p);
    }
    switch (kind) {
    case 1:
        if (staff_thing(value) && local && interface_colours().screen_free)
            open_staff_manage_window(value);
        break;
    case 2:
        if (count_player_calls(2, 0, p) > 0) {
            archive_player_call(2);
            open_fax(p, 2, 0, 0);
        }
        break;
    case 3:
        if (h->contagious_patients != 0) {
            // Worked out in 64 bits and stored in 16: 3 contagious patients at a level fine of
            // 1,000 give 3,000, which fax choice 10 later books as a cost.
            const int64_t fine = static_cast<int64_t>(h->contagious_patients) * level_tables().epidemic_fine;
            h->epidemic_fine = static_cast<uint16_t>(fine);
            open_fax(p, 5, 0, 0);
        }
        break;
    case 4:
        if (value != 0)
            open_fax(p, 7, value, 0);
        break;
    case 5:
        // The value picks which notice ends: 1 the emergency, 2 the visitor, 3 the inspection,
        // each closing its fax after FAX_CLOSE_DELAY. Other values do nothing.
        if (value == 1) {
            h->emergency_state = 0;
            open_fax(p, 3, 0, FAX_CLOSE_DELAY);
        } else if (value == 2) {
            h->visitor_state = 0;
            open_fax(p, 9, 0, FAX_CLOSE_DELAY);
        } else if (value == 3) {
            h->inspection_due = 0;
            open_fax(p, 6, h->last_epidemic_condition, FAX_CLOSE_DELAY);
        }
        break;
    case 6:
        open_fax(p, 8, value, 0);
        break;
    case 7:
        open_fax(p, 4, value, 0);
        break;
    case 8:
        if (value != 0)
            open_fax(p, 10, value, 0);
        break;
    default:
        break;
    }
    return false;
}

bool cmd_clear_cell(int p, CommandRecord& r)
{
    clear_cell_objects(r.arg1, p);
    if (is_local_player(p))
        sound(SOUND_PLACE);
    return false;
}

bool cmd_save_game(int p, CommandRecord& r)
{
    // Saving touches only the local machine's files; other machines ignore the command.
    if (!is_local_player(p))
        return false;
    const int slot = r.arg1 & 0xFF;
    // When the slot already holds a game, a carried person or carried hire is put back and the
    // confirmation box is closed before saving. An empty slot is saved at once.
    if (slot_holds_game(slot)) {
        const Rodadezi* h = rodadezi_record(p);
        if (h && h->held_thing)
            put_back_carried_person(p);
        else if (window_state().carried_hire)
            return_to_hire_list(window_state().carried_hire);
        close_confirm_box(0);
        set_cursor_for_action(0);
    }
    save_game(slot, FILE_TARGET);
    // The slots are rescanned so the menus show the file just written.
    scan_save_slots();
    return false;
}

bool cmd_load_game(int p, CommandRecord& r)
{
    if (is_local_player(p))
        load_game(r.arg1 & 0xFF, FILE_TARGET);
    return false;
}

bool cmd_set_speed(int, CommandRecord& r)
{
    change_game_speed(static_cast<int16_t>(r.arg1));
    return false;
}

bool cmd_confirm_blueprint(int p, CommandRecord&)
{
    const int accepted = confirm_blueprint(p);
    if (is_local_player(p))
        sound(accepted ? SOUND_ACCEPTED : SOUND_REFUSED);
    return false;
}

bool cmd_stamp_room(int p, CommandRecord&)
{
    erase_blueprint_marks(p);
    if (is_local_player(p))
        set_cursor_for_action(1);
    return false;
}

bool cmd_list_corridor_objects(int p, CommandRecord&)
{
    if (is_local_player(p)) {
        window_state().choice = 1;
        list_room_objects(3);
    }
    return false;
}

bool cmd_find_door_position(int p, CommandRecord& r)
{
    find_blueprint_door_position(r.arg1, p);
    return false;
}

bool cmd_quit(int p, CommandRecord&)
{
    if (is_local_player(p) && window_state().open_kind == WINDOW_CONFIRM) {
        close_confirm_box(0);
        unlock_menu_bar();
    }
    // In a network game, quitting also leaves the network: the machine drops back to one player,
    // index 0, and choose_net_host is given -1.
    if (is_network_game()) {
        GaNetwork_Stop();
        stop_music();
        player_state().player_count = 1;
        player_state().local_player = 0;
        choose_net_host(-1);
    }
    // Set on every machine that runs the command, whether or not p is local.
    main_loop_state().quit = QUIT_TO_FRONT_END;
    return false;
}

bool cmd_show_start(int, CommandRecord&)
{
    // Every machine centres its own active view on its own local player's start, whoever sent the
    // command.
    centre_view_on_cell(view_state().active_view, level_start_cell(local_player()));
    MainLoopState& m = main_loop_state();
    m.info_level_start = 1;
    m.new_frame = 1;
    return false;
}

bool cmd_load_start_game(int p, CommandRecord& r)
{
    // Other machines stop at once. On the local machine a nonzero result from load_game also
    // stops; only 0 goes on to centre view 0 on the door of entrance room 0, or on cell 0 when
    // there is no such room.
    if (!is_local_player(p) || load_game(r.arg1 & 0xFF, FILE_TARGET))
        return false;
    const Rodadezi* h = rodadezi_record(p);
    const Room* room = room_record(h ? h->entrance_rooms[0] : 0);
    centre_view_on_cell(0, room ? room->door_cell : 0);
    main_loop_state().new_frame = 1;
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

bool cmd_toggle_pause(int p, CommandRecord&)
{
    MainLoopState& m = main_loop_state();
    CommandState& s = command_state();
    // At the level's end every network player has to ask for it.
    if (m.mode == MODE_LEVEL_END) {
        // Votes add up on each machine: with 2 level-end players the first vote only counts, and
        // the second reaches 2, resets the count and toggles the pause.
        if (++s.level_end_pause_votes < m.level_end_players)
            return false;
        s.level_end_pause_votes = 0;
    }
    GameClock& g = game_clock();
    // The pause flips on every machine. Samples, music and the indicator change only where p is
    // local.
    g.paused = g.paused ? 0 : 1;
    if (is_local_player(p)) {
        if (g.paused) {
            stop_all_samples();
            pause_music();
        } else {
            resume_music();
        }
        show_pause_indicator(PAUSE_INDICATOR_FRAMES);
    }
    return false;
}

bool cmd_order_object(int p, CommandRecord& r)
{
    if (is_local_player(p))
        add_object_to_place(r.arg1, r.arg2);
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
    // Unlike the fade-in, this runs for any player, so every machine fades.
    fade_palette(nullptr, FAX_FADE_STEPS, 0);
    return false;
}

bool cmd_fade_in(int p, CommandRecord&)
{
    if (is_local_player(p))
        fade_palette(interface_colours().current_palette, FAX_FADE_STEPS, 0);
    return false;
}

bool cmd_place_ordered_objects(int p, CommandRecord&)
{
    if (!is_local_player(p))
        return false;
    close_open_window();
    // A first kind of 0 means nothing is ordered and no placement begins. The window is closed and
    // the bar unlocked either way.
    if (const int kind = first_object_to_place())
        begin_object_placement(kind, 2, 0, 0);
    unlock_menu_bar();
    return false;
}

bool cmd_open_hire_window(int p, CommandRecord&)
{
    if (!is_local_player(p))
        return false;
    // A build window of another kind is closed first; the hire window opens only if nothing is
    // left open.
    close_other_build_window(WINDOW_HIRE);
    if (no_window_open()) {
        select_hire_window();
        open_window_kind(WINDOW_HIRE);
    }
    return false;
}

bool cmd_hire_category(int p, CommandRecord& r)
{
    if (is_local_player(p)) {
        WindowState& w = window_state();
        w.stage = 2;
        w.choice = r.arg1;
        // The window moves to stage 2, with the category in choice and, as item, what
        // find_next_applicant returns for arguments 1 and 0.
        w.item = find_next_applicant(1, 0, r.arg1);
    }
    return false;
}

bool cmd_hire_staff(int p, CommandRecord& r)
{
    const Thing* hire = thing_record(r.arg2);
    // A hire already carried leaves the local window and pointer as they are; hire_applicant runs
    // on every machine either way.
    if (is_local_player(p) && !(hire && hire->state == STATE_CARRIED)) {
        close_open_window();
        window_state().carried_hire = r.arg2;
        set_cursor_for_action(TOOL_CARRY_STAFF);
    }
    hire_applicant(r.arg2);
    return false;
}

bool cmd_next_applicant(int p, CommandRecord& r)
{
    if (is_local_player(p)) {
        WindowState& w = window_state();
        // The low byte of arg1, the current item and the category go to find_next_applicant, whose
        // result becomes the new item.
        w.item = find_next_applicant(r.arg1 & 0xFF, w.item, w.choice);
    }
    return false;
}

bool cmd_open_dialog(int p, CommandRecord& r)
{
    const bool local = is_local_player(p);
    if (local && cursor_state().tool_mode == TOOL_ROOM_EDIT_WAIT) {
        sound(SOUND_REFUSED);
        return false;
    }
    // On every machine that gets past the check above, the carried person is put back and all
    // charges are recomputed before the local machine switches to the dialog.
    put_back_carried_person(p);
    recompute_all_charges();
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
    // A close while already in MODE_GAME does nothing more, so repeated closes have no effect.
    if (m.mode == MODE_GAME)
        return false;
    enter_mode(MODE_GAME);
    m.new_frame = 1;
    request_window_redraw();
    // The current palette is queued for the main loop, along with a new frame and a window redraw.
    m.pending_palette = interface_colours().current_palette;
    return false;
}

bool cmd_new_blueprint(int p, CommandRecord& r)
{
    const int kind = r.arg1 & 0xFF;
    // start_blueprint and allocate_room run on every machine, before and after the local window
    // set-up. Only the low byte of arg1 is the room kind.
    start_blueprint(p, kind);
    if (is_local_player(p)) {
        window_state().choice = static_cast<uint16_t>(kind);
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
    // In a network game the town map goes back to step 1 before the purchase.
    if (is_network_game())
        town_map_state().step = 1;
    buy_parcel(r.arg1);
    count_net_criterion(NET_CRITERION_PARCEL, p);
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

bool cmd_end_build(int p, CommandRecord& r)
{
    const Rodadezi* h = rodadezi_record(p);
    // A carried person comes first: the hire in arg1 goes back to the hire list only when nothing
    // is held.
    if (h && h->held_thing)
        put_back_carried_person(p);
    else if (r.arg1)
        return_to_hire_list(r.arg1);
    discard_held_objects(p);
    if (!is_local_player(p))
        return false;
    // With object placement still pending, the local machine restarts it instead of closing the
    // build windows.
    if (object_placement_pending()) {
        restart_object_placement();
        return false;
    }
    static const int BUILD_WINDOWS[] = {0, WINDOW_HIRE, WINDOW_13, WINDOW_QUEUE, WINDOW_BUILD, WINDOW_FURNISH,
                                        WINDOW_STAFF_MANAGE, WINDOW_ROOM_EDIT};
    // Each kind in the list is closed in turn; then the placement, the carried hire, the pointer
    // and the menu bar are reset.
    for (int kind : BUILD_WINDOWS)
        close_window_of_kind(kind);
    clear_placement();
    window_state().carried_hire = 0;
    set_cursor_for_action(0);
    unlock_menu_bar();
    return false;
}

bool cmd_open_queue_window(int p, CommandRecord& r)
{
    // A room of 0 passes the table check but opens nothing.
    if (is_local_player(p) && no_window_open() && r.arg1 != 0) {
        open_window_kind(WINDOW_QUEUE);
        open_queue_window(r.arg1, r.arg2);
    }
    return false;
}

bool cmd_queue_to_front(int, CommandRecord& r)
{
    move_queue_entry_to_front(r.arg1, r.arg2);
    return false;
}

bool cmd_queue_to_back(int, CommandRecord& r)
{
    move_queue_entry_to_back(r.arg1, r.arg2);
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

bool cmd_pick_up_object(int p, CommandRecord& r)
{
    pick_up_object(r.arg1, r.arg2 & 0xFF);
    if (is_local_player(p))
        sound(SOUND_PICK_UP);
    return false;
}

bool cmd_clear_room_for_rebuild(int p, CommandRecord&)
{
    clear_room_for_rebuild(p);
    return false;
}

bool cmd_edit_room(int, CommandRecord& r)
{
    // The edit flag is set on every machine before start_room_furnishing runs.
    room_edit_state().edit_flag = 1;
    start_room_furnishing(r.arg1);
    return false;
}

bool cmd_fire_staff(int p, CommandRecord& r)
{
    // The dismissal runs on every machine; the box, windows, pointer and sound change only where p
    // is local.
    dismiss_staff(r.arg1, r.arg2);
    if (is_local_player(p)) {
        close_confirm_box(0);
        close_game_windows();
        set_cursor_for_action(0);
        sound(SOUND_DISMISS);
    }
    return false;
}

bool cmd_pay_bonus(int p, CommandRecord& r)
{
    const Rodadezi* h = rodadezi_record(p);
    if (!h)
        return false;
    const int32_t balance = h->balance;
    const int32_t amount = r.arg1;
    // With a staff member in arg2, the amount is paid when the balance covers it and is above 0.
    // With arg2 of 0, the call with 0 as its fourth argument returns a total that must be covered
    // first: a balance of 10,000 against a total of 12,000 pays nothing.
    if (r.arg2 != 0) {
        if (balance >= amount && balance > 0)
            give_staff_bonus(r.arg2, amount, 0, 1, p);
        return false;
    }
    const int32_t total = give_staff_bonus(0, amount, 0, 0, p);
    if (balance >= total && balance > 0)
        give_staff_bonus(0, amount, 0, 1, p);
    return false;
}

bool cmd_open_window_13(int p, CommandRecord&)
{
    if (is_local_player(p) && no_window_open()) {
        open_window_kind(WINDOW_13);
        window_state().stage = 1;
    }
    return false;
}

bool cmd_accept_emergency(int p, CommandRecord&)
{
    if (Rodadezi* h = rodadezi_record(p)) {
        // The accepted emergency gets state 10, a time left of 100 and a saved count of 0 on every
        // machine.
        h->emergency_state = EMERGENCY_ACCEPTED;
        h->emergency_time_left = EMERGENCY_HALF_DAYS;
        h->emergency_saved = 0;
    }
    if (is_local_player(p))
        leave_panel_screen(0, 1, 1);
    return false;
}

bool cmd_chat_send(int p, CommandRecord& r)
{
    // Only the recipients show the line; everyone clears it.
    if (r.arg1 & (1u << (static_cast<uint32_t>(local_player()) % MAX_PLAYERS)))
        chat_send(p);
    else
        chat_clear_line(p);
    return false;
}

bool cmd_chat_backspace(int p, CommandRecord&)
{
    chat_backspace(p);
    return false;
}

bool cmd_chat_type(int p, CommandRecord& r)
{
    chat_type(static_cast<uint8_t>(r.arg1), p);
    return false;
}

bool cmd_chat_clear(int p, CommandRecord&)
{
    chat_clear_line(p);
    if (is_local_player(p))
        chat_close();
    return false;
}

bool cmd_set_town_map_bits(int p, CommandRecord& r)
{
    Rodadezi* h = rodadezi_record(p);
    // A locked heating level ignores the command; otherwise the low 8 bits of arg1 become the new
    // level.
    if (h && !h->heating_locked)
        h->heating_level = static_cast<uint8_t>(r.arg1);
    return false;
}

bool cmd_set_research_share(int p, CommandRecord& r)
{
    set_research_share(r.arg1 & 0xFF, r.arg2 & 0xFF, p);
    return false;
}

bool cmd_dismiss_queued(int p, CommandRecord& r)
{
    dismiss_queued_person(r.arg1, r.arg2);
    if (is_local_player(p))
        sound(SOUND_DISMISS);
    return false;
}

bool cmd_queue_limit_up(int, CommandRecord& r)
{
    raise_queue_limit(r.arg1);
    return false;
}

bool cmd_queue_limit_down(int, CommandRecord& r)
{
    lower_queue_limit(r.arg1);
    return false;
}

bool cmd_remove_from_queue(int, CommandRecord& r)
{
    remove_queued_person(r.arg1, r.arg2);
    return false;
}

bool cmd_staff_leaves(int p, CommandRecord& r)
{
    // The staff member in arg1 goes to the player in arg2, both checked by the table; the local
    // machine then goes back to game mode with view 0.
    transfer_staff(r.arg1, r.arg2);
    if (is_local_player(p)) {
        enter_mode(MODE_GAME);
        close_window_of_kind(WINDOW_STAFF_MANAGE);
        close_game_windows();
        view_state().active_view = 0;
        unlock_menu_bar();
    }
    return false;
}

bool cmd_transfer_patient(int p, CommandRecord& r)
{
    const uint16_t patient = r.arg1;
    // The count and the cover-up use the patient's current owner, so both run before
    // transfer_patient moves it.
    count_sent_away(patient);
    end_cover_up_if_contagious(patient, care_flags(patient));
    transfer_patient(patient, r.arg2 & 0xFF);
    if (is_local_player(p)) {
        close_person_window(1);
        sound(SOUND_DISMISS);
    }
    return false;
}

bool cmd_bid_for_parcel(int, CommandRecord& r)
{
    // The auction concerns every player: all machines enter it.
    close_info_box();
    // The low byte of arg1 becomes the bid parcel, and the town map is set to step 11.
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

bool cmd_raise_salary(int p, CommandRecord& r)
{
    // The staff member is in arg2, checked as a thing or none; arg1 is passed on as given.
    raise_staff_wage(r.arg2, r.arg1, 0, p);
    return false;
}

bool cmd_resume_furnish(int p, CommandRecord&)
{
    if (is_local_player(p))
        resume_furnishing();
    return false;
}

bool cmd_furnish_step(int p, CommandRecord& r)
{
    if (is_local_player(p))
        return_to_room_edit(r.arg1 & 0xFF);
    return false;
}

// The low nibble of a staff member's staff_flags.
template <uint8_t MODE>
bool cmd_set_thing_mode(int, CommandRecord& r)
{
    // Only the low nibble changes: flags 0x35 with MODE 4 become 0x34. A thing that is not staff
    // is left alone.
    if (Thing* t = staff_thing(r.arg1))
        t->staff.staff_flags = static_cast<uint8_t>((t->staff.staff_flags & 0xF0) | MODE);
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
    }
    return false;
}

bool cmd_unorder_object(int p, CommandRecord& r)
{
    if (is_local_player(p))
        reduce_order_count(r.arg1, r.arg2);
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

bool cmd_skip_to_month_end(int, CommandRecord&)
{
    // The day becomes one less than the month's length, e.g. 30 for a 31-day month. Without a
    // control block nothing changes.
    if (ControlBlock* c = control_block())
        c->day = static_cast<uint8_t>(month_length(c->month) - 1);
    return false;
}

bool cmd_take_loan(int p, CommandRecord&)
{
    // The loan grows only when book_transaction returns the record; the sum is taken unsigned and
    // cast back.
    if (Rodadezi* h = book_transaction(MONEY_LOAN_TAKEN, LOAN_STEP, 0, static_cast<uint16_t>(p)))
        h->loan = static_cast<int32_t>(static_cast<uint32_t>(h->loan) + LOAN_STEP);
    return false;
}

bool cmd_repay_loan(int p, CommandRecord&)
{
    // A replay or a peer may send what the bank screen refuses: with less
    // than a step of loan outstanding the loan would go below 0.
    const Rodadezi* h = rodadezi_record(p);
    // Both the balance and the loan must be at least 5,000: a loan of 3,000 or a balance of 4,000
    // refuses the repayment.
    if (!h || h->balance < LOAN_STEP || h->loan < LOAN_STEP)
        return false;
    if (Rodadezi* booked = book_transaction(MONEY_LOAN_REPAID, -LOAN_STEP, 0, static_cast<uint16_t>(p)))
        booked->loan = static_cast<int32_t>(static_cast<uint32_t>(booked->loan) - LOAN_STEP);
    return false;
}

bool cmd_pick_up_staff(int p, CommandRecord& r)
{
    const uint16_t staff = r.arg1;
    if (Rodadezi* h = rodadezi_record(p))
        h->held_thing = staff;
    // The staff member is detached from work and picked up only when no pay claim is open and
    // staff_can_be_dropped allows it.
    if (staff_pay_claim(staff) == 0 && staff_can_be_dropped(staff)) {
        detach_staff_from_work(staff);
        pick_up_staff(staff);
    }
    if (is_local_player(p))
        close_person_window(2);
    return false;
}

bool cmd_pick_up_staff_unchecked(int, CommandRecord& r)
{
    pick_up_staff(r.arg1);
    return false;
}

bool cmd_shoot(int p, CommandRecord& r)
{
    Rodadezi* h = rodadezi_record(p);
    if (!h)
        return false;
    const uint16_t target = r.arg1;
    const int weapon = r.arg2 & 0xFF;
    const bool hit = (r.arg2 >> 8) != 0;
    // Only a rat is ever hit or blasted: a shot at anything else misses.
    const Thing* t = thing_of_kind(target, THING_RAT);
    const bool rat = t != nullptr;
    // cell stays -1 without a rat, so the blast, the floating number and the litter never receive
    // a cell.
    const int cell = rat ? thing_cell(*t) : -1;
    // Weapon 3 blasts at the rat's cell and plays no shot sound. Other weapons play their shot
    // sound, only where p is local.
    if (weapon == 3) {
        if (cell >= 0)
            rat_blast(static_cast<uint16_t>(cell), p);
    } else if (is_local_player(p)) {
        sound(weapon == 1 ? SOUND_SHOT_1 : weapon == 2 ? SOUND_SHOT_2 : SOUND_SHOT);
    }
    // Every shot counts as fired, misses and shots at no rat included.
    h->shots_fired = static_cast<uint16_t>(h->shots_fired + 1);
    if (!hit || !rat)
        return false;
    h->rats_shot = static_cast<uint16_t>(h->rats_shot + 1);
    if (is_local_player(p))
        sound(SOUND_HIT);
    h->score = static_cast<int32_t>(static_cast<uint32_t>(h->score) + 1);
    if (cell >= 0) {
        spawn_floating_number(static_cast<uint16_t>(cell), 1, p);
        leave_shot_rat_litter(cell, p);
    }
    // The rat is deleted last, after its cell has been used for the number and the litter.
    delete_thing(target);
    return false;
}

bool cmd_refuse_raise(int p, CommandRecord& r)
{
    const uint16_t staff = r.arg1;
    if (staff == 0)
        return false;
    // odds is the claim plus 1: with a claim of 3 the staff member is dismissed unless
    // game_random() % 4 is 0. A claim of 0 gives odds 1, so the claim is always just closed.
    const uint32_t odds = static_cast<uint32_t>(staff_pay_claim(staff)) + 1;
    if (game_random() % odds != 0)
        dismiss_staff(staff, 1);
    else
        close_pay_claim(staff);
    leave_staff_management(p);
    return false;
}

bool cmd_grant_raise(int p, CommandRecord& r)
{
    const uint16_t staff = r.arg1;
    drop_pay_claim(staff);
    // The wage grows by arg2; the sum is taken unsigned and cast back to the signed wage.
    if (Thing* t = staff_thing(staff))
        t->staff.wage = static_cast<int32_t>(static_cast<uint32_t>(t->staff.wage) + r.arg2);
    settle_pay_claim(staff);
    leave_staff_management(p);
    return false;
}

bool cmd_grant_bonus(int p, CommandRecord& r)
{
    const uint16_t staff = r.arg1;
    drop_pay_claim(staff);
    give_staff_bonus(staff, r.arg2, 0, 1, p);
    settle_pay_claim(staff);
    leave_staff_management(p);
    return false;
}

// The price factor of a disease (10,000 = 100 %) moves by 100 a step
// within 5,000..20,000, unless it already stands at the end it moves to.
void change_charge(int p, const CommandRecord& r, int direction)
{
    Rodadezi* h = rodadezi_record(p);
    if (!h)
        return;
    const int disease = r.arg2;
    // arg2 is the disease, checked by the table against its range; arg1 is the number of 100-point
    // steps.
    const int32_t value = disease_value(disease, p);
    RodadeziDisease& row = h->diseases[disease];
    int32_t factor = row.price_factor;
    // A factor already at the end it moves towards stays as it is, and the charge is not
    // recomputed.
    if (direction > 0 ? factor >= CHARGE_MAX : factor <= CHARGE_MIN)
        return;
    const int64_t moved = static_cast<int64_t>(factor) + static_cast<int64_t>(direction) * r.arg1 * 100;
    // Example: factor 19,800 moved up 5 steps gives 20,300, clamped to 20,000. The charge is then
    // 20,000 × value / 10,000, so a value of 300 charges 600.
    factor = static_cast<int32_t>(moved < CHARGE_MIN ? CHARGE_MIN : moved > CHARGE_MAX ? CHARGE_MAX : moved);
    row.price_factor = factor;
    row.charge = static_cast<int32_t>(static_cast<int64_t>(factor) * value / 10000);
}

bool cmd_raise_charge(int p, CommandRecord& r)
{
    change_charge(p, r, 1);
    return false;
}

bool cmd_lower_charge(int p, CommandRecord& r)
{
    change_charge(p, r, -1);
    return false;
}

bool cmd_leave_panel_screen(int p, CommandRecord&)
{
    if (is_local_player(p))
        leave_panel_screen(0, 1, 1);
    return false;
}

bool cmd_set_policy(int p, CommandRecord& r)
{
    Rodadezi* h = rodadezi_record(p);
    if (!h)
        return false;
    const uint16_t value = r.arg2;
    const uint16_t guess = h->policy_guess_threshold;
    const uint16_t send_home = h->policy_send_home_threshold;
    switch (r.arg1) {
    case 1: // sending home never asks for more certainty than guessing
        // Guess 60 with a new send-home value of 75 stores 60.
        h->policy_send_home_threshold = value < guess ? value : guess;
        break;
    case 2:
        // The guess threshold never drops below send-home: send-home 40 with a new value of 30
        // stores 40.
        h->policy_guess_threshold = value > send_home ? value : send_home;
        break;
    case 3:
        h->policy_certainty = value;
        break;
    case 4:
        h->policy_rest_threshold = value;
        break;
    case 5:
        h->policy_flag = static_cast<uint8_t>(value);
        break;
    default:
        break;
    }
    return false;
}

bool cmd_toggle_focus_disease(int p, CommandRecord& r)
{
    const uint16_t disease = r.arg1;
    // A network game keeps the focus for each player in the open field of p's record; otherwise
    // one focus in sim_state serves. Naming the focused disease again clears it to 0.
    if (is_network_game()) {
        if (Rodadezi* h = rodadezi_record(p))
            h->open = h->open == disease ? 0 : static_cast<uint8_t>(disease);
    } else {
        uint16_t& focus = sim_state().focus_disease;
        focus = focus == disease ? 0 : disease;
    }
    return false;
}

bool cmd_handyman_priority(int, CommandRecord& r)
{
    set_handyman_priority(r.arg1, r.arg2 & 0xFF);
    return false;
}

bool cmd_send_home(int, CommandRecord& r)
{
    const uint16_t patient = r.arg1;
    // The flags are read before the patient is sent home, so the cover-up check sees them as they
    // were.
    const uint8_t care = care_flags(patient);
    set_patient_step(patient, 0);
    count_sent_away(patient);
    send_patient_home(patient);
    mark_sent_home(patient);
    end_cover_up_if_contagious(patient, care);
    return false;
}

bool cmd_call_handyman(int p, CommandRecord& r)
{
    if (Rodadezi* h = rodadezi_record(p))
        update_job_list(h->repair_jobs, r.arg1, PRIORITY_URGENT);
    set_status_icon(r.arg1, ICON_REPAIR);
    return false;
}

bool cmd_open_confirm_box(int p, CommandRecord&)
{
    if (!is_local_player(p))
        return false;
    if (panel_screen_shown())
        leave_panel_screen(0, 1, 1);
    ConfirmBoxState& box = confirm_box_state();
    // The tool mode and window kind are kept before the modal mode and the confirm window replace
    // them.
    box.saved_tool_mode = cursor_state().tool_mode;
    box.saved_window = window_state().open_kind;
    enter_mode(MODE_GAME_MODAL);
    open_window_kind(WINDOW_CONFIRM);
    return false;
}

bool cmd_confirm_no(int p, CommandRecord& r)
{
    if (is_local_player(p)) {
        close_confirm_box(r.arg1 & 0xFF);
        previous_pointer();
    }
    return false;
}

bool cmd_demolish_room(int p, CommandRecord& r)
{
    if (is_local_player(p))
        close_confirm_box(0);
    discard_held_objects(p);
    demolish_room(p);
    // The record becomes CMD_END_BUILD with arg1 kept as the hire, which the table checked as a
    // thing or none. Returning true runs it at once.
    r.code = CMD_END_BUILD;
    return true;
}

bool cmd_cancel_room_edit(int p, CommandRecord& r)
{
    cancel_room_edit(p);
    r.code = CMD_END_BUILD;
    // arg1 of 0 tells the end-build pass that no hire goes back to the list.
    r.arg1 = 0;
    return true;
}

bool cmd_send_patient_to_player(int, CommandRecord& r)
{
    transfer_patient(r.arg1, r.arg2 & 0xFF);
    return false;
}

// The "wait" answer for a patient waiting for the player.
void patient_wait(uint16_t patient)
{
    Thing* t = patient_thing(patient);
    if (!t)
        return;
    uint8_t& care = t->patient.flags_116;
    // The waits-for-player bit gives way to the waiting bit, and the wait is stamped with the low
    // word of the clock's tick.
    care = static_cast<uint8_t>((care & ~CARE_WAITS_FOR_PLAYER) | CARE_WAITING);
    clear_status_icon(patient, ICON_WAITING_FOR_PLAYER);
    t->wait = static_cast<int16_t>(game_clock().tick_low);
}

// The autopsy answer: the patient plans its way to the research room.
void patient_autopsy(uint16_t patient)
{
    Thing* t = patient_thing(patient);
    if (!t)
        return;
    t->patient.diagnosis_step = STEP_AUTOPSY;
    t->patient.flags_116 = static_cast<uint8_t>(t->patient.flags_116 & ~CARE_WAITS_FOR_PLAYER);
    clear_status_icon(patient, ICON_WAITING_FOR_PLAYER);
    t->state = STATE_CHOOSE_ROOM;
}

bool cmd_patient_action_127(int, CommandRecord& r)
{
    patient_wait(r.arg1);
    return false;
}

bool cmd_patient_to_state_38(int, CommandRecord& r)
{
    patient_autopsy(r.arg1);
    return false;
}

bool is_patient_choice(int choice)
{
    // These choices name a patient in arg2, which command_arguments_valid requires to be a real
    // thing.
    return choice == 0 || choice == 1 || choice == 2 || choice == 40 || choice == 41 || choice == 42;
}

void fax_patient_choice(int choice, uint16_t patient)
{
    Thing* t = patient_thing(patient);
    if (!t)
        return;
    // Only a patient still waiting for the player acts on the choice; sim_91 is cleared below for
    // every patient.
    if (t->patient.flags_116 & CARE_WAITS_FOR_PLAYER) {
        switch (choice) {
        case 0:
        case 40: {
            set_patient_step(patient, 0);
            count_sent_away(patient);
            send_patient_home(patient);
            const uint8_t mark = choice == 0 ? OUTCOME_SENT_HOME : OUTCOME_SENT_HOME_UNDIAGNOSED;
            t->patient.flags_118 = static_cast<uint8_t>(t->patient.flags_118 | mark);
            break;
        }
        case 1:
        case 42:
            patient_wait(patient);
            break;
        case 2:
            patient_autopsy(patient);
            break;
        case 41:
            t->patient.flags_116 = static_cast<uint8_t>(t->patient.flags_116 & ~CARE_WAITS_FOR_PLAYER);
            clear_status_icon(patient, ICON_WAITING_FOR_PLAYER);
            reset_person_script(patient);
            reset_patient_diagnosis(patient);
            // Choice 41 resets the patient's script and diagnosis and lets it choose its next step
            // afresh.
            decide_patient_next_step(patient, 0);
            break;
        default:
            break;
        }
    }
    // The field after room_on_way: the patient's player call.
    t->sim_91 = 0;
}

bool cmd_fax_reply(int p, CommandRecord& r)
{
    Rodadezi* h = rodadezi_record(p);
    if (!h)
        return false;
    const int choice = r.arg1;
    const bool local = is_local_player(p);
    if (is_patient_choice(choice)) {
        fax_patient_choice(choice, r.arg2);
    } else {
        switch (choice) {
        case 10:
            // Declaring: the patients are counted with 2, the condition and cover-up are cleared,
            // the fine is booked as a negative sum and the reputation event is applied.
            count_epidemic_patients(h->epidemic_condition, 2, p);
            h->epidemic_condition = 0;
            h->coverup_running = 0;
            book_transaction(MONEY_EPIDEMIC_DECLARED, -static_cast<int32_t>(h->epidemic_fine), 0,
                             static_cast<uint16_t>(p));
            apply_reputation_event(0, REPUTATION_EPIDEMIC_DECLARED, 0, p, 0);
            if (local)
                sound(SOUND_DECLARE);
            break;
        case 11:
            // Covering up: the patients are counted with 1, and the cover-up runs with a time left
            // of 100.
            count_epidemic_patients(h->epidemic_condition, 1, p);
            h->coverup_running = 1;
            h->coverup_time_left = COVER_UP_HALF_DAYS;
            if (local)
                sound(SOUND_COVER_UP);
            break;
        case 20:
            // The visitor is due 1,500 ticks after the current tick.
            h->visitor_due_tick = static_cast<int32_t>(game_clock().tick + VIP_DELAY_TICKS);
            h->visitor_state = VIP_ACCEPTED;
            break;
        case 21:
            h->visitor_state = 0;
            break;
        case 30:
            if (is_network_game())
                restore_player_call(2);
            break;
        case 31:
            // The offer's key travels in the record, so every machine
            // copies the same offer.
            accept_emergency(r.arg2, p);
            // The record becomes the accept-emergency command, which sets the emergency fields and
            // leaves the panel screen in the second pass; the fax return below does not run.
            r.code = CMD_ACCEPT_EMERGENCY;
            return true;
        default:
            break;
        }
    }
    // A cover-up with a nonzero low byte in arg2 stops here, without the local return from the
    // fax.
    if (choice == 11 && (r.arg2 & 0xFF) != 0)
        return false;
    if (local) {
        return_from_fax();
        MainLoopState& m = main_loop_state();
        m.pending_palette = interface_colours().current_palette;
        m.new_frame = 1;
        request_window_redraw();
    }
    return false;
}

bool cmd_player_quits(int p, CommandRecord& r)
{
    close_info_box();
    Rodadezi* h = rodadezi_record(p);
    // Only arg1 of 1 for a player still in the game clears the hospital; the info box closes for
    // any record.
    if (r.arg1 != 1 || !h || h->in_game != IN_GAME)
        return false;
    clear_out_hospital(p);
    h->in_game = 0;
    // The record's sync is cleared once the hospital is emptied.
    r.sync = 0;
    if (is_local_player(p)) {
        close_confirm_box(0);
        GaNetwork_Stop();
        main_loop_state().quit = QUIT_TO_FRONT_END;
        end_of_level_letter_step();
        player_state().player_count = 1;
        player_state().local_player = 0;
    }
    // Every machine calls choose_net_host with the quitting player; the local machine does so
    // after leaving the network.
    choose_net_host(p);
    return false;
}

bool cmd_mark_thing(int p, CommandRecord& r)
{
    // Each player marks with its own bit, 1 << p, so marks by different players add up on one
    // thing.
    set_poach_mark(r.arg1, static_cast<uint8_t>(1u << p));
    return false;
}

bool cmd_toggle_person_flag(int p, CommandRecord& r)
{
    const uint16_t patient = r.arg1;
    const bool local = is_local_player(p);
    if (is_marked_for_vaccination(patient)) {
        if (local)
            sound(SOUND_UNVACCINATE);
        unmark_for_vaccination(patient);
        // Unmarking a contagious patient puts its epidemic icon back.
        if (care_flags(patient) & CARE_CONTAGIOUS)
            set_status_icon(patient, ICON_EPIDEMIC);
    } else {
        if (local)
            sound(SOUND_VACCINATE);
        mark_for_vaccination(patient);
    }
    return false;
}

bool cmd_blueprint_done(int p, CommandRecord&)
{
    end_room_door_wait(p);
    if (is_local_player(p)) {
        count_objects_to_place();
        set_cursor_for_action(0);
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
        set_cursor_for_action(0);
        unlock_menu_bar();
    }
    return false;
}

bool cmd_replan_patient(int, CommandRecord& r)
{
    reset_patient_plan(r.arg1);
    return false;
}

bool cmd_show_staff(int p, CommandRecord& r)
{
    if (!is_local_player(p))
        return false;
    pointer_clear_press_latches();
    leave_panel_screen(r.arg1 & 0xFF, 0, 0);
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
        sound(SOUND_CLOSE);
    }
    return false;
}

bool cmd_skip_to_year_end(int, CommandRecord&)
{
    if (ControlBlock* c = control_block()) {
        // Month 11, with day month_length(11) - 2, e.g. 29 for a 31-day month. Without a control
        // block nothing changes.
        c->month = 11;
        c->day = static_cast<uint8_t>(month_length(11) - 2);
    }
    return false;
}

bool cmd_replace_machine(int p, CommandRecord& r)
{
    if (is_local_player(p))
        close_confirm_box(0);
    replace_worn_object(r.arg1);
    return false;
}

bool cmd_reset_countdown(int p, CommandRecord&)
{
    // In a network game the countdown's stop byte holds the focus disease.
    if (!is_network_game()) {
        if (Rodadezi* h = rodadezi_record(p)) {
            h->opening_countdown = 0;
            h->open = 1;
        }
    }
    // The advisor event is posted only on machines where p is not the local player.
    if (!is_local_player(p))
        post_advisor_event(ADVISOR_COUNTDOWN_ENDED, p);
    return false;
}

bool cmd_save_cancelled(int p, CommandRecord& r)
{
    if (is_local_player(p)) {
        close_confirm_box(0);
        previous_pointer();
        mark_slot_used(r.arg1 & 0xFF);
        scan_save_slots();
    }
    return false;
}

bool cmd_game_decided(int p, CommandRecord&)
{
    // The sender's machine stores 0 and every other machine stores 1.
    sim_state().game_decided = is_local_player(p) ? 0 : 1;
    return false;
}

bool cmd_restart_level(int p, CommandRecord&)
{
    if (is_local_player(p))
        close_confirm_box(0);
    restart_level();
    return false;
}

// What each argument of a code indexes; a value outside its table makes
// the whole record do nothing.
enum ArgKind : uint8_t {
    ARG_ANY,
    ARG_THING,          // 1..MAX_THINGS - 1
    ARG_THING_OR_NONE,  // 0..MAX_THINGS - 1
    ARG_CELL,           // 0..MAP_CELLS - 1
    ARG_ROOM,           // 1..MAX_ROOMS - 1
    ARG_ROOM_OR_NONE,   // 0..MAX_ROOMS - 1
    ARG_ROOM_KIND_LOW,  // low byte 0..ROOM_KINDS - 1
    ARG_OBJECT_KIND,    // 0..OBJECT_KIND_COUNT - 1
    ARG_OBJECT_PLACING, // low byte an object kind, high byte an orientation 0..3
    ARG_PLAYER_LOW,     // low byte 0..3
    ARG_DISEASE,        // 0..46
    ARG_PARCEL,         // 0..199
    ARG_PARCEL_LOW,     // low byte 0..199
    ARG_CALL_KIND,      // 1..8
    ARG_DIALOG,         // 0..15
    ARG_RESEARCH_LOW,   // low byte 0..4
    ARG_POLICY_SLIDER,  // 1..5
    ARG_WINDOW_SLOT_LOW, // low byte 1..3
};

bool arg_valid(ArgKind kind, uint16_t v)
{
    // Kinds ending in _LOW test only the low byte and ignore the high one; ARG_OBJECT_PLACING
    // tests both.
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
        // 0x0207 passes as kind 7, orientation 2; 0x0407 fails on orientation 4.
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
    // Reached only for a value outside the enum, which fails.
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
    // Value-initialised: a code never set keeps a null handler and ARG_ANY for both arguments, so
    // it passes the checks and does nothing.
    CommandTable t{};
    // Arguments not given default to ARG_ANY, which accepts any value.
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
    // CMD_NOP_23, CMD_NOP_24, CMD_NOP_33 and CMD_NOP_133 do nothing.
    // CMD_NET_PAUSE and CMD_NET_RESUME are served before execution in a
    // network game and never reach the table there; elsewhere they do
    // nothing.
    return t;
}

// Built at compile time, so every code's entry is fixed before any command runs.
constexpr CommandTable COMMANDS = make_table();

} // namespace

bool command_arguments_valid(const CommandRecord& record)
{
    // A code above CMD_LAST is refused before it can index the table.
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
    return true;
}

void execute_command(int player)
{
    // A player outside 0 to MAX_PLAYERS - 1 has no record, and nothing runs.
    if (player < 0 || player >= MAX_PLAYERS)
        return;
    CommandRecord& r = command_state().records[player];
    // A rewritten record goes through the table again for the same player;
    // no handler rewrites a rewritten record, so two passes suffice.
    for (int pass = 0; pass < 2; ++pass) {
        // A rewritten record is checked again: a demolish that became CMD_END_BUILD has its arg1
        // checked as that code's hire.
        if (!command_arguments_valid(r))
            return;
        const Handler handler = COMMANDS.entries[r.code].handler;
        // A null handler, or one that returns false, ends the run.
        if (!handler || !handler(player, r))
            return;
    }
}
