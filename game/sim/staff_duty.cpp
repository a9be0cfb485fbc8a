// The duty states of staff in examination and treatment rooms, the checks
// they share, and the operations with which staff call patients in.
#include "game/sim/staff_duty.h"

#include <cstdlib>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/census.h"
#include "game/sim/epidemics.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/patients.h"
#include "game/sim/procedures.h"
#include "game/sim/script_entries.h"
#include "game/sim/staff.h"
#include "game/world/animation.h"
#include "game/world/handyman.h"
#include "game/world/map.h"
#include "game/world/object_search.h"
#include "game/world/object_types.h"
#include "game/world/person_animations.h"
#include "game/world/queues.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/scripts.h"
#include "game/world/staff_calls.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"

namespace {

// Object kinds passed to object_near_person and compared with an object's sub_kind in the duty
// states below.
constexpr int OBJECT_DESK = 1;
constexpr int OBJECT_CABINET = 2;
constexpr int OBJECT_CHAIR = 8;
constexpr int OBJECT_SURGEON_SCREEN = 35;
constexpr int ENTRY_SEARCH = 40; // patients are called to the room's door

// The machine duties of researchers: {chance divisor, object kind, entry}.
struct MachineDuty {
    // A machine that is free and has nobody else on its staff use cell is still taken only when
    // game_random() % divisor is 0. A divisor of 8 gives a one-in-eight chance per check, and 12
    // gives one in twelve.
    uint16_t divisor;
    uint16_t object_kind;
    uint16_t entry;
};
// staff_machine_duty_state checks these rows in this order and runs the entry of the first row
// that passes. A row that fails moves on to the next, so kinds 40 and 41 are tried before 1 and 2.
constexpr MachineDuty MACHINE_DUTIES[] = {
    {8, 40, ENTRY_MACHINE_DUTY_OBJECT_40},
    {8, 41, ENTRY_MACHINE_DUTY_OBJECT_41},
    {12, 1, ENTRY_MACHINE_DUTY_OBJECT_1},
    {12, 2, ENTRY_MACHINE_DUTY_OBJECT_2},
};

// 0 stands for no room. An out-of-range room field yields 0, and callers test for 0 before calling
// room_record.
uint16_t room_index_of(const Thing& t)
{
    return room_index_ok(static_cast<int>(t.room)) ? static_cast<uint16_t>(t.room) : 0;
}

// Staff on duty leave a room that awaits clearing or is being furnished (duty_checks). Machine
// duty skips its stop and rest checks in such a room.
bool room_closed_or_special(const Room& r) { return r.awaiting_clear != 0 || r.state == ROOM_FURNISHING; }

// The patient is called to the cell: after the entry it takes state 70.
void call_to(uint16_t patient, Thing& p, int entry, int cell)
{
    // The return state is set before queueing, so it holds whether the entry starts now or waits
    // behind a running script. Only when the entry starts now is the patient made scripted and its
    // script run in this tick.
    p.return_state = PATIENT_CALLED_IN;
    if (queue_script_entry(patient, entry, cell)) {
        p.state = PATIENT_SCRIPTED;
        run_patient_script(patient);
    }
}

// A missing record and a patient with health 0 or below both give null, so a dead partner is
// treated like an absent one.
Thing* living_patient(uint16_t patient)
{
    Thing* p = patient_record(patient);
    return p && p->patient.health > 0 ? p : nullptr;
}

// The called patient's entry goes to the desk's patient cell (entry 110) or
// to the room's door.
int call_cell(const Thing& t, int entry)
{
    // Entry 110 sends the patient to the patient use cell of the staff member's target. When that
    // target is not an object, 0 is returned.
    if (entry == ENTRY_PATIENT_CALLED_TO_CELL) {
        const Thing* desk = thing_record(t.target);
        return desk && (desk->kind == THING_OBJECT || desk->kind == THING_ANIMATED_OBJECT)
                   ? desk->object.use_cells[USE_PATIENT]
                   : 0;
    }
    const Room* r = person_room(t);
    return r ? r->door_cell : 0;
}

} // namespace

// Offsets are drawn over the room's full size from its top-left cell: width 4 and height 3 at
// column 10, row 5 give columns 10 to 13 and rows 5 to 7. A zero-sized room gives -1 without
// drawing. Otherwise two game_random draws are spent, so callers move the shared random sequence
// on.
int random_room_cell(const Room& r)
{
    if (r.width == 0 || r.height == 0)
        return -1;
    const int dx = static_cast<int>(game_random() % r.width);
    const int dy = static_cast<int>(game_random() % r.height);
    const int x = cell_column(r.top_left_cell) + dx, y = cell_row(r.top_left_cell) + dy;
    return on_map(x, y) ? cell_index(x, y) : -1;
}

// Half sizes round down, so width 5 gives an offset of 2 and width 4 also gives 2. The result is
// -1 when that cell lies off the map.
int room_centre_cell(const Room& r)
{
    const int x = cell_column(r.top_left_cell) + r.width / 2, y = cell_row(r.top_left_cell) + r.height / 2;
    return on_map(x, y) ? cell_index(x, y) : -1;
}

// Returns false and runs nothing for a cell of -1, for his own cell, or for a cell he cannot
// reach. `next` is both the return state and the failure state, so a failed walk leaves him in the
// same duty state to try again later.
bool duty_walk_to(uint16_t staff, Thing& t, int entry, int cell, uint8_t next)
{
    if (cell < 0 || cell == thing_cell(t) || !can_walk_to(staff, cell))
        return false;
    run_duty_entry(staff, entry, cell, next, next);
    return true;
}

Thing* duty_staff(uint16_t staff)
{
    Thing* t = thing_record(staff);
    return t && t->kind == THING_STAFF ? t : nullptr;
}

// Both partner links are cleared before the patient is sent away, so afterwards neither the staff
// member nor the patient refers to the other.
void send_partner_to_reception(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t)
        return;
    const uint16_t patient = t->partner;
    t->partner = 0;
    if (Thing* p = patient_record(patient)) {
        p->partner = 0;
        // The call it never answered is forgotten first.
        reset_person_script(patient);
        leave_current_room(patient);
        send_patient_to_reception(patient);
    }
}

Room* person_room(const Thing& t)
{
    return room_index_ok(static_cast<int>(t.room)) ? room_record(static_cast<int>(t.room)) : nullptr;
}

// The frame advances only when a step is due, and true comes only on the step that completes a
// cycle. Duty states gated on it therefore act once per animation cycle.
bool animation_ended(Thing& t)
{
    if (!frame_step_due(t))
        return false;
    step_frame(t);
    return frame_completes_cycle(t.frame);
}

// Each call makes a fresh draw from 0 to 99, also kept in the game clock's random_percent. The two
// or three draws made in one duty tick are therefore independent of each other.
int duty_percent_draw()
{
    const int r = static_cast<int>(game_random() % 100);
    game_clock().random_percent = static_cast<uint16_t>(r);
    return r;
}

// `next` becomes the return state and `resume` the failure state. Only when queue_script_entry
// starts the entry now does the person become STAFF_SCRIPTED and run his script. Otherwise his
// state stays unchanged until the entry starts.
void run_duty_entry(uint16_t person, int entry, int cell, uint8_t next, uint8_t resume)
{
    Thing* t = thing_record(person);
    if (!t)
        return;
    t->return_state = next;
    t->fail_state = resume;
    if (queue_script_entry(person, entry, cell)) {
        t->state = STAFF_SCRIPTED;
        run_person_script(person);
    }
}

// The search starts from the person's own cell and passes his owner. It gives 0 when the record is
// missing or he has no cell.
uint16_t object_near_person(uint16_t person, int kind, int near)
{
    const Thing* t = thing_record(person);
    const int cell = t ? thing_cell(*t) : -1;
    if (cell < 0)
        return 0;
    return find_object_in_room(static_cast<uint16_t>(cell), kind, 0, near, t->owner);
}

// Tired means tiredness strictly above the owner's policy_rest_threshold. With no record for the
// owner, he never counts as tired.
bool staff_tired(const Thing& t)
{
    const Rodadezi* h = rodadezi_record(t.owner);
    return h && t.staff.tiredness > static_cast<int>(h->policy_rest_threshold);
}

// A room counts as idle while its reserved field is nonzero. set_room_idle sets it to 1 and
// ignores an invalid room index.
bool room_idle(const Room& r) { return r.reserved != 0; }

void set_room_idle(uint16_t room)
{
    if (Room* r = room_index_ok(room) ? room_record(room) : nullptr)
        r->reserved = 1;
}

// True means the caller must stop for this tick. That happens when there is no staff record, when
// the post is not his (he leaves), when a claim or resignation is pending, or when the room awaits
// clearing or is furnishing (he leaves). It also happens when his rest flag is set and he was sent
// to the staff room; if that send fails the result is false and he keeps working.
bool duty_checks(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t)
        return true;
    if (!staff_post_free(staff)) {
        staff_leave_room(staff);
        return true;
    }
    if (check_staff_resignation(staff))
        return true;
    if (const Room* r = person_room(*t); r && room_closed_or_special(*r)) {
        staff_leave_room(staff);
        return true;
    }
    return (t->staff.staff_flags & STAFF_FLAG_REST) && send_staff_to_staff_room(staff);
}

// A tired staff member goes to the staff room when he can. Otherwise he looks for a call only when
// the owner's policy flag is set and his room has no queue. Even then he looks only on ticks
// divisible by the period: with call_check_period 4 that is every 5th tick, or every 9th when he
// is tired.
bool leave_for_rest_or_call(uint16_t staff, uint16_t mask)
{
    Thing* t = duty_staff(staff);
    const Rodadezi* h = t ? rodadezi_record(t->owner) : nullptr;
    if (!h)
        return false;
    const bool worn = staff_tired(*t);
    if (worn && send_staff_to_staff_room(staff))
        return true;
    const uint16_t room = room_index_of(*t);
    const Room* r = room ? room_record(room) : nullptr;
    if (!h->policy_flag || (r && r->queue_length != 0))
        return false;
    const uint32_t k = t->staff.call_check_period;
    const uint32_t period = worn ? 2 * k + 1 : k + 1;
    if (game_clock().tick % period != 0 || !staff_answer_call(staff))
        return false;
    clear_status_icon(staff, ICON_STAFF_BUSY);
    // queue_length was 0 at the check above, so the staff call with the mask is posted for the
    // room only if its queue is no longer empty after he answered his call.
    if (r && r->queue_length != 0)
        post_staff_call(mask, room, 0, 1, r->owner);
    return true;
}

// Walks the room queue from `first` through queue_next, capped at MAX_THINGS steps. Dead patients
// are taken out of the queue and skipped. The first living patient that passes
// not_bound_for_room_kind_29 is paired with the staff member both ways, given 3 to 6 recalls,
// taken out of the queue and called. With search_on 0, only the first living patient is tried; a
// missing record ends the search with 0.
uint16_t take_next_patient(uint16_t staff, uint16_t first, int entry, int cell, int search_on)
{
    Thing* t = duty_staff(staff);
    uint16_t index = first;
    for (int guard = 0; t && guard < MAX_THINGS && index != 0; ++guard) {
        Thing* p = patient_record(index);
        if (!p)
            return 0;
        // The next link is read before leave_room_queue, so the walk goes on from where this
        // patient stood.
        const uint16_t next = p->patient.queue_next;
        if (p->patient.health <= 0) {
            leave_room_queue(index);
            index = next;
            continue;
        }
        if (not_bound_for_room_kind_29(index)) {
            t->partner = index;
            t->wait = CALL_TICKS;
            t->staff.recalls = static_cast<uint16_t>(3 + (game_random() & 3));
            p->partner = staff;
            leave_room_queue(index);
            call_to(index, *p, entry, cell);
            return index;
        }
        if (search_on == 0)
            return 0;
        index = next;
    }
    return 0;
}

// Returns 0 to give up (partner gone, dead, back in a queue, or bound to another call), 2 to keep
// waiting, or 1 when the last recall is spent. With 3 recalls, the later calls take them from 3 to
// 2 (returns 2), 2 to 1 (returns 2) and 1 to 0 (returns 1). After that, staff_examine_state sends
// the patient to reception.
int call_patient_in(uint16_t staff, int entry, int cell)
{
    Thing* t = duty_staff(staff);
    Thing* p = t ? living_patient(t->partner) : nullptr;
    if (!p || p->patient.queue_room != 0)
        return 0;
    const uint16_t patient = t->partner;
    // A patient not yet free for the call resets the wait and returns 2 without using up a recall.
    if (!not_bound_for_room_kind_29(patient)) {
        t->wait = CALL_TICKS;
        return 2;
    }
    if (p->script_pc != 0) {
        // The entry it runs now (its script position lies within the entry's
        // ten): a walk of the call's own kind towards another cell is
        // another staff member's call. A call queued behind a walk of some
        // other kind is this one, still to come.
        if (p->script_pc / 10 == entry / 10) {
            if (p->dest_x != cell_column(cell) || p->dest_y != cell_row(cell))
                return 0;
        } else if (p->next_entry != 0 && p->next_entry != entry) {
            return 0;
        } else if (p->next_entry == 0) {
            // Nothing is queued behind the other script, so this call is queued to run after it.
            queue_script_entry(patient, entry, cell);
        }
        p->return_state = PATIENT_CALLED_IN;
    } else {
        call_to(patient, *p, entry, cell);
    }
    p->return_state = PATIENT_CALLED_IN;
    t->wait = CALL_TICKS;
    if (t->staff.recalls > 0)
        --t->staff.recalls;
    return t->staff.recalls > 0 ? 2 : 1;
}

// A return of 1 tells the caller to stop waiting: there is no living partner, the partner is back
// in a queue, or the partner is neither called in, scripted nor waiting. A partner in PATIENT_WAIT
// with no script is called again through take_next_patient with search_on 0, which resets the wait
// and the recalls.
int patient_ready_for_staff(uint16_t staff, int entry)
{
    Thing* t = duty_staff(staff);
    Thing* p = t ? living_patient(t->partner) : nullptr;
    if (!p || p->patient.queue_room != 0)
        return 1;
    if (p->state == PATIENT_CALLED_IN)
        return 0;
    // On its way: a script of its own runs or waits to run.
    if (p->script_pc != 0 || p->next_entry != 0)
        return 0;
    if (p->state != PATIENT_WAIT)
        return 1;
    take_next_patient(staff, t->partner, entry, call_cell(*t, entry), 0);
    return 0;
}

// His state becomes the duty state of his room's kind, or of kind 0 outside rooms. A staff member
// of kind STAFF_FIFTH also sends the colleague in STAFF_ASSIST in his room back to that
// colleague's own duty state, which ends their pairing.
void staff_return_to_post(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t)
        return;
    const Room* r = person_room(*t);
    t->state = static_cast<uint8_t>(staff_duty_state_for_room(r ? r->kind : 0, staff));
    if (t->sub_kind != STAFF_FIFTH || !r)
        return;
    const uint16_t colleague = find_room_person_in_state(room_index_of(*t), STAFF_ASSIST);
    if (Thing* c = duty_staff(colleague); c && colleague != staff)
        c->state = static_cast<uint8_t>(staff_duty_state_for_room(r->kind, colleague));
}

// The entrance counts as outside. A person there, or on a cell with no room, leaves his room and
// takes the kind-0 duty state. step_count restarts at 0.
void room_entry_action(uint16_t person)
{
    Thing* t = thing_record(person);
    if (!t || !is_person(*t))
        return;
    const int cell = thing_cell(*t);
    const int room = cell >= 0 ? room_number_at_tile(cell) : 0;
    const Room* r = room ? room_record(room) : nullptr;
    if (r && r->kind != ROOM_ENTRANCE)
        enter_room(static_cast<uint16_t>(room), person);
    else
        leave_room(person);
    const int kind = r && r->kind != ROOM_ENTRANCE ? r->kind : 0;
    t->state = static_cast<uint8_t>(staff_duty_state_for_room(kind, person));
    t->step_count = 0;
}

// Sends the staff member to the room at the head of the owner's ward list. It returns false, with
// nothing changed, when that list yields no valid room of the ward kind. room_on_way records the
// ward being headed for.
bool send_doctor_to_gp_office(uint16_t nurse)
{
    Thing* t = duty_staff(nurse);
    if (!t)
        return false;
    const uint16_t ward = list_head(t->owner, LIST_FIRST_ROOM + ROOM_KIND_WARD);
    const Room* r = room_index_ok(ward) ? room_record(ward) : nullptr;
    if (!r || r->kind != ROOM_KIND_WARD)
        return false;
    t->step_count = 0;
    t->room_on_way = ward;
    // She is in the staff room: the walk to the ward's door starts outside
    // it, so she first goes out by its door (a walk begun inside a room
    // fails, and she would stand idle in there for good).
    walk_out_and_on(nurse, *t,
                    {.entry = ENTRY_STAFF_TO_CALLING_ROOM, .cell = r->door_cell, .after = STAFF_WARD,
                     .on_failure = STAFF_STATE_IDLE, .scripted_at_once = false});
    return true;
}

// Walks the room's object list through next_object. A chair is free when no object user holds it
// and no patient in the room targets it. A non-object record in the list ends the walk with 0.
uint16_t find_free_patient_seat(uint16_t room)
{
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    int index = r ? r->first_object : 0;
    for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
        const Thing* o = thing_record(index);
        if (!o || (o->kind != THING_OBJECT && o->kind != THING_ANIMATED_OBJECT))
            return 0;
        const uint16_t seat = static_cast<uint16_t>(index);
        if (o->sub_kind == OBJECT_CHAIR && o->object.user == 0 && find_in_room(room, [seat](uint16_t, const Thing& p) {
                                                                      return p.kind == THING_PATIENT &&
                                                                             p.target == seat;
                                                                  }) == 0)
            return seat;
        index = o->object.next_object;
    }
    return 0;
}

// Only staff things match; the result is 0 when no staff member in the room is in that state.
uint16_t find_room_person_in_state(uint16_t room, uint8_t state)
{
    return find_in_room(room, [state](uint16_t, const Thing& t) { return t.kind == THING_STAFF && t.state == state; });
}

// Runs once per doctor, guarded by cracked_up. Layer 5 values 1 and 2 become 3 and 4; other values
// are kept. Skill is redrawn within a band set by qualification: consultants from
// ConsultantThreshold to 1000, juniors from 30 to DoctorThreshold, and others between the two
// thresholds. The consultant bit is tested first, so it takes precedence over the junior bit. Only
// the local player's census counts the event.
void staff_crack_up(uint16_t doctor)
{
    Thing* t = duty_staff(doctor);
    if (!t || t->sub_kind != STAFF_DOCTOR || t->staff.cracked_up)
        return;
    if (t->layers[5] == 1)
        t->layers[5] = 3;
    else if (t->layers[5] == 2)
        t->layers[5] = 4;
    t->staff.cracked_up = 1;
    const GlobalValues& g = level_tables().gbv;
    const uint16_t q = t->staff.qualifications;
    int32_t skill;
    if (q & QUALIFIED_CONSULTANT)
        skill = random_between(g.ConsultantThreshold, 1000);
    else if (q & QUALIFIED_JUNIOR)
        skill = random_between(30, g.DoctorThreshold);
    else
        skill = random_between(g.DoctorThreshold, g.ConsultantThreshold);
    t->staff.skill = static_cast<uint16_t>(skill);
    if (is_local_player(t->owner))
        ++census_stats().doctors_cracked_up;
}

// Acts only for a staff member inside a reception room. It scans every thing for another
// receptionist of the same owner in the same room whose target is a busy reception desk. If one is
// found, only this person leaves. If not, the room's queue is sent away and the room record is
// reset to its defaults.
void release_reception_room(uint16_t person)
{
    Thing* t = duty_staff(person);
    if (!t)
        return;
    const uint16_t room = room_index_of(*t);
    Room* r = room ? room_record(room) : nullptr;
    if (!r || r->kind != ROOM_RECEPTION) {
        return;
    }
    bool shared = false;
    for (int index = 1; index < MAX_THINGS && !shared; ++index) {
        const Thing* o = thing_record(index);
        if (index == person || !o || o->kind != THING_STAFF || o->sub_kind != STAFF_RECEPTIONIST ||
            o->owner != t->owner || o->room != room)
            continue;
        const Thing* desk = thing_record(o->target);
        shared = desk && desk->kind == THING_OBJECT && desk->sub_kind == OBJECT_RECEPTION_DESK && desk->object.busy;
    }
    leave_room(person);
    if (shared)
        return;
    send_queue_away(room);
    *r = Room{};
}

// He needs both his post and a free desk near him; otherwise he leaves the room. A failed walk to
// the post returns him to STAFF_TAKE_POST to try again.
void staff_take_post_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t)
        return;
    if (staff_post_free(staff) && object_near_person(staff, OBJECT_DESK, NEAR_FREE) != 0) {
        clear_status_icon(staff, ICON_STAFF_BUSY);
        run_duty_entry(staff, ENTRY_STAFF_TO_POST, 0, STAFF_AT_POST, STAFF_TAKE_POST);
        return;
    }
    staff_leave_room(staff);
}

// Acts once per animation cycle and clears the machine and training flags first. A draw under 25
// (25 in 100) tries to call the next patient from the queue. On the way he fetches notes from a
// free cabinet when there is one.
void staff_at_post_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t || !animation_ended(*t))
        return;
    t->staff.staff_flags = static_cast<uint8_t>(t->staff.staff_flags & ~(STAFF_FLAG_AT_MACHINE | STAFF_FLAG_TRAINING));
    if (duty_checks(staff))
        return;
    const uint16_t room = room_index_of(*t);
    const Room* r = room ? room_record(room) : nullptr;
    if (!r)
        return;
    if (duty_percent_draw() < 25) {
        if (r->queue_head != 0 && take_next_patient(staff, r->queue_head, ENTRY_SEARCH, r->door_cell, 1) != 0) {
            set_status_icon(staff, ICON_STAFF_BUSY);
            if (object_near_person(staff, OBJECT_CABINET, NEAR_FREE) != 0)
                run_duty_entry(staff, ENTRY_STAFF_FETCH_NOTES, 0, STAFF_EXAMINE, STAFF_EXAMINE);
            else
                t->state = STAFF_EXAMINE;
        }
        return;
    }
    // A second, independent draw of 25 to 31 (7 in 100) sends him to a free cabinet; after the
    // first draw's 75 in 100 that is about 5 in 100 overall. Otherwise, if the room is idle, he
    // may leave for rest or a call under the doctor mask.
    const int r2 = duty_percent_draw();
    if (r2 >= 25 && r2 <= 31) {
        if (object_near_person(staff, OBJECT_CABINET, NEAR_FREE) != 0)
            run_duty_entry(staff, ENTRY_STAFF_AT_CABINET, 0, STAFF_AT_POST, STAFF_TAKE_POST);
        return;
    }
    if (room_idle(*r))
        leave_for_rest_or_call(staff, QUALIFIED_DOCTOR);
}

// Counts wait down each tick, from the CALL_TICKS set in staff_room_duty_state, and returns to
// STAFF_ROOM_DUTY at 0 or below.
void staff_hold_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (t && --t->wait <= 0)
        t->state = STAFF_ROOM_DUTY;
}

// A partner who has come in is put into the procedure. A cracked-up doctor instead turns the
// patient away one time in four, when (game_random() & 3) is 0. While wait runs, readiness is
// checked each tick. When it runs out, the patient is called again: 0 gives up, 1 sends the
// patient to reception, and 2 keeps him examining with a fresh wait.
void staff_examine_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t)
        return;
    Thing* p = patient_record(t->partner);
    if (!p) {
        t->partner = 0;
        staff_return_to_post(staff);
        return;
    }
    if (p->state == PATIENT_CALLED_IN) {
        p->state = PATIENT_IN_PROCEDURE;
        if (t->sub_kind == STAFF_DOCTOR && t->staff.cracked_up && (game_random() & 3) == 0) {
            const uint16_t patient = t->partner;
            t->partner = 0;
            p->partner = 0;
            leave_current_room(patient);
            staff_return_to_post(staff);
            return;
        }
        start_procedure(staff);
        return;
    }
    if (--t->wait > 0) {
        if (patient_ready_for_staff(staff, ENTRY_SEARCH))
            staff_return_to_post(staff);
        return;
    }
    const Room* r = person_room(*t);
    switch (call_patient_in(staff, ENTRY_SEARCH, r ? r->door_cell : 0)) {
    case 0:
        staff_return_to_post(staff);
        break;
    case 1:
        send_partner_to_reception(staff);
        staff_return_to_post(staff);
        break;
    default:
        break;
    }
}

// A doctor in an operating theatre becomes a surgeon before any other check. A nurse leaves when
// her owner needs a vaccination nurse and a target is found. A called repair becomes an
// under-repair state here, and no patient is called while it lasts.
void staff_room_duty_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t || !animation_ended(*t))
        return;
    const uint16_t room = room_index_of(*t);
    Room* r = room ? room_record(room) : nullptr;
    if (t->sub_kind == STAFF_DOCTOR && r && r->kind == ROOM_KIND_OPERATING_THEATRE) {
        t->state = STAFF_SURGEON;
        return;
    }
    t->staff.staff_flags = static_cast<uint8_t>(t->staff.staff_flags & ~(STAFF_FLAG_AT_MACHINE | STAFF_FLAG_TRAINING));
    if (duty_checks(staff) || !r)
        return;
    if (t->sub_kind == STAFF_NURSE && vaccination_needs_nurse(t->owner) && find_vaccination_target(staff)) {
        staff_leave_room(staff);
        return;
    }
    if (r->state == ROOM_REPAIR_CALLED)
        r->state = ROOM_UNDER_REPAIR;
    const RoomType* type = room_type(r->kind);
    const uint16_t mask = type ? type->staff_mask : 0;
    if (duty_percent_draw() < 25) {
        if (r->state == ROOM_UNDER_REPAIR || r->queue_head == 0)
            return;
        // In a theatre a call needs two staff. If nobody is in STAFF_HOLD, a staff member who
        // holds one of the two slots, in a room with its pair, goes to hold for CALL_TICKS. If
        // another is already holding, that one calls the patient and examines while this one
        // assists, and the holder's last_spot records his assistant.
        if (r->kind == ROOM_KIND_OPERATING_THEATRE) {
            const bool holds = r->staff_slot_1 == staff || r->staff_slot_2 == staff;
            const uint16_t waiting = find_room_person_in_state(room, STAFF_HOLD);
            Thing* w = waiting != staff ? duty_staff(waiting) : nullptr;
            if (!w) {
                if (room_has_staff_pair(room) && holds) {
                    t->wait = CALL_TICKS;
                    t->state = STAFF_HOLD;
                }
                return;
            }
            if (take_next_patient(waiting, r->queue_head, ENTRY_SEARCH, r->door_cell, 1) == 0)
                return;
            t->state = STAFF_ASSIST;
            w->staff.last_spot = staff;
            set_status_icon(waiting, ICON_STAFF_BUSY);
            start_stand_animation(waiting);
            w->state = STAFF_EXAMINE;
            return;
        }
        if (take_next_patient(staff, r->queue_head, ENTRY_SEARCH, r->door_cell, 1) != 0) {
            set_status_icon(staff, ICON_STAFF_BUSY);
            start_stand_animation(staff);
            t->state = STAFF_EXAMINE;
        }
        return;
    }
    const int r2 = duty_percent_draw();
    const bool on_outside_cell = thing_cell(*t) == r->door_cell_2;
    // He walks on a draw of 25 or 26 (2 in 100), or whenever he stands on the room's door_cell_2.
    // A third draw of 25 picks the centre cell and anything else a random cell; the walk ends back
    // in STAFF_ROOM_DUTY. Otherwise, if the room is idle, he may go off for rest or a call.
    if (r2 != 25 && r2 != 26 && !on_outside_cell) {
        if (room_idle(*r))
            leave_for_rest_or_call(staff, mask);
        return;
    }
    const int cell = duty_percent_draw() == 25 ? room_centre_cell(*r) : random_room_cell(*r);
    duty_walk_to(staff, *t, ENTRY_WALK, cell, STAFF_ROOM_DUTY);
}

// Staff without the researcher qualification leave. In an open room, a stop flag clears the low
// flags and sends him out. A rest flag or tiredness sends him to the staff room when that is
// possible.
void staff_machine_duty_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t || !animation_ended(*t))
        return;
    if (!(t->staff.qualifications & QUALIFIED_RESEARCHER)) {
        staff_leave_room(staff);
        return;
    }
    if (check_staff_resignation(staff))
        return;
    t->staff.staff_flags = static_cast<uint8_t>(t->staff.staff_flags | STAFF_FLAG_AT_MACHINE);
    const uint16_t room = room_index_of(*t);
    const Room* r = room ? room_record(room) : nullptr;
    if (r && !room_closed_or_special(*r)) {
        if (t->staff.staff_flags & STAFF_FLAG_STOP) {
            t->staff.staff_flags = static_cast<uint8_t>(t->staff.staff_flags & ~STAFF_FLAGS_LOW);
            staff_leave_room(staff);
            return;
        }
        if (((t->staff.staff_flags & STAFF_FLAG_REST) || staff_tired(*t)) && send_staff_to_staff_room(staff))
            return;
    }
    const int draw = duty_percent_draw();
    // A patient is called only when the room holds no patient and no STAFF_FIFTH staff member with
    // a partner. A failed call falls through to walking about, not to the machines.
    if (draw < 25 && r && r->queue_head != 0) {
        const bool busy = find_in_room(room, [](uint16_t, const Thing& o) {
                              return o.kind == THING_PATIENT ||
                                     (o.kind == THING_STAFF && o.sub_kind == STAFF_FIFTH && o.partner != 0);
                          }) != 0;
        if (!busy && take_next_patient(staff, r->queue_head, ENTRY_SEARCH, r->door_cell, 1) != 0) {
            set_status_icon(staff, ICON_STAFF_BUSY);
            t->state = STAFF_EXAMINE;
            return;
        }
    }
    if (draw >= 25) {
        for (const MachineDuty& d : MACHINE_DUTIES) {
            const uint16_t machine = object_near_person(staff, d.object_kind, NEAR_FREE);
            const Thing* m = thing_record(machine);
            if (!m)
                continue;
            const int cell = m->object.use_cells[USE_STAFF];
            // The search compares addresses to skip the staff member himself, so only another
            // person on the use cell blocks the machine.
            const uint16_t other =
                search_cell(cell, [staff](const Thing& o) { return is_person(o) && &o != duty_staff(staff); });
            if (other != 0 || game_random() % d.divisor != 0)
                continue;
            run_duty_entry(staff, d.entry, 0, STAFF_MACHINE_DUTY, STAFF_MACHINE_DUTY);
            return;
        }
    }
    staff_walk_about(staff, STAFF_MACHINE_DUTY);
}

// He leaves when there is no room, when he lacks the surgeon bit, or when two or more kind-4 staff
// are already counted in the room. With a free surgeon screen he dresses, using the second entry
// when one is already counted, then goes to room duty. Without a screen he walks to a random cell
// and tries again, since failures return him to STAFF_SURGEON.
void staff_surgeon_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t)
        return;
    const uint16_t room = room_index_of(*t);
    const Room* r = room ? room_record(room) : nullptr;
    const int dressed = count_staff_in_room(room);
    if (!r || !(t->staff.qualifications & QUALIFIED_SURGEON) || dressed >= 2) {
        staff_leave_room(staff);
        return;
    }
    if (object_near_person(staff, OBJECT_SURGEON_SCREEN, NEAR_FREE) != 0) {
        run_duty_entry(staff, dressed == 0 ? ENTRY_SURGEON_DRESS : ENTRY_SURGEON_DRESS_SECOND, 0, STAFF_ROOM_DUTY,
                       STAFF_SURGEON);
        return;
    }
    duty_walk_to(staff, *t, ENTRY_WALK, random_room_cell(*r), STAFF_SURGEON);
}
