/*
 * Turns each examination into diagnosis progress, remembers the diagnosis rooms a patient has
 * visited, decides what follows each finished step, and sends the patient walking to its next
 * room. The usual path runs from finish_diagnosis_step through add_diagnosis_progress, which
 * scores the examination with compute_diagnosis_gain, then remember_diagnosis_room, then
 * choose_next_patient_step. That last call applies the finished step's outcome, which at the GP's
 * office means diagnosis_complete and choose_diagnosis_room, and it ends in
 * decide_patient_next_step. decide_patient_next_step sets the state that patient_choose_room_state
 * later handles. All of them share the patient's step, deferred step, progress, flags and visited
 * rooms, and read the owner's policy thresholds from its Rodadezi record.
 */
#include "game/sim/diagnosis.h"

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/charges.h"
#include "game/sim/diagnosis_tables.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/patients.h"
#include "game/sim/reputation.h"
#include "game/sim/screen_flags.h"
#include "game/sim/script_entries.h"
#include "game/sim/staff.h"
#include "game/sim/treatment.h"
#include "game/world/object_types.h"
#include "game/world/player_calls.h"
#include "game/world/rooms.h"
#include "game/world/scripts.h"
#include "game/world/sounds.h"
#include "game/world/staff_calls.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"
#include "game/world/treatable_diseases.h"

namespace {

// Reputation events that change nothing but mark where a patient got to.
constexpr int REPUTATION_NO_ROOM_FOR_STEP = 2;
constexpr int REPUTATION_DIAGNOSED_TREATABLE = 4;
constexpr int REPUTATION_DIAGNOSIS_STOPPED = 7;
constexpr int REPUTATION_STEP_DONE = 10;
// charge_patient's kind that quotes the next step's charge.
constexpr int CHARGE_NEXT_STEP = 3;

// Outcome kinds of an expertise row: what ends the step.
constexpr uint8_t OUTCOME_GO_HOME = 0;
constexpr uint8_t OUTCOME_DIAGNOSIS_ROOM = 1;
constexpr uint8_t OUTCOME_TREATMENT = 2;
// No kind 3 is named here; a row of that kind, and the -1 outcome_kind gives for a missing row,
// reach the default case of choose_next_patient_step and leave the step unchanged.
constexpr uint8_t OUTCOME_GP_CHECK = 4;
constexpr uint8_t OUTCOME_WARD = 5;

// Step 1 is the GP's office row; add_diagnosis_progress counts examinations only there and at
// steps from FIRST_DIAGNOSIS_STEP on.
constexpr int STEP_GP_OFFICE = 1;
constexpr uint8_t ROOM_WARD = 9;
constexpr uint8_t ROOM_THEATRE = 10;
constexpr int OBJECT_WARD_CHAIR = 8;
// send_patient_to_ward sets the wait to this plus a draw below it, so the wait runs from 300 to
// 599.
constexpr int WARD_COUNTDOWN = 300;
// The examiner's skill is kept within 30..1000 after each examination.
constexpr int SKILL_LEAST = 30;
constexpr int SKILL_MOST = 1000;
constexpr int UNSUITABLE_ROOM_HEALTH = -5;

// The terms of an examination's gain.
constexpr int RANDOM_SPAN = 500;
constexpr int RANDOM_MIDDLE = 250;
constexpr int CONSULTANT_BONUS = 200;
constexpr int JUNIOR_PENALTY = -100;
constexpr int RESTED_BONUS = 100;
constexpr int TIRED_PENALTY = -100;
constexpr int VERY_TIRED_PENALTY = -200;
constexpr int CRACKED_UP_PENALTY = -400;
constexpr int ROOM_ADD_FACTOR = 5;

// A missing thing and a thing that is not staff both give null, so every function taking a staff
// id does nothing for a bad id.
Thing* staff_record(uint16_t staff)
{
    Thing* t = thing_record(staff);
    return t && t->kind == THING_STAFF ? t : nullptr;
}

// Row 0 is in range, so step 0 still has a row; only negative or too large rows give null.
const ExpertiseRow* expertise_row(int row)
{
    return row >= 0 && row < EXPERTISE_ROWS ? &level_tables().expertise[row] : nullptr;
}

// The -1 for a missing row matches no outcome case.
int outcome_kind(int step)
{
    const ExpertiseRow* e = expertise_row(step);
    return e ? e->outcome : -1;
}

Room* room_of(uint32_t index)
{
    return room_index_ok(static_cast<int>(index)) ? room_record(static_cast<int>(index)) : nullptr;
}

void add_flags(uint8_t& flags, uint8_t bits) { flags = static_cast<uint8_t>(flags | bits); }
void clear_flags(uint8_t& flags, uint8_t bits) { flags = static_cast<uint8_t>(flags & ~bits); }

// Nothing is counted when the owner has no record or the disease lies outside the per-disease
// table.
void count_sent_home(const Thing& t)
{
    Rodadezi* h = rodadezi_record(t.owner);
    if (h && t.patient.disease < DISEASE_COUNT)
        ++h->diseases[t.patient.disease].sent_home;
}

bool visited(const Thing& t, int step)
{
    for (uint8_t v : t.patient.visited_rooms)
        if (v == step)
            return true;
    return false;
}

// The price test of the patient's (new) step: passed, its charge is quoted;
// failed, the patient will go home.
void quote_next_step(uint16_t patient, Thing& t)
{
    // Setting the step to 0 means patient_choose_room_state will send the patient home on its next
    // visit.
    if (accepts_charge(patient))
        charge_patient(patient, CHARGE_NEXT_STEP);
    else
        t.patient.step = 0;
}

// The objects of a room, by its chain.
int room_object_count(const Room& r)
{
    int count = 0;
    // The count grows only after a record is found, and guard ends a chain that loops after
    // MAX_THINGS links.
    for (int index = r.first_object, guard = 0; index != 0 && guard < MAX_THINGS; ++guard, ++count) {
        const Thing* o = thing_record(index);
        if (!o)
            break;
        index = o->object.next_object;
    }
    return count;
}

// A room's bonus is width plus height plus its objects, minus what its type requires, plus half
// its windows, times five. For example, a 4 by 5 room with 6 objects, 3 required and 3 windows
// gives 4+5+6-3+1 = 13, so 65. A sum of 0 or less, or no room, gives 0.
int room_add(const Thing& s)
{
    const Room* r = room_of(s.room);
    if (!r)
        return 0;
    const RoomType* type = room_type(r->kind);
    const int required = type ? type->required_count : 0;
    const int sum = r->width + r->height + room_object_count(*r) - required + r->window_count / 2;
    return sum > 0 ? ROOM_ADD_FACTOR * sum : 0;
}

// The owner's first ward, in room order, with a patient chair nobody uses.
uint16_t free_ward_chair_room(const Thing& t)
{
    // Rooms are searched from index 1 upward. Rooms of another kind or owner are skipped, and so
    // are rooms with door cell 0. Inside each ward the object chain is walked with the same guard
    // as room_object_count.
    for (int index = 1; index < MAX_ROOMS; ++index) {
        const Room* r = room_record(index);
        if (!r || r->kind != ROOM_WARD || r->owner != t.owner || r->door_cell == 0)
            continue;
        for (int o = r->first_object, guard = 0; o != 0 && guard < MAX_THINGS; ++guard) {
            const Thing* chair = thing_record(o);
            if (!chair)
                break;
            if (chair->sub_kind == OBJECT_WARD_CHAIR && chair->object.user == 0)
                return static_cast<uint16_t>(index);
            o = chair->object.next_object;
        }
    }
    return 0;
}

// The patient walks to the room's door and joins its queue there.
void walk_to_room(uint16_t patient, Thing& t, uint16_t room)
{
    Room* r = room_of(room);
    if (!r)
        return;
    // The incoming count stops at 255 rather than wrapping.
    if (r->queue_incoming < 0xFF)
        ++r->queue_incoming;
    // The patient's target room is recorded before the script entry starts the walk to the door
    // cell.
    t.room_on_way = room;
    queue_and_run(patient, ENTRY_PATIENT_TO_QUEUE, r->door_cell);
}

} // namespace

// The gain is skill, plus 250 minus a draw from 0..500, plus a bonus or penalty for qualification,
// tiredness, a cracked-up doctor and the room. For example, skill 400, a draw of 100 (+150), a
// consultant (+200), rested (+100) and a room bonus of 65 give 915.
int compute_diagnosis_gain(uint16_t staff)
{
    const Thing* s = staff_record(staff);
    if (!s)
        return 0;
    const GlobalValues& g = level_tables().gbv;
    const int ability = s->staff.skill;
    const int random = RANDOM_MIDDLE - random_between(0, RANDOM_SPAN);
    const uint16_t q = s->staff.qualifications;
    // A consultant bit wins over a junior bit when both are set.
    const int skill = (q & QUALIFIED_CONSULTANT) ? CONSULTANT_BONUS : (q & QUALIFIED_JUNIOR) ? JUNIOR_PENALTY : 0;
    const int tiredness = s->staff.tiredness;
    int tired = 0;
    // VeryTired is tested before Tired, so the heavier penalty applies to the most tired.
    if (tiredness < g.NotTired)
        tired = RESTED_BONUS;
    else if (tiredness >= g.VeryTired)
        tired = VERY_TIRED_PENALTY;
    else if (tiredness >= g.Tired)
        tired = TIRED_PENALTY;
    const int quack = s->sub_kind == STAFF_DOCTOR && s->staff.cracked_up ? CRACKED_UP_PENALTY : 0;
    return ability + random + skill + tired + quack + room_add(*s);
}

void add_diagnosis_progress(uint16_t staff, uint16_t patient)
{
    Thing* p = patient_record(patient);
    Thing* s = staff_record(staff);
    if (!p || !s)
        return;
    const int step = p->patient.step;
    if (step == STEP_GP_OFFICE || step >= FIRST_DIAGNOSIS_STEP) {
        const int suitability = room_suitability(p->patient.disease, step);
        const int progress = p->patient.diagnosis_progress;
        // Progress is stored only when gain plus suitability beats the difficulty, so an
        // examination never lowers it. For example, progress 300, difficulty 500, gain 915 and
        // suitability 400 give 1115, which is stored, capped at INT16_MAX.
        const int t = progress - p->patient.diagnosis_difficulty + compute_diagnosis_gain(staff) + suitability;
        if (t > progress)
            p->patient.diagnosis_progress = static_cast<int16_t>(t > INT16_MAX ? INT16_MAX : t);
        // A negative suitability costs health even when no progress was stored.
        if (suitability < 0)
            change_patient_health(patient, UNSUITABLE_ROOM_HEALTH);
    }
    // Skill rises at every step, not only at diagnosis steps, and a skill below 30 jumps straight
    // to 30.
    const int skill = s->staff.skill + 1;
    s->staff.skill = static_cast<uint16_t>(skill < SKILL_LEAST ? SKILL_LEAST : skill > SKILL_MOST ? SKILL_MOST : skill);
}

void finish_diagnosis_step(uint16_t staff, uint16_t patient)
{
    const Thing* p = patient_record(patient);
    if (!p)
        return;
    // In a wrecked room nothing happens: no progress, no remembered room and no next step.
    if (const Room* r = room_of(p->room); r && r->kind == ROOM_WRECK)
        return;
    add_diagnosis_progress(staff, patient);
    // The room must be remembered before choose_next_patient_step overwrites the step.
    remember_diagnosis_room(patient);
    choose_next_patient_step(staff, patient);
}

void remember_diagnosis_room(uint16_t patient)
{
    Thing* p = patient_record(patient);
    // Step 0 is never recorded, so 0 keeps meaning an empty slot.
    if (!p || p->patient.step == 0)
        return;
    uint8_t* rooms = p->patient.visited_rooms;
    constexpr int SLOTS = sizeof p->patient.visited_rooms;
    for (int i = 0; i < SLOTS; ++i) {
        if (rooms[i] == 0) {
            rooms[i] = p->patient.step;
            return;
        }
    }
    // When every slot is used, the oldest entry is dropped and the others shift left. With four
    // slots holding 36, 37, 38, 39 and step 40, the slots become 37, 38, 39, 40.
    for (int i = 0; i + 1 < SLOTS; ++i)
        rooms[i] = rooms[i + 1];
    rooms[SLOTS - 1] = p->patient.step;
}

void choose_next_patient_step(uint16_t staff, uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing& t = *p;
    PatientFields& f = t.patient;
    // The timers restart for whatever comes next.
    f.waiting_time = 0;
    f.visit_time = 0;
    apply_reputation_event(f.step, REPUTATION_STEP_DONE, 0, t.owner, 0);
    // The branch taken depends on the outcome kind of the step just finished, read before any case
    // changes the step.
    switch (outcome_kind(f.step)) {
    case OUTCOME_GO_HOME:
        charge_patient(patient, CHARGE_TREATMENT);
        f.step = 0;
        break;
    case OUTCOME_DIAGNOSIS_ROOM:
        charge_patient(patient, CHARGE_TREATMENT);
        // The patient goes back to the GP's office after a diagnosis room, and that visit must
        // pass the price test.
        f.step = STEP_GP_OFFICE;
        quote_next_step(patient, t);
        break;
    case OUTCOME_TREATMENT: {
        charge_patient(patient, CHARGE_TREATMENT);
        f.step = 0;
        if (f.diagnosis_flags & DIAGNOSIS_WRONG) {
            // The look goes, no cure is counted, and the treatment kills.
            undo_disease_look(patient, f.disease);
            content_staff(staff);
            cure_contagion(patient);
            clear_flags(f.care_flags, CARE_WAITS_FOR_PLAYER);
            clear_status_icon(patient, ICON_WAITING_FOR_PLAYER);
            set_status_icon(patient, ICON_TREATMENT_KILLED);
            change_patient_health(patient, -HEALTH_FULL);
            play_patient_sound(patient, Sound::PATIENT_DIES);
        } else {
            set_status_icon(patient, ICON_TREATMENT_CURED);
            cure_patient(staff, patient);
        }
        break;
    }
    case OUTCOME_GP_CHECK:
        charge_patient(patient, CHARGE_TREATMENT);
        // diagnosis_complete chooses the new step, and only then is that step's charge quoted.
        diagnosis_complete(staff, patient);
        quote_next_step(patient, t);
        break;
    case OUTCOME_WARD:
        charge_patient(patient, CHARGE_TREATMENT);
        // A deferred step saved before the ward visit is resumed; without one the patient returns
        // to the GP's office.
        f.step = f.deferred_step ? f.deferred_step : STEP_GP_OFFICE;
        f.deferred_step = 0;
        quote_next_step(patient, t);
        break;
    default:
        break;
    }
    // Progress is turned into a percent of FULL_DIAGNOSIS, so 750 gives 75. At or above the guess
    // threshold, for a disease the hospital knows, the patient is treated on a guess. Otherwise,
    // at or below the send-home threshold, it goes home. Between the two, decide_patient_next_step
    // asks the player.
    if (f.diagnosis_flags & DIAGNOSIS_INCOMPLETE) {
        const Rodadezi* h = rodadezi_record(t.owner);
        const int percent = f.diagnosis_progress * 100 / FULL_DIAGNOSIS;
        const bool known = h && f.disease < DISEASE_COUNT && h->diseases[f.disease].known;
        // An unknown disease is never guessed and falls through to the send-home test.
        if (h && percent >= h->policy_guess_threshold && known && percent > 0) {
            reset_patient_diagnosis(patient);
        } else if (h && percent <= h->policy_send_home_threshold) {
            // The care and diagnosis flags go; the outcome flags keep what
            // was counted already.
            f.care_flags = 0;
            f.diagnosis_flags = 0;
            f.step = 0;
            count_sent_home(t);
            add_flags(f.outcome_flags, OUTCOME_SENT_HOME);
        }
    }
    decide_patient_next_step(patient, 1);
}

// The next state defaults to choosing a room. A patient with an unfinished diagnosis, or one
// waiting for the player, becomes a player call while fewer than MOST_PATIENT_CALLS calls of that
// kind are open for the owner. Otherwise it is sent home with step 0, and the room-choosing state
// then sends it home.
void decide_patient_next_step(uint16_t patient, int go_to_door)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing& t = *p;
    PatientFields& f = t.patient;
    uint8_t next = PATIENT_CHOOSE_ROOM;
    int call = 0;
    if (f.diagnosis_flags & DIAGNOSIS_INCOMPLETE) {
        if (count_player_calls(CALL_PATIENT_UNDIAGNOSED, 0, t.owner) < MOST_PATIENT_CALLS) {
            add_flags(f.care_flags, CARE_WAITS_FOR_PLAYER);
            set_status_icon(patient, ICON_WAITING_FOR_PLAYER);
            call = CALL_PATIENT_UNDIAGNOSED;
        } else {
            f.step = 0;
            count_sent_home(t);
            add_flags(f.outcome_flags, OUTCOME_SENT_HOME);
        }
    } else if (f.care_flags & CARE_WAITS_FOR_PLAYER) {
        if (count_player_calls(CALL_PATIENT_UNTREATABLE, 0, t.owner) < MOST_PATIENT_CALLS) {
            call = CALL_PATIENT_UNTREATABLE;
        } else {
            f.step = 0;
            count_sent_home(t);
            add_flags(f.outcome_flags, OUTCOME_GAVE_UP);
        }
    }
    if (call != 0) {
        next = PATIENT_WAIT_FOR_CURE;
        // wait keeps the low clock tick at which the waiting started.
        t.wait = static_cast<int16_t>(game_clock().tick_low);
        t.call_id = post_player_call(call, patient, 0, t.owner);
        set_screen_flag(t.owner, SCREEN_NEW_MESSAGE);
    }
    // Inside a room the state is handed over through return_state after the leave or abandon
    // script; outside a room it is set at once.
    if (const Room* r = room_of(t.room)) {
        t.return_state = next;
        if (go_to_door)
            queue_and_run(patient, ENTRY_PATIENT_LEAVE_ROOM, room_way_out(*r));
        else
            queue_and_run(patient, ENTRY_ABANDON, 0);
    } else {
        t.state = next;
        t.return_state = 0;
    }
}

void diagnosis_complete(uint16_t staff, uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing& t = *p;
    PatientFields& f = t.patient;
    Rodadezi* h = rodadezi_record(t.owner);
    bool diagnosed = false;
    // The first full diagnosis of this patient's disease is counted once: the disease is
    // discovered, the reputation event runs and the hospital's diagnoses rise by one.
    if (f.diagnosis_progress >= FULL_DIAGNOSIS) {
        if (f.known_disease != f.disease) {
            content_staff(staff);
            discover_disease(f.disease, t.owner);
            apply_reputation_event(f.disease, REPUTATION_FIRST_DIAGNOSIS, 0, t.owner, 0);
            count_patient_once(patient);
            f.known_disease = f.disease;
            if (h)
                ++h->diagnoses;
        }
        if (f.contagion > 0)
            start_epidemic(f.disease, t.owner);
        add_flags(f.outcome_flags, OUTCOME_DIAGNOSED);
        diagnosed = true;
        // Below the policy's certainty, another diagnosis room is tried first; that room, chosen
        // by choose_diagnosis_room, becomes the step. When none is left, the incomplete flag is
        // set, but the patient still counts as diagnosed and its step becomes the disease.
        if (h && f.diagnosis_progress < h->policy_certainty && choose_diagnosis_room(patient) != 0) {
            diagnosed = false;
        } else if (h && f.diagnosis_progress < h->policy_certainty) {
            add_flags(f.diagnosis_flags, DIAGNOSIS_INCOMPLETE);
            apply_reputation_event(f.disease, REPUTATION_DIAGNOSIS_STOPPED, 0, t.owner, 0);
        }
        if (diagnosed) {
            set_status_icon(staff, ICON_DIAGNOSED);
            f.step = f.disease;
            if (row_treatable(f.disease, t.owner)) {
                apply_reputation_event(f.disease, REPUTATION_DIAGNOSED_TREATABLE, 0, t.owner, 0);
            } else {
                add_flags(f.care_flags, CARE_WAITS_FOR_PLAYER | CARE_WAITING);
                set_status_icon(patient, ICON_WAITING_FOR_PLAYER);
            }
        }
    } else if (choose_diagnosis_room(patient) != 0) {
        set_status_icon(staff, ICON_FURTHER_DIAGNOSIS);
    } else {
        set_status_icon(staff, ICON_NO_DIAGNOSIS_LEFT);
        add_flags(f.diagnosis_flags, DIAGNOSIS_INCOMPLETE);
        apply_reputation_event(f.disease, REPUTATION_DIAGNOSIS_STOPPED, 0, t.owner, 0);
    }
    f.deferred_step = 0;
    // A step whose row asks for the ward first is parked in deferred_step. The OUTCOME_WARD case
    // of choose_next_patient_step restores it after the ward.
    if (const ExpertiseRow* e = expertise_row(f.step); e && (e->flags & EXPERTISE_WARD_FIRST)) {
        f.deferred_step = f.step;
        f.step = EXPERTISE_WARD;
    }
}

uint16_t choose_diagnosis_room(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return 0;
    Thing& t = *p;
    // Clearing the step first means any failure returns 0 with step 0.
    t.patient.step = 0;
    const ExpertiseRow* e = expertise_row(t.patient.disease);
    if (!e || e->diagnosis_list >= DIAGNOSIS_LISTS)
        return 0;
    const DiagnosisList& list = DIAGNOSIS_LIST_ROWS[e->diagnosis_list];
    uint8_t candidates[sizeof list.steps];
    uint32_t count = 0;
    // Only steps the hospital can treat become candidates. Duplicates stay, so list 1, which names
    // 42 twice, draws 42 twice as often.
    for (int i = 0; i < list.count; ++i)
        if (row_treatable(list.steps[i], t.owner) == 1)
            candidates[count++] = list.steps[i];
    // Nothing to draw from: no draw is taken.
    for (int round = 0; round < static_cast<int>(sizeof list.steps) && count > 0; ++round) {
        const uint32_t pick = game_random() % count;
        const uint8_t step = candidates[pick];
        if (!visited(t, step)) {
            if (row_treatable(step, t.owner) == 1) {
                t.patient.step = step;
                break;
            }
            continue;
        }
        for (uint32_t i = pick; i + 1 < count; ++i)
            candidates[i] = candidates[i + 1];
        --count;
    }
    return t.patient.step;
}

// Treats the patient on a guess. The diagnosis counts as under way, the step becomes the disease
// (or the ward first), and the patient waits for the player when the hospital cannot treat the
// disease.
void reset_patient_diagnosis(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing& t = *p;
    PatientFields& f = t.patient;
    clear_flags(f.diagnosis_flags, DIAGNOSIS_INCOMPLETE);
    add_flags(f.diagnosis_flags, DIAGNOSIS_UNDER_WAY);
    f.step = f.disease;
    f.known_disease = f.disease;
    f.deferred_step = 0;
    if (const ExpertiseRow* e = expertise_row(f.disease); e && (e->flags & EXPERTISE_WARD_FIRST)) {
        f.deferred_step = f.disease;
        f.step = EXPERTISE_WARD;
    }
    if (!row_treatable(f.disease, t.owner)) {
        add_flags(f.care_flags, CARE_WAITS_FOR_PLAYER);
        set_status_icon(patient, ICON_WAITING_FOR_PLAYER);
    }
    // The guess is wrong when the clamped percent is below a draw from 0..99. Progress 750 gives
    // 75, which is wrong for draws 76..99, 24 chances in 100. Progress at or above 990 is never
    // wrong. With progress 0, only a draw of 0 escapes.
    int percent = f.diagnosis_progress * 100 / FULL_DIAGNOSIS;
    percent = percent < 0 ? 0 : percent > 99 ? 99 : percent;
    if (percent < static_cast<int>(game_random() % 100))
        add_flags(f.diagnosis_flags, DIAGNOSIS_WRONG);
}

void discover_disease(int disease, int player)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h || disease < 0 || disease >= DISEASE_COUNT)
        return;
    // The call goes out only on the first discovery; the known mark is set every time.
    if (!h->diseases[disease].known) {
        post_player_call(CALL_NEW_DISEASE, static_cast<uint16_t>(disease), NEW_DISEASE_CALL_DAYS, player);
        set_screen_flag(player, SCREEN_NEW_MESSAGE);
    }
    h->diseases[disease].known = 1;
}

void call_staff_for_patient(uint16_t patient, uint16_t room)
{
    const Thing* t = patient_record(patient);
    const Room* r = room_of(room);
    const ExpertiseRow* e = t ? expertise_row(t->patient.step) : nullptr;
    if (!r || !e)
        return;
    // The fourth argument is 2 for a theatre and 1 for any other room.
    post_staff_call(e->staff_mask, room, 1, r->kind == ROOM_THEATRE ? 2 : 1, r->owner);
}

void send_patient_to_ward(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing& t = *p;
    t.wait = static_cast<int16_t>(WARD_COUNTDOWN + game_random() % WARD_COUNTDOWN);
    uint16_t room = free_ward_chair_room(t);
    // Rooms are tried in order: a ward with a free chair, then the best ward from
    // find_treatment_room, then the first ward in the owner's list. With none of them, the patient
    // is left as it was.
    if (room == 0)
        room = find_treatment_room(EXPERTISE_WARD, patient);
    if (room == 0)
        room = list_head(t.owner, LIST_FIRST_ROOM + ROOM_WARD);
    if (!room_of(room))
        return;
    post_staff_call(QUALIFIED_NURSE, room, 1, 1, t.owner);
    walk_to_room(patient, t, room);
}

void send_autopsy_patient(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    uint16_t room = find_treatment_room(STEP_AUTOPSY, patient);
    // walk_to_room does nothing when neither lookup gives a valid room.
    if (room == 0)
        room = list_head(p->owner, LIST_FIRST_ROOM + ROOM_RESEARCH);
    walk_to_room(patient, *p, room);
}

void patient_choose_room_state(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing& t = *p;
    PatientFields& f = t.patient;
    // The price test comes first, so a refused charge sends the patient home below.
    if (f.step != 0 && !accepts_charge(patient))
        f.step = 0;
    const ExpertiseRow* e = expertise_row(f.step);
    const int kind = e ? e->room_kind : 0;
    const bool kind_ok = kind > 0 && kind < ROOM_KINDS;
    // first_room is the head of the owner's list of rooms of the step's kind; 0 means the hospital
    // has none.
    const uint16_t first_room = kind_ok ? list_head(t.owner, LIST_FIRST_ROOM + kind) : 0;
    const bool available = row_treatable(f.step, t.owner) == 1;
    if (f.step != 0) {
        // An emergency needs only a room of the kind to exist. Any other step must also be
        // treatable by the hospital, or it is dropped with a reputation event.
        if (f.care_flags & CARE_EMERGENCY) {
            if (first_room == 0)
                f.step = 0;
        } else if (!available) {
            apply_reputation_event(f.step, REPUTATION_NO_ROOM_FOR_STEP, 0, t.owner, 0);
            f.step = 0;
        }
    }
    if (f.step == 0) {
        send_patient_home(patient);
        return;
    }
    // With no room of the kind, the patient waits for a cure, its wait starting at the current low
    // tick.
    if (first_room == 0) {
        add_flags(f.care_flags, CARE_WAITING);
        t.wait = static_cast<int16_t>(game_clock().tick_low);
        t.return_state = PATIENT_WAIT_FOR_CURE;
        queue_and_run(patient, ENTRY_ABANDON, 0);
        return;
    }
    if (f.step == EXPERTISE_WARD) {
        send_patient_to_ward(patient);
        return;
    }
    if (f.step == STEP_AUTOPSY) {
        send_autopsy_patient(patient);
        return;
    }
    // A step the hospital cannot treat, or with no best room, goes to the first room of the kind.
    uint16_t room = available ? find_treatment_room(f.step, patient) : 0;
    if (room == 0)
        room = first_room;
    call_staff_for_patient(patient, room);
    walk_to_room(patient, t, room);
}
