// Patients and calls: the player's answers to calls and faxes, queues,
// sending patients away, to rooms or to other hospitals, vaccination.
#include "game/session/handlers.h"

#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/core/ticks.h"
#include "game/display/main_loop_state.h"
#include "game/display/utilities.h"
#include "game/sim/emergencies.h"
#include "game/sim/epidemics.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/patients.h"
#include "game/sim/reputation.h"
#include "game/sound/sound.h"
#include "game/ui/panels.h"
#include "game/ui/screens/fax.h"
#include "game/ui/window_system.h"
#include "game/world/player_calls.h"
#include "game/world/queues.h"
#include "game/world/scripts.h"
#include "game/world/sounds.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"

namespace {

constexpr int32_t VIP_DELAY_TICKS = 1500;
constexpr uint16_t VIP_REFUSALS_BEFORE_CHANCE = 6;
constexpr uint16_t VIP_REFUSAL_OVERRULED_BELOW = 9;

// A command names a thing: only a patient of the executing player is acted
// on, the same on every machine.
bool own_patient(int player, uint16_t index)
{
    const Thing* t = patient_thing(index);
    return t && t->owner == player;
}

// A hospital in the game: one of the connected players in a network game;
// any of the four (the player's and its rivals') in a single-player game.
bool player_in_game(int player)
{
    if (player < 0 || player >= MAX_PLAYERS || !rodadezi_record(player))
        return false;
    return !is_network_game() || slot_active(player);
}

// The fax answers of the events are taken only while the player has the
// event they answer: an epidemic, an invitation, an offer.
bool answer_matches_event(int player, int choice)
{
    const Rodadezi* h = rodadezi_record(player);
    if (!h)
        return false;
    switch (choice) {
    case FAX_DECLARE_EPIDEMIC:
    case FAX_COVER_UP:
        return h->epidemic_condition != 0;
    case FAX_ACCEPT_VIP:
    case FAX_DECLINE_VIP:
        return h->visitor_state == VIP_INVITED;
    case FAX_DECLINE_EMERGENCY:
    case FAX_ACCEPT_EMERGENCY:
        return emergency_schedule().offers_outstanding[player] > 0;
    default:
        return true;
    }
}

// An accepted invitation: the VIP comes after a while and the refusals
// start again from none.
void accept_vip(Rodadezi& h)
{
    h.visitor_due_tick = static_cast<int32_t>(game_clock().tick + VIP_DELAY_TICKS);
    h.visitor_state = VIP_ACCEPTED;
    h.invitations_refused = 0;
}

// A patient's first flag byte; 0 for anything else.
uint8_t care_flags(uint16_t patient)
{
    const Thing* t = patient_thing(patient);
    return t ? t->patient.care_flags : 0;
}

// The sent-away count of the patient's disease in its owner's hospital.
void count_sent_away(uint16_t patient)
{
    const Thing* t = patient_thing(patient);
    if (!t)
        return;
    Rodadezi* owner = rodadezi_record(t->owner);
    const int disease = t->patient.disease;
    if (owner && disease < DISEASE_COUNT) {
        RodadeziDisease& row = owner->diseases[disease];
        row.sent_home = static_cast<uint16_t>(row.sent_home + 1);
    }
}

// A contagious patient leaving its hospital ends the owner's cover-up.
void end_cover_up_if_contagious(uint16_t patient, uint8_t care)
{
    const Thing* t = patient_thing(patient);
    if (!t || !(care & CARE_CONTAGIOUS))
        return;
    if (Rodadezi* owner = rodadezi_record(t->owner))
        owner->coverup_time_left = 0;
}

void set_patient_step(uint16_t patient, uint8_t step)
{
    if (Thing* t = patient_thing(patient))
        t->patient.step = step;
}

// The "wait" answer for a patient waiting for the player.
void patient_wait(uint16_t patient)
{
    Thing* t = patient_thing(patient);
    if (!t)
        return;
    uint8_t& care = t->patient.care_flags;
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
    t->patient.step = STEP_AUTOPSY;
    t->patient.care_flags = static_cast<uint8_t>(t->patient.care_flags & ~CARE_WAITS_FOR_PLAYER);
    clear_status_icon(patient, ICON_WAITING_FOR_PLAYER);
    t->state = STATE_CHOOSE_ROOM;
}

void fax_patient_choice(int choice, uint16_t patient)
{
    Thing* t = patient_thing(patient);
    // Only a patient waiting for the player's answer takes it; any other
    // is left as it is, the same on every machine.
    if (!t || !(t->patient.care_flags & CARE_WAITS_FOR_PLAYER))
        return;
    // The call was taken off when its fax opened; a new decision may post
    // another.
    t->call_id = 0;
    switch (choice) {
    case FAX_SEND_HOME:
    case FAX_PATIENT_SEND_HOME: {
        set_patient_step(patient, 0);
        count_sent_away(patient);
        send_patient_home(patient);
        const uint8_t mark = choice == FAX_SEND_HOME ? OUTCOME_GAVE_UP : OUTCOME_SENT_HOME;
        t->patient.outcome_flags = static_cast<uint8_t>(t->patient.outcome_flags | mark);
        break;
    }
    case FAX_WAIT:
    case FAX_PATIENT_WAIT:
        patient_wait(patient);
        break;
    case FAX_AUTOPSY:
        patient_autopsy(patient);
        break;
    case FAX_PATIENT_GUESS:
        t->patient.care_flags = static_cast<uint8_t>(t->patient.care_flags & ~CARE_WAITS_FOR_PLAYER);
        clear_status_icon(patient, ICON_WAITING_FOR_PLAYER);
        reset_person_script(patient);
        reset_patient_diagnosis(patient);
        decide_patient_next_step(patient, 0);
        break;
    default:
        break;
    }
}

} // namespace

bool cmd_send_to_room(int, CommandRecord& r)
{
    send_person_to_room(r.arg1, r.arg2);
    return false;
}

bool cmd_player_call(int p, CommandRecord& r)
{
    const bool local = is_local_player(p);
    if (local)
        update_screen_free_flag();
    Rodadezi* h = rodadezi_record(p);
    if (!h)
        return false;
    const int kind = r.arg1;
    uint16_t value = 0;
    // Emergency offers are archived below rather than removed.
    if (kind != CALL_EMERGENCY_OFFER) {
        const bool keyed = kind == CALL_PAY_CLAIM || kind == CALL_UNTREATABLE_PATIENT || kind == CALL_PATIENT_DECISION;
        value = remove_player_call(kind, keyed ? r.arg2 : 0, p);
    }
    switch (kind) {
    case CALL_PAY_CLAIM:
        if (staff_thing(value) && local && interface_colours().screen_free)
            open_staff_manage_window(value);
        break;
    case CALL_EMERGENCY_OFFER:
        if (count_player_calls(CALL_EMERGENCY_OFFER, 0, p) > 0) {
            archive_player_call(CALL_EMERGENCY_OFFER);
            open_fax(p, FAX_EMERGENCY_OFFER, 0, 0);
        }
        break;
    case CALL_EPIDEMIC:
        if (h->contagious_patients != 0) {
            const int64_t fine = static_cast<int64_t>(h->contagious_patients) * level_tables().gbv.EpidemicFine;
            h->epidemic_fine = static_cast<uint16_t>(fine);
            open_fax(p, FAX_EPIDEMIC, 0, 0);
        } else if (h->coverup_running == 0) {
            // No case left to declare or cover up: the epidemic is over, or
            // the hospital could never have another.
            h->epidemic_condition = 0;
        }
        break;
    case CALL_UNTREATABLE_PATIENT:
        if (value != 0)
            open_fax(p, FAX_PATIENT_CALL, value, 0);
        break;
    case CALL_VERDICT:
        if (value == 1) {
            h->emergency_state = 0;
            open_fax(p, FAX_EMERGENCY_RESULT, 0, FAX_RESULT_CLOSE_DELAY);
        } else if (value == 2) {
            h->visitor_state = 0;
            open_fax(p, FAX_VIP_VERDICT, 0, FAX_RESULT_CLOSE_DELAY);
        } else if (value == 3) {
            h->inspection_due = 0;
            open_fax(p, FAX_INSPECTOR_VERDICT, h->last_epidemic_condition, FAX_RESULT_CLOSE_DELAY);
        }
        break;
    case CALL_VIP_INVITATION:
        open_fax(p, FAX_VIP_INVITATION, value, 0);
        break;
    case CALL_NEW_DISEASE:
        open_fax(p, FAX_DISEASE_CALL, value, 0);
        break;
    case CALL_PATIENT_DECISION:
        if (value != 0)
            open_fax(p, FAX_PATIENT, value, 0);
        break;
    default:
        break;
    }
    return false;
}

bool cmd_accept_emergency(int p, CommandRecord&)
{
    // A code 74 of its own (a replay's or a peer's) starts nothing.
    if (!start_accepted_emergency(p))
        return false;
    if (is_local_player(p))
        leave_panel_screen(0, 1, 1);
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

bool cmd_dismiss_queued(int p, CommandRecord& r)
{
    dismiss_queued_person(r.arg1, r.arg2);
    if (is_local_player(p))
        local_sound(Sound::SEND_AWAY);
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

bool cmd_transfer_patient(int p, CommandRecord& r)
{
    const uint16_t patient = r.arg1;
    if (!own_patient(p, patient) || !player_in_game(r.arg2 & 0xFF) || (r.arg2 & 0xFF) == p)
        return false;
    count_sent_away(patient);
    end_cover_up_if_contagious(patient, care_flags(patient));
    transfer_patient(patient, r.arg2 & 0xFF);
    if (is_local_player(p)) {
        close_person_window(1);
        local_sound(Sound::SEND_AWAY);
    }
    return false;
}

bool cmd_send_home(int p, CommandRecord& r)
{
    const uint16_t patient = r.arg1;
    if (!own_patient(p, patient))
        return false;
    const uint8_t care = care_flags(patient);
    set_patient_step(patient, 0);
    count_sent_away(patient);
    send_patient_home(patient);
    mark_sent_home(patient);
    end_cover_up_if_contagious(patient, care);
    return false;
}

bool cmd_send_patient_to_player(int p, CommandRecord& r)
{
    if (!own_patient(p, r.arg1) || !player_in_game(r.arg2 & 0xFF) || (r.arg2 & 0xFF) == p)
        return false;
    transfer_patient(r.arg1, r.arg2 & 0xFF);
    return false;
}

bool cmd_patient_action_127(int p, CommandRecord& r)
{
    if (!own_patient(p, r.arg1))
        return false;
    patient_wait(r.arg1);
    return false;
}

bool cmd_patient_to_state_38(int p, CommandRecord& r)
{
    if (!own_patient(p, r.arg1))
        return false;
    patient_autopsy(r.arg1);
    return false;
}

bool cmd_fax_reply(int p, CommandRecord& r)
{
    Rodadezi* h = rodadezi_record(p);
    if (!h)
        return false;
    const int choice = r.arg1;
    const bool local = is_local_player(p);
    if (is_patient_choice(choice)) {
        if (own_patient(p, r.arg2))
            fax_patient_choice(choice, r.arg2);
    } else {
        // An answer that matches no open event of the player (a replay's or
        // a peer's) changes nothing.
        if (!answer_matches_event(p, choice))
            return false;
        switch (choice) {
        case FAX_DECLARE_EPIDEMIC:
            count_epidemic_patients(h->epidemic_condition, 2, p);
            h->epidemic_condition = 0;
            h->coverup_running = 0;
            book_transaction(MONEY_EPIDEMIC_DECLARED, -static_cast<int32_t>(h->epidemic_fine), 0,
                             static_cast<uint16_t>(p));
            apply_reputation_event(0, REPUTATION_EPIDEMIC_DECLARED, 0, p, 0);
            if (local)
                local_sound(Sound::DECLARE);
            break;
        case FAX_COVER_UP:
            count_epidemic_patients(h->epidemic_condition, 1, p);
            h->coverup_running = 1;
            h->coverup_time_left = COVER_UP_HALF_DAYS;
            if (local)
                local_sound(Sound::COVER_UP);
            break;
        case FAX_ACCEPT_VIP:
            accept_vip(*h);
            break;
        case FAX_DECLINE_VIP:
            // Counted here, where every machine executes the answer: from
            // the sixth refusal on, the last percentage draw may turn it
            // into an acceptance.
            ++h->invitations_refused;
            if (h->invitations_refused >= VIP_REFUSALS_BEFORE_CHANCE &&
                game_clock().random_percent <= VIP_REFUSAL_OVERRULED_BELOW)
                accept_vip(*h);
            else
                h->visitor_state = 0;
            break;
        case FAX_DECLINE_EMERGENCY:
            decline_emergency(r.arg2, p);
            if (is_network_game())
                restore_player_call(CALL_EMERGENCY_OFFER);
            break;
        case FAX_ACCEPT_EMERGENCY:
            // The offer's key travels in the record, so every machine
            // copies the same offer.
            accept_emergency(r.arg2, p);
            r.code = CMD_ACCEPT_EMERGENCY;
            return true;
        default:
            break;
        }
    }
    if (choice == FAX_COVER_UP && (r.arg2 & 0xFF) != 0)
        return false;
    if (local) {
        restore_ui_mode();
        MainLoopState& m = main_loop_state();
        m.pending_palette = interface_colours().current_palette;
        m.new_frame = 1;
        request_window_redraw();
    }
    return false;
}

bool cmd_toggle_person_flag(int p, CommandRecord& r)
{
    const uint16_t patient = r.arg1;
    const bool local = is_local_player(p);
    if (!own_patient(p, patient) || (!is_marked_for_vaccination(patient) && !vaccination_target(patient, p)))
        return false;
    if (is_marked_for_vaccination(patient)) {
        if (local)
            local_sound(Sound::UNVACCINATE);
        unmark_for_vaccination(patient);
        if (care_flags(patient) & CARE_CONTAGIOUS)
            set_status_icon(patient, ICON_EPIDEMIC);
    } else {
        if (local)
            local_sound(Sound::VACCINATE);
        mark_for_vaccination(patient);
    }
    return false;
}

bool cmd_replan_patient(int p, CommandRecord& r)
{
    if (!own_patient(p, r.arg1))
        return false;
    reset_patient_plan(r.arg1);
    return false;
}
