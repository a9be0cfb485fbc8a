// The ward's nurse (staff state 50). She calls the head of the ward's queue
// in when a bed is free, examines the patient as it arrives and puts it to
// bed, where it waits out its stay (patient state 44); between patients she
// goes to the ward's desk, looks in on a patient in bed or walks about the
// room. Her step counter is 0 while she is free and 1 while a called
// patient is on its way; the bed she chose is her target meanwhile.
#include "game/core/random.h"
#include "game/sim/diagnosis.h"
#include "game/sim/events.h"
#include "game/sim/patients.h"
#include "game/sim/script_entries.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/world/handyman.h"
#include "game/world/scripts.h"
#include "game/world/staff_calls.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"

namespace {

constexpr int OBJECT_DESK = 1;
constexpr int DESK_CHANCE = 10;   // in 100: a walk to the desk
constexpr int CENTRE_CHANCE = 5;  // in 100: the walk about goes to the centre
constexpr int FORGET_CHANCE = 10; // in 100: the last spot is forgotten

uint16_t room_of_person(const Thing& t)
{
    return room_index_ok(static_cast<int>(t.room)) ? static_cast<uint16_t>(t.room) : 0;
}

// She lets go of the called patient and is free again.
void free_nurse(uint16_t staff, Thing& t)
{
    if (Thing* p = patient_record(t.partner); p && p->partner == staff)
        p->partner = 0;
    t.partner = 0;
    t.target = 0;
    t.step_count = 0;
    clear_status_icon(staff, ICON_STAFF_BUSY);
}

// A patient of her hospital waiting in bed in the room, drawn at random;
// 0 none (and then no draw).
uint16_t random_patient_in_bed(uint16_t room, const Thing& nurse)
{
    int count = 0;
    const uint8_t owner = nurse.owner;
    find_in_room(room, [&count, owner](uint16_t, const Thing& o) {
        count += o.kind == THING_PATIENT && o.owner == owner && o.state == PATIENT_WAIT_IN_ROOM;
        return false;
    });
    if (count == 0)
        return 0;
    int pick = static_cast<int>(game_random() % static_cast<uint32_t>(count));
    return find_in_room(room, [&pick, owner](uint16_t, const Thing& o) {
        return o.kind == THING_PATIENT && o.owner == owner && o.state == PATIENT_WAIT_IN_ROOM && pick-- == 0;
    });
}

// The called patient has arrived: the ward's examination, then to bed.
void put_to_bed(uint16_t staff, Thing& t, uint16_t patient, Thing& p)
{
    add_diagnosis_progress(staff, patient);
    p.target = t.target;
    p.return_state = PATIENT_WAIT_IN_ROOM;
    p.fail_state = PATIENT_WAIT_IN_ROOM;
    p.state = PATIENT_WAIT_IN_ROOM;
    if (queue_script_entry(patient, ENTRY_PATIENT_SIT_ON_CHAIR, 0)) {
        p.state = PATIENT_SCRIPTED;
        run_patient_script(patient);
    }
    free_nurse(staff, t);
}

// Step 1: the called patient is on its way.
void await_patient(uint16_t staff, Thing& t, const Room& r)
{
    const uint16_t patient = t.partner;
    Thing* p = patient_record(patient);
    // The record holds the patient she called only while it names her as
    // its partner: a called patient that left the world gave its record to
    // a newcomer, whose arrival elsewhere is not hers to take.
    if (!p || p->partner != staff) {
        free_nurse(staff, t);
        return;
    }
    if (p->state == PATIENT_CALLED_IN) {
        put_to_bed(staff, t, patient, *p);
        return;
    }
    if (--t.wait > 0) {
        if (patient_ready_for_staff(staff, ENTRY_PATIENT_CALLED_IN))
            free_nurse(staff, t);
        return;
    }
    switch (call_patient_in(staff, ENTRY_PATIENT_CALLED_IN, r.door_cell)) {
    case 0:
        free_nurse(staff, t);
        break;
    case 1:
        send_partner_to_reception(staff);
        free_nurse(staff, t);
        break;
    default:
        break;
    }
}

} // namespace

void staff_ward_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t || !animation_ended(*t))
        return;
    const uint16_t room = room_of_person(*t);
    const Room* r = room ? room_record(room) : nullptr;
    if (t->step_count == 1 && r) {
        await_patient(staff, *t, *r);
        return;
    }
    t->step_count = 0;
    if (duty_checks(staff) || !r)
        return;
    if (leave_for_rest_or_call(staff, QUALIFIED_NURSE))
        return;
    if (t->sub_kind == STAFF_NURSE && vaccination_needs_nurse(t->owner)) {
        staff_leave_room(staff);
        return;
    }
    if (r->queue_head != 0) {
        const uint16_t bed = find_free_patient_seat(room);
        if (bed != 0 && take_next_patient(staff, r->queue_head, ENTRY_PATIENT_CALLED_IN, r->door_cell, 0) != 0) {
            t->target = bed;
            t->step_count = 1;
            set_status_icon(staff, ICON_STAFF_BUSY);
            run_duty_entry(staff, ENTRY_NURSE_WARD_BEGIN, 0, STAFF_WARD, STAFF_WARD);
            return;
        }
    }
    if (duty_percent_draw() < DESK_CHANCE) {
        const uint16_t desk = object_near_person(staff, OBJECT_DESK, NEAR_ANY);
        if (desk != 0 && desk != t->staff.last_spot) {
            t->staff.last_spot = desk;
            run_duty_entry(staff, ENTRY_NURSE_TO_WARD_DESK, 0, STAFF_WARD, STAFF_WARD);
            return;
        }
    }
    const uint16_t patient = random_patient_in_bed(room, *t);
    if (patient != 0 && patient != t->staff.last_spot &&
        duty_walk_to(staff, *t, ENTRY_NURSE_TO_PATIENT, thing_cell(*thing_record(patient)), STAFF_WARD)) {
        t->staff.last_spot = patient;
        return;
    }
    const int cell = duty_percent_draw() < CENTRE_CHANCE ? room_centre_cell(*r) : random_room_cell(*r);
    if (!duty_walk_to(staff, *t, ENTRY_WALK, cell, STAFF_WARD) && duty_percent_draw() < FORGET_CHANCE)
        t->staff.last_spot = 0;
}
