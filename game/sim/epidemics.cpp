/*
 * Runs the contagion and vaccination side of epidemics. spread_contagion passes a patient's
 * illness and half its contagion to one neighbour, counted in the shared event_state.
 * start_epidemic records the illness in the owner's Rodadezi record; count_epidemic_patients then
 * marks or cures the cases, and update_epidemic_coverup counts down to the inspection. Patients
 * marked for vaccination sit on a per-hospital list linked through vaccination_next, and
 * vaccination_jobs_open counts those on it with no nurse coming. assign_vaccination_job sends a
 * nurse, and vaccinate_patient_state, run as staff state STAFF_VACCINATE, finishes the job or
 * gives it back.
 */
#include "game/sim/epidemics.h"

#include "game/core/books.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/event_state.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/needs.h"
#include "game/sim/patients.h"
#include "game/sim/screen_flags.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/sim/treatment.h"
#include "game/world/handyman.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/player_calls.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/scripts.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"

namespace {

// Compared with the fax the interface shows; in a game that is not networked, no epidemic starts
// while this one is up.
constexpr int FAX_EMERGENCY_OFFER = 2;
// Days given to the epidemic call that start_epidemic posts.
constexpr uint16_t EPIDEMIC_CALL_DAYS = 20;
// The spread looks up, right, down, left, then at the spreader's own cell.
constexpr int SPREAD_OFFSETS[] = {-MAP_SIZE, 1, MAP_SIZE, -1, 0};

Thing* patient_of(uint16_t patient) { return patient_record(patient); }

// care_flags is one byte, so the cast narrows the int that the bit operation yields.
void set_care(Thing& t, uint8_t bits) { t.patient.care_flags = static_cast<uint8_t>(t.patient.care_flags | bits); }
void clear_care(Thing& t, uint8_t bits) { t.patient.care_flags = static_cast<uint8_t>(t.patient.care_flags & ~bits); }

// The patient stands outside rooms and blueprints.
bool outside_rooms(const Thing& t)
{
    // A negative cell means the thing is off the map, which does not count as outside.
    const int cell = thing_cell(t);
    return cell >= 0 && t.room == 0 && !room_or_blueprint_cell(cell);
}

// The spread's tests of a neighbour, in their order; the draw comes last.
bool may_catch(const Thing& t)
{
    // A patient whose known disease already equals its real one is passed over.
    if (t.patient.known_disease == t.patient.disease)
        return false;
    // Illnesses marked critical in the expertise table never catch; illness numbers past the table
    // skip this test.
    if (t.patient.disease < EXPERTISE_ROWS && level_tables().expertise[t.patient.disease].critical)
        return false;
    // Any contagion shields the patient, whether positive or the -1 that a vaccination leaves.
    if (t.patient.contagion != 0)
        return false;
    // Half of the neighbours that pass the tests catch it. The draw is made only for them, so the
    // random stream advances only then.
    return (game_random() & 1) == 0;
}

// The cell next to the patient that the nurse can reach, outside rooms; -1
// none.
int vaccination_cell(uint16_t nurse, const Thing& patient)
{
    const int cell = thing_cell(patient);
    if (cell < 0)
        return -1;
    const int next = nearest_reachable_neighbour(nurse, cell);
    // With no reachable neighbour, or only one inside a room or blueprint, the result is -1, so a
    // nurse never vaccinates from inside a room.
    if (next < 0 || room_or_blueprint_cell(next))
        return -1;
    return next;
}

// Undoes an assignment the nurse cannot finish: she goes idle, and a patient still on the list
// shows the mark again and counts once more as an open job, balancing the decrement in
// assign_vaccination_job.
void give_job_back(Thing& n, uint16_t patient)
{
    n.state = STAFF_STATE_IDLE;
    Thing* p = patient_of(patient);
    if (!p)
        return;
    clear_care(*p, CARE_NURSE_COMING);
    clear_status_icon(patient, ICON_NURSE_COMING);
    if (on_vaccination_list(patient)) {
        set_status_icon(patient, ICON_VACCINATION_MARK);
        if (Rodadezi* h = rodadezi_record(p->owner))
            ++h->vaccination_jobs_open;
    }
}

} // namespace

// Both read the shared event_state, which spread_contagion and cure_contagion keep up.
int contagious_count() { return event_state().contagious; }
int last_illness_passed() { return event_state().last_illness_passed; }

// Appends to the tail of the owner's list, so jobs are offered in marking order. A patient with no
// owner record, or one already listed, is left alone.
void vaccination_list_add(uint16_t patient)
{
    Thing* t = patient_of(patient);
    Rodadezi* h = t ? rodadezi_record(t->owner) : nullptr;
    if (!h || on_vaccination_list(patient))
        return;
    // The new entry ends the list, so its own link is zeroed first.
    t->patient.vaccination_next = 0;
    // An empty list (head 0) takes the patient as its head.
    if (h->first_vaccination == 0) {
        h->first_vaccination = patient;
        return;
    }
    uint16_t index = h->first_vaccination;
    // The guard ends the walk after MAX_THINGS links, so a looped chain cannot hang the game; a
    // missing record drops the add.
    for (int guard = 0; guard < MAX_THINGS; ++guard) {
        Thing* o = patient_of(index);
        if (!o)
            return;
        if (o->patient.vaccination_next == 0) {
            o->patient.vaccination_next = patient;
            return;
        }
        index = o->patient.vaccination_next;
    }
}

// Unlinks the patient, either at the head or after its predecessor, and always zeroes its own
// link. A patient not on the list only has its link zeroed.
void vaccination_list_remove(uint16_t patient)
{
    Thing* t = patient_of(patient);
    Rodadezi* h = t ? rodadezi_record(t->owner) : nullptr;
    if (!h)
        return;
    if (h->first_vaccination == patient) {
        h->first_vaccination = t->patient.vaccination_next;
    } else {
        uint16_t index = h->first_vaccination;
        for (int guard = 0; guard < MAX_THINGS && index != 0; ++guard) {
            Thing* o = patient_of(index);
            if (!o)
                break;
            if (o->patient.vaccination_next == patient) {
                o->patient.vaccination_next = t->patient.vaccination_next;
                break;
            }
            index = o->patient.vaccination_next;
        }
    }
    t->patient.vaccination_next = 0;
}

bool on_vaccination_list(uint16_t patient)
{
    const Thing* t = patient_of(patient);
    const Rodadezi* h = t ? rodadezi_record(t->owner) : nullptr;
    if (!h)
        return false;
    // Walks from the head until it reaches 0, a missing record or MAX_THINGS steps.
    uint16_t index = h->first_vaccination;
    for (int guard = 0; guard < MAX_THINGS && index != 0; ++guard) {
        if (index == patient)
            return true;
        const Thing* o = patient_of(index);
        if (!o)
            return false;
        index = o->patient.vaccination_next;
    }
    return false;
}

bool is_marked_for_vaccination(uint16_t patient)
{
    const Thing* t = patient_of(patient);
    return t && (t->patient.care_flags & CARE_VACCINATION_MARK) != 0;
}

// Puts the patient on the list, sets the care flag and icon, and opens one job. A patient already
// listed is not counted twice.
void mark_for_vaccination(uint16_t patient)
{
    Thing* t = patient_of(patient);
    Rodadezi* h = t ? rodadezi_record(t->owner) : nullptr;
    if (!h || on_vaccination_list(patient))
        return;
    vaccination_list_add(patient);
    set_care(*t, CARE_VACCINATION_MARK);
    set_status_icon(patient, ICON_VACCINATION_MARK);
    ++h->vaccination_jobs_open;
}

void unmark_for_vaccination(uint16_t patient)
{
    Thing* t = patient_of(patient);
    Rodadezi* h = t ? rodadezi_record(t->owner) : nullptr;
    if (!h)
        return;
    if (on_vaccination_list(patient)) {
        // A nurse on her way has already taken this job out of the open count, so only an
        // unassigned entry gives one back; the count never goes below 0.
        if (!(t->patient.care_flags & CARE_NURSE_COMING) && h->vaccination_jobs_open > 0)
            --h->vaccination_jobs_open;
        vaccination_list_remove(patient);
    }
    clear_care(*t, CARE_VACCINATION_MARK | CARE_NURSE_COMING);
    clear_status_icon(patient, ICON_VACCINATION_MARK);
    clear_status_icon(patient, ICON_NURSE_COMING);
}

void cure_contagion(uint16_t patient)
{
    Thing* t = patient_of(patient);
    if (!t)
        return;
    // Off the list by the unmarking, so the open jobs stay counted right.
    unmark_for_vaccination(patient);
    clear_care(*t, CARE_CONTAGIOUS);
    // Contagion goes back to 0, so may_catch lets the patient catch again later.
    t->patient.contagion = 0;
    clear_status_icon(patient, ICON_VACCINATED);
    clear_status_icon(patient, ICON_EPIDEMIC);
    EventState& e = event_state();
    // The shared count stops at 0.
    if (e.contagious > 0)
        --e.contagious;
}

// Warmth counts at half weight. With a ContagiousSpreadFactor of 10 and warmth 20, the bound is
// 20, so draws 0 to 19 spread and 20 to 99 do not.
void spread_contagion(uint16_t patient, int warmth)
{
    Thing* t = patient_of(patient);
    if (!t)
        return;
    const uint16_t r = static_cast<uint16_t>(game_random() % 100);
    // The draw is kept in the clock's random_percent before it is tested.
    game_clock().random_percent = r;
    if (r >= level_tables().gbv.ContagiousSpreadFactor + warmth / 2)
        return;
    const int here = thing_cell(*t);
    if (here < 0)
        return;
    const int illness = t->patient.disease;
    // The first cell, in offset order, holding a patient that may catch takes the infection and
    // the spread stops: at most one new case per call.
    for (int offset : SPREAD_OFFSETS) {
        const int cell = offset == 0 ? here : cell_at_offset(here, offset);
        if (cell < 0)
            continue;
        const uint16_t caught =
            search_cell(cell, [&](const Thing& o) { return o.kind == THING_PATIENT && &o != t && may_catch(o); });
        Thing* n = patient_of(caught);
        if (!n)
            continue;
        EventState& e = event_state();
        ++e.contagious;
        // Only a patient with a different illness has its appearance changed.
        if (n->patient.disease != illness)
            set_disease_appearance(caught, illness, APPEARANCE_APPLY);
        e.last_illness_passed = static_cast<uint8_t>(illness);
        // Contagion is split between the two: 7 gives 3 to the neighbour and keeps 4, while 1
        // gives 0 and keeps 1.
        const int given = t->patient.contagion / 2;
        n->patient.contagion = static_cast<int8_t>(given);
        t->patient.contagion = static_cast<int8_t>(t->patient.contagion - given);
        // A spreader marked as an epidemic case passes the mark on.
        if (t->patient.care_flags & CARE_CONTAGIOUS)
            set_care(*n, CARE_CONTAGIOUS);
        return;
    }
}

void start_epidemic(int disease, int player)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h)
        return;
    // Nothing starts while an epidemic or emergency is already under way. Otherwise any pending
    // emergency offer call is withdrawn, the illness becomes epidemic_condition, and the epidemic
    // call runs for EPIDEMIC_CALL_DAYS days.
    if (!is_network_game() && interface_hooks().fax_message_shown() == FAX_EMERGENCY_OFFER)
        return;
    if (h->epidemic_condition != 0 || h->emergency_state != 0)
        return;
    remove_player_call(CALL_EMERGENCY_OFFER, 0, player);
    set_screen_flag(player, SCREEN_EPIDEMIC);
    h->epidemic_condition = static_cast<uint8_t>(disease);
    post_player_call(CALL_EPIDEMIC, 1, EPIDEMIC_CALL_DAYS, player);
}

// Goes over each patient of the player that has this illness and nonzero contagion. One inside a
// room or blueprint, or in mark mode one that gave up on diagnosis, loses its contagion and mark
// without being counted. Otherwise mark mode marks and counts it, and cure mode cures it, counting
// it only if it was marked before.
int count_epidemic_patients(int disease, int mode, int player)
{
    int count = 0;
    // Records are numbered from 1; index 0 is skipped.
    for (int i = 1; i < MAX_THINGS; ++i) {
        const auto index = static_cast<uint16_t>(i);
        Thing* t = patient_of(index);
        if (!t || t->owner != player || t->patient.contagion == 0 || t->patient.disease != disease)
            continue;
        const bool gave_up = (t->patient.diagnosis_flags & DIAGNOSIS_GAVE_UP) != 0;
        if (!outside_rooms(*t) || (mode == EPIDEMIC_MARK && gave_up)) {
            clear_care(*t, CARE_CONTAGIOUS);
            t->patient.contagion = 0;
            continue;
        }
        if (mode == EPIDEMIC_MARK) {
            set_care(*t, CARE_CONTAGIOUS);
            set_status_icon(index, ICON_EPIDEMIC);
            ++count;
        } else if (mode == EPIDEMIC_CURE) {
            const bool marked = (t->patient.care_flags & CARE_CONTAGIOUS) != 0;
            cure_contagion(index);
            if (marked)
                ++count;
        }
    }
    return count;
}

// Called each half day. While contagious patients remain, the timer drops by one and the
// inspection falls due at 0: a timer of 3 comes due on the third call, and one already at 0 on the
// next. With none left it is due at once, and the local player hears the declare sound. Either way
// the cover-up then stops and inspection_due is set.
bool update_epidemic_coverup(int player)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h || !h->coverup_running)
        return false;
    bool due = false;
    if (h->contagious_patients != 0) {
        if (h->coverup_time_left > 0)
            --h->coverup_time_left;
        due = h->coverup_time_left == 0;
    } else {
        due = true;
        if (is_local_player(player))
            sound_hooks().play_world_sound(Sound::DECLARE);
    }
    if (!due)
        return false;
    if (is_local_player(player))
        screen_flags().visitor = SCREEN_INSPECTOR_DUE;
    h->coverup_time_left = 0;
    h->coverup_running = 0;
    h->inspection_due = 1;
    return true;
}

// Uses the same filter as the counted cases of a cure: owner, illness, nonzero contagion, outside
// rooms and the CARE_CONTAGIOUS mark.
std::vector<uint16_t> marked_epidemic_cases(int disease, int player)
{
    std::vector<uint16_t> cases;
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing* t = patient_of(static_cast<uint16_t>(i));
        if (t && t->owner == player && t->patient.contagion != 0 && t->patient.disease == disease &&
            outside_rooms(*t) && (t->patient.care_flags & CARE_CONTAGIOUS))
            cases.push_back(static_cast<uint16_t>(i));
    }
    return cases;
}

void end_epidemic_for_patients(bool all, int player)
{
    for (int i = 1; i < MAX_THINGS; ++i) {
        Thing* t = patient_of(static_cast<uint16_t>(i));
        if (!t || t->owner != player || !outside_rooms(*t))
            continue;
        if (!all && !(t->patient.care_flags & CARE_CONTAGIOUS))
            continue;
        // A contagious one is cured as every cure is, so that the counts,
        // icons and vaccination list keep up.
        if (t->patient.contagion != 0)
            cure_contagion(static_cast<uint16_t>(i));
        clear_care(*t, CARE_CONTAGIOUS);
        // Every patient that passed the filters must leave, contagious or not.
        t->patient.diagnosis_flags = static_cast<uint8_t>(t->patient.diagnosis_flags | DIAGNOSIS_MUST_LEAVE);
    }
}

// Contagion above 0 excludes the vaccinated, whose contagion is -1. An epidemic_condition of 0
// makes no patient a target.
bool vaccination_target(uint16_t patient, int player)
{
    const Thing* t = patient_of(patient);
    const Rodadezi* h = rodadezi_record(player);
    return t && h && t->owner == player && t->patient.contagion > 0 && t->patient.disease == h->epidemic_condition &&
           h->epidemic_condition != 0 && !on_vaccination_list(patient);
}

bool hover_vaccination_target(uint16_t patient) { return vaccination_target(patient, local_player()); }

// Reads the idle nurses counted on the previous tick; count_idle_nurse adds to the this-tick
// count.
bool vaccination_needs_nurse(int player)
{
    const Rodadezi* h = rodadezi_record(player);
    return h && h->vaccination_jobs_open > 0 && h->staff_count_last_tick == 0;
}

// Walks the list in order and stops at the first entry that is marked, has no nurse coming, stands
// outside rooms, and can be reached from the staff member's room door, or from his own cell when
// he is not in a room.
bool find_vaccination_target(uint16_t staff)
{
    const Thing* s = thing_record(staff);
    const Rodadezi* h = s ? rodadezi_record(s->owner) : nullptr;
    if (!h || h->vaccination_jobs_open == 0)
        return false;
    const Room* room = s->room ? room_record(static_cast<int>(s->room)) : nullptr;
    const int from = room ? room->door_cell : thing_cell(*s);
    if (from < 0)
        return false;
    uint16_t index = h->first_vaccination;
    for (int guard = 0; guard < MAX_THINGS && index != 0; ++guard) {
        const Thing* p = patient_of(index);
        if (!p)
            return false;
        const uint8_t care = p->patient.care_flags;
        if ((care & CARE_VACCINATION_MARK) && !(care & CARE_NURSE_COMING) && outside_rooms(*p) &&
            cell_is_reachable(from, thing_cell(*p)))
            return true;
        index = p->patient.vaccination_next;
    }
    return false;
}

// Takes the first list entry that is marked, unassigned and outside rooms, and has a reachable
// free cell beside it. The patient's icon changes from the mark to nurse-coming, and the open job
// count drops by one. Returns 0 when no entry qualifies.
int assign_vaccination_job(uint16_t nurse)
{
    Thing* n = thing_record(nurse);
    Rodadezi* h = n && n->kind == THING_STAFF ? rodadezi_record(n->owner) : nullptr;
    if (!h || h->vaccination_jobs_open == 0)
        return 0;
    uint16_t index = h->first_vaccination;
    for (int guard = 0; guard < MAX_THINGS && index != 0; ++guard) {
        Thing* p = patient_of(index);
        if (!p)
            return 0;
        const uint8_t care = p->patient.care_flags;
        if ((care & CARE_VACCINATION_MARK) && !(care & CARE_NURSE_COMING) && outside_rooms(*p)) {
            const int cell = vaccination_cell(nurse, *p);
            if (cell >= 0) {
                // Out of her room first when in one, then to the cell.
                walk_out_and_on(nurse, *n,
                                {.entry = ENTRY_WALK, .cell = cell, .after = STAFF_VACCINATE,
                                 .on_failure = STAFF_VACCINATE});
                // The failure state is also STAFF_VACCINATE, so vaccinate_patient_state reads this
                // partner either way and retries or gives the job back.
                n->partner = index;
                set_care(*p, CARE_NURSE_COMING);
                clear_status_icon(index, ICON_VACCINATION_MARK);
                set_status_icon(index, ICON_NURSE_COMING);
                --h->vaccination_jobs_open;
                return 1;
            }
        }
        index = p->patient.vaccination_next;
    }
    return 0;
}

void count_idle_nurse(int player)
{
    if (Rodadezi* h = rodadezi_record(player))
        ++h->staff_count_this_tick;
}

// Runs when the nurse arrives or her walk fails. partner is cleared first, so every exit without a
// new walk leaves her free.
void vaccinate_patient_state(uint16_t nurse)
{
    Thing* n = thing_record(nurse);
    if (!n || n->kind != THING_STAFF)
        return;
    const uint16_t patient = n->partner;
    n->partner = 0;
    Thing* p = patient_of(patient);
    // A patient who is gone, or who was taken off the list (a cure does this), ends the job with
    // nothing to give back.
    if (!p || !on_vaccination_list(patient)) {
        n->state = STAFF_STATE_IDLE;
        return;
    }
    const int cell = thing_cell(*p);
    // The nurse is beside the patient. The unmarking leaves the open count alone because the
    // nurse-coming flag is set. Contagion still above 0 becomes -1, so may_catch never passes the
    // patient again, and VacCost is booked as an expense to the patient's owner.
    if (cell >= 0 && thing_next_to_cell(nurse, cell)) {
        unmark_for_vaccination(patient);
        n->state = STAFF_STATE_IDLE;
        set_status_icon(patient, ICON_VACCINATED);
        if (p->patient.contagion > 0)
            p->patient.contagion = -1;
        book_transaction(MONEY_VACCINATION, -static_cast<int32_t>(level_tables().gbv.VacCost), 0, p->owner);
        return;
    }
    // The nurse is not beside the patient. A new free cell beside it is sought only while it stays
    // outside rooms; with none, the job goes back to the list.
    const int next = outside_rooms(*p) ? vaccination_cell(nurse, *p) : -1;
    if (next < 0) {
        give_job_back(*n, patient);
        return;
    }
    // partner is set before and again after the duty entry, so the nurse still holds the patient
    // whatever the entry leaves there.
    n->partner = patient;
    run_duty_entry(nurse, ENTRY_WALK, next, STAFF_VACCINATE, STAFF_VACCINATE);
    n->partner = patient;
}
