/*
 * Runs each room kind's examination or treatment as a numbered sequence of steps kept in the staff
 * member's step_count. start_procedure looks the room kind up in STARTS, sets the first step and
 * plays the opening script entries for the staff member and, in some rooms, the patient;
 * staff_procedure_state then carries out one step per call. The staff member's partner field names
 * the patient, and waiting steps check that the patient's state is back at PATIENT_IN_PROCEDURE,
 * which patient_entry arranges. Machines are found by the patient's step and worn through
 * use_object_once; a breakdown leaves the step unchanged, so it is tried again on a later call.
 * The finishing steps call end_with, which unlinks staff and patient and idles the room, alongside
 * ending the diagnosis step, attempting a cure, sending the patient home or removing it.
 */
#include "game/sim/procedures.h"

#include "game/core/random.h"
#include "game/sim/paired_sequences.h"
#include "game/sim/patients.h"
#include "game/sim/script_entries.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/sim/treatment.h"
#include "game/world/anim_tables.h"
#include "game/world/object_search.h"
#include "game/world/object_wear.h"
#include "game/world/rooms.h"
#include "game/world/scripts.h"
#include "game/world/simulation_hooks.h"
#include "game/world/things.h"

const uint8_t GENERAL_DIAGNOSIS_FIRST_ENTRY[DISEASE_COUNT] = {
    1, 1, 1, 0, 0, 0, 1, 0, 0, 0, // 0-9
    0, 1, 1, 1, 1, 0, 1, 1, 1, 1, // 10-19
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 20-29
    1, 1, 1, 1, 1, 1, 1, 1, 0, 0, // 30-39
    1, 0, 0, 0, 0, 1, 0,          // 40-46
};

namespace {

constexpr int OBJECT_COUCH = 6;
constexpr int OBJECT_SKELETON = 56;
constexpr uint8_t PATIENT_MODEL_3 = 3;
constexpr uint8_t PATIENT_WAITS_DONE = 40; // no handler: the treatment decides what follows
constexpr int DISEASE_DRUG_PLAY = 15;      // a drug played with the machine
constexpr int DISEASE_DRUG_PHASES = 5;     // a drug in phases of the machine's effect
constexpr int DISEASE_8 = 8;
constexpr int ACTION_AFTER_DRUG = 4;
constexpr int ACTION_AFTER_PHASES = 10;
// A rising counter goes from 0 to 200 in 20 additions of 10, and the call after that finishes the
// step; a falling one takes as many calls in the other direction.
constexpr uint16_t COUNTER_TOP = 200;
constexpr uint16_t COUNTER_STEP = 10;
constexpr uint8_t PHASE_START = 4;

// The start of each room kind's procedure: the step and the entry the staff
// member takes, and the patient's entry (0 none) after which it waits in
// state 32.
struct ProcedureStart {
    uint8_t room_kind;
    uint8_t step;
    uint16_t entry;
    // 0 when the patient plays nothing at the start; in the GP office the entry is also skipped
    // unless a free couch is near the patient.
    uint16_t patient_entry;
};
// The step values are case labels of staff_procedure_state where each procedure begins; for
// example, kind 12 starts at step 30. A kind missing here has no procedure, and start_procedure
// then releases the patient.
constexpr ProcedureStart STARTS[] = {
    {7, 1, ENTRY_DOCTOR_EXAMINE, ENTRY_PATIENT_ONTO_COUCH},
    {8, 60, ENTRY_STAFF_ROOM_8_BEGIN, ENTRY_PATIENT_ROOM_8_BEGIN},
    {10, 70, ENTRY_SURGEON_BEGIN, 0},
    {11, 180, ENTRY_PHARMACY_BEGIN, 0},
    {12, 30, ENTRY_STAFF_ROOM_12_BEGIN, ENTRY_PATIENT_ROOM_12_BEGIN},
    {13, 50, ENTRY_STAFF_ROOM_13_BEGIN, 0},
    {14, 80, ENTRY_STAFF_ROOM_14_BEGIN, 0},
    {15, 90, ENTRY_STAFF_ROOM_15_BEGIN, 0},
    {16, 100, ENTRY_STAFF_ROOM_16_BEGIN, 0},
    {17, 10, ENTRY_STAFF_ROOM_17_BEGIN, 0},
    {18, 240, ENTRY_STAFF_ROOM_18_BEGIN, 0},
    {19, 120, ENTRY_STAFF_ROOM_19_BEGIN, 0},
    {20, 130, ENTRY_STAFF_ROOM_20_BEGIN, 0},
    {21, 140, ENTRY_STAFF_ROOM_21_BEGIN, 0},
    {23, 160, ENTRY_STAFF_ROOM_23_BEGIN, 0},
    {24, 170, ENTRY_STAFF_ROOM_24_BEGIN, 0},
    {27, 110, ENTRY_STAFF_ROOM_27_BEGIN, 0},
    {28, 220, ENTRY_RESEARCH_BEGIN, 0},
    {30, 210, ENTRY_STAFF_ROOM_30_BEGIN, 0},
};

const ProcedureStart* start_of(int room_kind)
{
    for (const ProcedureStart& s : STARTS)
        if (s.room_kind == room_kind)
            return &s;
    // Null when the kind is absent; the first match wins.
    return nullptr;
}

uint16_t room_index_of(const Thing& t)
{
    // Gives 0 for a room that room_index_ok rejects, so set_room_idle gets an index that has
    // passed that check or 0.
    return room_index_ok(static_cast<int>(t.room)) ? static_cast<uint16_t>(t.room) : 0;
}

// The entry runs; then he is back in the procedure.
void staff_entry(uint16_t staff, int entry, uint8_t next = STAFF_PROCEDURE)
{
    run_duty_entry(staff, entry, 0, next, next);
}

void patient_entry(uint16_t patient, int entry, uint8_t next = PATIENT_IN_PROCEDURE)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    // Both outcomes of the script lead to next, so the ready checks in staff_procedure_state see
    // the patient return whether the entry completes or fails.
    p->return_state = next;
    p->fail_state = next;
    // If the entry cannot be queued, the patient's state is left as it was and no script runs;
    // only the return and fail states have changed.
    if (queue_script_entry(patient, entry, 0)) {
        p->state = PATIENT_SCRIPTED;
        run_patient_script(patient);
    }
}

// The procedure's end: he lets go of the patient, the room turns idle.
void end_with(uint16_t staff, Thing& t)
{
    // The patient's link is cleared only while it still points back at this staff member, so a
    // patient already linked to someone else keeps that link.
    if (Thing* p = patient_record(t.partner); p && p->partner == staff)
        p->partner = 0;
    t.partner = 0;
    set_room_idle(room_index_of(t));
}

// The machine of the patient's step, used once: true when it broke down.
bool use_machine(const Thing& t, const Thing& p)
{
    const int cell = thing_cell(t);
    // A staff member with a negative cell uses no machine and reports no breakdown.
    return cell >= 0 && use_object_once(p.patient.step, static_cast<uint16_t>(cell)) != 0;
}

// Use and finish: the machine used once; unless it broke down, the
// diagnosis step ends, entry 340 and state 36 follow (without `entry` the
// state at once) and the room turns idle.
void use_and_finish(uint16_t staff, Thing& t, bool entry)
{
    const uint16_t patient = t.partner;
    const Thing* p = patient_record(patient);
    // A missing patient or a breakdown returns before anything changes, so step_count stays and
    // the same step runs again on the next call.
    if (!p || use_machine(t, *p))
        return;
    finish_diagnosis_step(staff, patient);
    end_with(staff, t);
    // With entry the closing entry plays with STAFF_ROOM_DUTY as its next state; without it that
    // state is set directly, as step 40 needs.
    if (entry)
        staff_entry(staff, ENTRY_STAFF_PROCEDURE_OVER, STAFF_ROOM_DUTY);
    else
        t.state = STAFF_ROOM_DUTY;
}

// The machine the patient's step is played with.
uint16_t step_machine(const Thing& t, const Thing& p)
{
    const int cell = thing_cell(t);
    const int kind = simulation_hooks().expertise_object_kind(p.patient.step);
    // 0 when the staff member has no cell or the hooks give no object kind for the step; callers
    // treat 0 as no machine.
    return cell >= 0 && kind > 0 ? find_object_in_room(static_cast<uint16_t>(cell), kind, 0, 0, t.owner) : 0;
}

// The second staff member of the operating theatre, while he assists.
Thing* assistant(const Thing& t)
{
    // last_spot is used here as the assistant's staff id; he counts only while in STAFF_ASSIST and
    // in the same room.
    Thing* a = duty_staff(t.staff.last_spot);
    return a && a->state == STAFF_ASSIST && a->room == t.room ? a : nullptr;
}

// Steps 201 to 206: the machine's counter runs up to 200 or down to 0 by
// 10 a step; at its end the next step, the counter's next value and the
// effect bytes.
struct CounterStep {
    uint8_t step;
    bool up;
    uint16_t next_counter;
    uint8_t effect[2];
};
// Looked up by step for steps 201 to 205; each finishing call also raises step_count by one, so
// 205 leads to 206, which counts down in staff_procedure_state. Steps 201 and 202 reset the
// counter to 0 to rise again; 203 leaves it at 200 for the falls of 204 and 205.
constexpr CounterStep COUNTER_STEPS[] = {
    {201, true, 0, {8, 1}},
    {202, true, 0, {255, 1}},
    {203, true, COUNTER_TOP, {255, 1}},
    {204, false, COUNTER_TOP, {8, 5}},
    {205, false, COUNTER_TOP, {4, 0}},
};

void counter_step(uint16_t staff, Thing& t, Thing& p, const CounterStep& s)
{
    Thing* m = thing_record(p.partner);
    // When the patient's partner is not an object, no counting is done and the step simply
    // advances, so the sequence still reaches its end.
    if (!m || (m->kind != THING_OBJECT && m->kind != THING_ANIMATED_OBJECT)) {
        ++t.step_count;
        return;
    }
    // A packed field: read and written by value (a reference to it may be
    // misaligned).
    const uint16_t counter = m->object.sequence_counter;
    // Rising example: 190 becomes 200 on one call; on the next, 200 is no longer below 200, so the
    // step finishes.
    if (s.up ? counter < COUNTER_TOP : counter > 0) {
        m->object.sequence_counter = static_cast<uint16_t>(s.up ? counter + COUNTER_STEP : counter - COUNTER_STEP);
        return;
    }
    m->object.sequence_counter = s.next_counter;
    m->object.effect[0] = s.effect[0];
    m->object.effect[1] = s.effect[1];
    // The end of step 203 copies the machine's current frame and mirroring onto the patient.
    if (s.step == 203) {
        p.frame = m->frame;
        p.mirrored = m->mirrored;
    }
    ++t.step_count;
    (void)staff;
}

} // namespace

void start_procedure(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    Thing* p = t ? patient_record(t->partner) : nullptr;
    const Room* r = t ? person_room(*t) : nullptr;
    const ProcedureStart* s = r ? start_of(r->kind) : nullptr;
    // With no patient or no procedure for the room kind, a present patient is released and leaves
    // the room, and a present staff member returns to his post.
    if (!p || !s) {
        if (p) {
            const uint16_t patient = t->partner;
            end_with(staff, *t);
            leave_current_room(patient);
        }
        if (t)
            staff_return_to_post(staff);
        return;
    }
    const uint16_t patient = t->partner;
    // The next call of staff_procedure_state runs the case of this step.
    t->step_count = s->step;
    int entry = s->entry;
    // In room kind 13 the table picks by disease: a 0 entry switches to the other opening entry,
    // and a disease beyond the table keeps the default.
    if (r->kind == ROOM_KIND_GENERAL_DIAGNOSIS && p->patient.disease < DISEASE_COUNT &&
        !GENERAL_DIAGNOSIS_FIRST_ENTRY[p->patient.disease])
        entry = ENTRY_STAFF_ROOM_13_OTHER;
    // With a free skeleton near him in psychiatry, the skeleton entry is queued ahead of the
    // opening entry so both play in turn; the script runs only when the skeleton entry could be
    // queued.
    if (r->kind == ROOM_KIND_PSYCHIATRY && object_near_person(staff, OBJECT_SKELETON, NEAR_FREE) != 0) {
        t->return_state = STAFF_PROCEDURE;
        t->fail_state = STAFF_PROCEDURE;
        if (queue_script_entry(staff, ENTRY_STAFF_SKELETON, 0))
            t->state = STAFF_SCRIPTED;
        queue_script_entry(staff, entry, 0);
        if (t->state == STAFF_SCRIPTED)
            run_staff_script(staff);
    } else {
        staff_entry(staff, entry);
    }
    if (r->kind == ROOM_KIND_OPERATING_THEATRE) {
        // The assistant starts his part with STAFF_ASSIST as both next states, so assistant()
        // still finds him at steps 71 and 72.
        if (assistant(*t))
            run_duty_entry(t->staff.last_spot, ENTRY_SURGEON_ASSIST_BEGIN, 0, STAFF_ASSIST, STAFF_ASSIST);
    }
    if (s->patient_entry != 0 &&
        (r->kind != ROOM_KIND_GP_OFFICE || object_near_person(patient, OBJECT_COUCH, NEAR_FREE) != 0))
        patient_entry(patient, s->patient_entry);
}

void staff_procedure_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t)
        return;
    const uint16_t patient = t->partner;
    Thing* p = patient_record(patient);
    if (!p) {
        t->partner = 0;
        staff_return_to_post(staff);
        return;
    }
    // When the patient is not ready, the waiting steps do nothing on this call.
    const bool ready = p->state == PATIENT_IN_PROCEDURE;
    switch (t->step_count) {
    // Step 1, the start of room kind 7, finishes at once: no machine is used and no closing entry
    // plays.
    case 1:
        t->state = STAFF_AT_POST;
        end_with(staff, *t);
        finish_diagnosis_step(staff, patient);
        break;
    // The single-step procedures, and step 230 where several others end: one use of the machine,
    // then the closing entry.
    case 10:
    case 50:
    case 80:
    case 90:
    case 100:
    case 120:
    case 130:
    case 140:
    case 160:
    case 170:
    case 210:
    case 230:
        use_and_finish(staff, *t, true);
        break;
    case 30:
        if (ready) {
            t->step_count = 31;
            patient_entry(patient, ENTRY_PATIENT_ROOM_12_STEP_30);
        } else if (const int r = duty_percent_draw(); r == 30 || r == 31) {
            staff_entry(staff, ENTRY_STAFF_ROOM_12_STEP_30);
        }
        break;
    case 31:
        if (ready) {
            t->step_count = 32;
            staff_entry(staff, ENTRY_STAFF_ROOM_12_STEP_31);
        } else if (const int r = duty_percent_draw(); r == 33 || r == 34) {
            staff_entry(staff, ENTRY_STAFF_ROOM_12_STEP_30);
        }
        break;
    case 32: {
        // Each branch makes a fresh draw: under 5 sets frame_ticks 2; otherwise a second draw in
        // 5..29 sets 1, a third in 30..34 sets 4, and a fourth in 35..49 moves on to step 33. If
        // none hits, the step-32 entry plays and the step repeats.
        const int r = duty_percent_draw();
        if (r < 5) {
            p->frame_ticks = 2;
            staff_entry(staff, ENTRY_STAFF_ROOM_12_STEP_31);
        } else if (const int r2 = duty_percent_draw(); r2 >= 5 && r2 <= 29) {
            p->frame_ticks = 1;
            staff_entry(staff, ENTRY_STAFF_ROOM_12_STEP_31);
        } else if (const int r3 = duty_percent_draw(); r3 >= 30 && r3 <= 34) {
            p->frame_ticks = 4;
            staff_entry(staff, ENTRY_STAFF_ROOM_12_STEP_31);
        } else if (const int r4 = duty_percent_draw(); r4 >= 35 && r4 <= 49) {
            p->frame_ticks = PATIENT_FRAME_TICKS;
            t->step_count = 33;
            patient_entry(patient, ENTRY_PATIENT_ROOM_12_STEP_32);
            staff_entry(staff, ENTRY_STAFF_ROOM_12_STEP_30);
        } else {
            staff_entry(staff, ENTRY_STAFF_ROOM_12_STEP_32);
        }
        break;
    }
    case 33:
        if (ready) {
            t->step_count = 40;
            patient_entry(patient, ENTRY_PATIENT_ROOM_12_STEP_33);
        }
        break;
    case 40:
        if (ready)
            use_and_finish(staff, *t, false);
        break;
    // Only patients of model 3 play an entry of their own; step 230 follows in every case.
    case 60:
        if (p->sub_kind == PATIENT_MODEL_3)
            patient_entry(patient, ENTRY_PATIENT_ROOM_8_MODEL_3);
        t->step_count = 230;
        // The session is talked over in every case (after a talk at the
        // skeleton when there is one): the patient's own part has its time.
        if (object_near_person(staff, OBJECT_SKELETON, NEAR_FREE) != 0) {
            t->return_state = STAFF_PROCEDURE;
            t->fail_state = STAFF_PROCEDURE;
            // Whether the skeleton entry was queued decides if the script starts; the step-60
            // entry is queued either way.
            const bool now = queue_script_entry(staff, ENTRY_STAFF_SKELETON, 0) != 0;
            queue_script_entry(staff, ENTRY_STAFF_ROOM_8_STEP_60, 0);
            if (now) {
                t->state = STAFF_SCRIPTED;
                run_staff_script(staff);
            }
        } else {
            staff_entry(staff, ENTRY_STAFF_ROOM_8_STEP_60);
        }
        break;
    case 70:
        staff_entry(staff, ENTRY_SURGEON_STEP_70);
        t->step_count = 71;
        break;
    case 71:
        // Steps 71 and 72 wait for an assisting colleague; with none, the step stays and is
        // checked again on the next call.
        if (assistant(*t)) {
            run_duty_entry(t->staff.last_spot, ENTRY_SURGEON_ASSIST_STEP_71, 0, STAFF_ASSIST, STAFF_ASSIST);
            t->step_count = 72;
        }
        break;
    case 72:
        if (assistant(*t)) {
            run_duty_entry(t->staff.last_spot, ENTRY_SURGEON_ASSIST_STEP_72, 0, STAFF_ROOM_DUTY, STAFF_ROOM_DUTY);
            staff_entry(staff, ENTRY_SURGEON_STEP_72);
            t->step_count = 73;
            // The assistant goes on to STAFF_ROOM_DUTY and last_spot is cleared, so assistant()
            // finds nobody after this.
            t->staff.last_spot = 0;
        }
        break;
    case 73:
        // A breakdown keeps step 73 for another try.
        if (use_machine(*t, *p))
            break;
        patient_entry(patient, ENTRY_PATIENT_THEATRE_STEP_73, PATIENT_WAITS_DONE);
        finish_diagnosis_step(staff, patient);
        end_with(staff, *t);
        t->state = STAFF_ROOM_DUTY;
        break;
    case 110:
        t->step_count = 111;
        staff_entry(staff,
                    ENTRY_STAFF_ROOM_27_STEP_110 + 10 * static_cast<int>(game_random() % ROOM_27_STEP_110_ENTRIES));
        break;
    case 111:
        t->step_count = 230;
        staff_entry(staff, ENTRY_STAFF_ROOM_27_STEP_111);
        break;
    case 180:
        // Without a cure chance the patient goes home; two diseases take the routes through 190
        // and 200, and all others the plain cure at 181.
        if (!has_cure_chance(patient)) {
            end_with(staff, *t);
            send_patient_home(patient);
            t->state = STAFF_ROOM_DUTY;
        } else if (p->patient.disease == DISEASE_DRUG_PLAY) {
            t->step_count = 190;
            staff_entry(staff, ENTRY_PHARMACY_CURE_SPECIAL);
        } else if (p->patient.disease == DISEASE_DRUG_PHASES) {
            t->step_count = 200;
            staff_entry(staff, ENTRY_PHARMACY_CURE_SPECIAL);
        } else {
            t->step_count = 181;
            staff_entry(staff, ENTRY_PHARMACY_CURE);
        }
        break;
    case 181:
        // Every pharmacy route ends here: the closing entry, the release, then the cure attempt.
        staff_entry(staff, ENTRY_STAFF_PROCEDURE_OVER, STAFF_ROOM_DUTY);
        end_with(staff, *t);
        attempt_cure(staff, patient);
        break;
    case 190:
        t->step_count = 191;
        // Step 190 starts the patient's paired animation with the machine; step 191 waits for it
        // to finish.
        play_with_machine(patient, step_machine(*t, *p), PATIENT_PAIRED_ANIM);
        break;
    case 191:
        if (ready) {
            change_person_model(patient, ACTION_AFTER_DRUG);
            staff_entry(staff, ENTRY_PHARMACY_CURED);
            t->step_count = 181;
            p->state = PATIENT_WAITS_DONE;
        }
        break;
    case 200:
        t->step_count = 201;
        if (const uint16_t m = step_machine(*t, *p)) {
            play_with_machine(patient, m, PATIENT_PARTNER_ANIM);
            Thing& o = *thing_record(m);
            // The counter and phase are set before counter steps 201 to 206 run; without a machine
            // those steps still advance through counter_step's object check.
            o.object.sequence_counter = 0;
            o.object.sequence_phase = PHASE_START;
        }
        break;
    case 201:
    case 202:
    case 203:
    case 204:
    case 205:
        for (const CounterStep& s : COUNTER_STEPS)
            if (s.step == t->step_count) {
                counter_step(staff, *t, *p, s);
                break;
            }
        break;
    case 206: {
        Thing* m = thing_record(p->partner);
        // Counts down by 10 per call, so 200 takes 20 calls, then finishes like step 191.
        if (m && (m->kind == THING_OBJECT || m->kind == THING_ANIMATED_OBJECT) && m->object.sequence_counter > 0) {
            m->object.sequence_counter = static_cast<uint16_t>(m->object.sequence_counter - COUNTER_STEP);
            break;
        }
        change_person_model(patient, ACTION_AFTER_PHASES);
        staff_entry(staff, ENTRY_PHARMACY_CURED);
        t->step_count = 181;
        p->state = PATIENT_WAITS_DONE;
        break;
    }
    case 220:
        // A breakdown keeps step 220; otherwise the patient leaves the world instead of being sent
        // on, and the staff member moves to machine duty.
        if (use_object_once(STEP_AUTOPSY, static_cast<uint16_t>(thing_cell(*t) < 0 ? 0 : thing_cell(*t))) != 0)
            break;
        staff_entry(staff, ENTRY_STAFF_PROCEDURE_OVER, STAFF_MACHINE_DUTY);
        end_with(staff, *t);
        leave_world(patient);
        break;
    case 240: {
        t->step_count = 241;
        // The patient plays its own look's treatment, the machine the same
        // action in the look it had before the condition (which it gets
        // back at the end).
        const uint16_t m = step_machine(*t, *p);
        play_with_machine(patient, m, PATIENT_PAIRED_ANIM, p->patient.saved_model);
        if (Thing* o = thing_record(m)) {
            const AnimFrame* f = anim_frame(p->frame);
            // The machine's counter takes the height of the patient's current frame, or 0 when
            // that frame is not in the table.
            o->object.sequence_counter = f ? f->height : 0;
        }
        break;
    }
    case 241:
        if (ready) {
            p->state = PATIENT_WAITS_DONE;
            // After the paired animation ends, the patient takes the appearance for disease 8 and
            // the procedure goes on to step 230.
            set_disease_appearance(patient, DISEASE_8, 1);
            staff_entry(staff, ENTRY_STAFF_ROOM_18_STEP_241);
            t->step_count = 230;
        }
        break;
    // Any other step does nothing, so the staff member's state and step stay as they are.
    default:
        break;
    }
}
