// The receptionist: he finds a free desk, shares the reception room of a
// busy desk close by (or opens one of his own), serves its queue, and
// registers each patient he calls to the desk.
#include <cstdlib>

#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/sim/charges.h"
#include "game/sim/patients.h"
#include "game/sim/script_entries.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/world/object_search.h"
#include "game/world/object_types.h"
#include "game/world/person_animations.h"
#include "game/world/queues.h"
#include "game/world/rooms.h"
#include "game/world/scripts.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"

namespace {

// Desks this close on both axes share one reception room.
constexpr int DESK_SHARING_TILES = 10;
// A duty_percent_draw() at or above this shows his still idle frame; a lower draw runs one of the
// random idle entries instead.
constexpr int IDLE_SHOWN_FROM = 30;
// The charge kind of a quote at the desk (any kind but a treatment quotes).
constexpr int CHARGE_AT_RECEPTION = 3;

// The receptionist's target, but only when it is a reception desk object; any other record, or
// none, gives nullptr, so a target that stopped being a desk reads as no desk.
const Thing* desk_of(const Thing& receptionist)
{
    const Thing* d = thing_record(receptionist.target);
    return d && d->kind == THING_OBJECT && d->sub_kind == OBJECT_RECEPTION_DESK ? d : nullptr;
}

// The desk's patient use cell, where called patients are sent; 0 without a desk, and callers pass
// that 0 on unchanged.
int desk_patient_cell(const Thing& receptionist)
{
    const Thing* d = desk_of(receptionist);
    return d ? d->object.use_cells[USE_PATIENT] : 0;
}

// The reception room of another receptionist of the owner whose desk is
// busy and lies within the sharing distance of this desk; 0 none.
uint16_t shared_reception_room(uint16_t staff, const Thing& t, const Thing& desk)
{
    for (int index = 1; index < MAX_THINGS; ++index) {
        const Thing* o = thing_record(index);
        if (index == staff || !o || o->kind != THING_STAFF || o->sub_kind != STAFF_RECEPTIONIST || o->owner != t.owner)
            continue;
        const Room* r = person_room(*o);
        const Thing* d = desk_of(*o);
        if (!r || r->kind != ROOM_RECEPTION || !d || !d->object.busy)
            continue;
        // Shifting right by 8 turns a position into a whole tile; e.g. desks at tile columns 12
        // and 22 differ by 10 and share a room, while columns 12 and 23 do not.
        if (std::abs((d->x >> 8) - (desk.x >> 8)) <= DESK_SHARING_TILES &&
            std::abs((d->y >> 8) - (desk.y >> 8)) <= DESK_SHARING_TILES)
            return static_cast<uint16_t>(o->room);
    }
    return 0;
}

// The first emergency patient of the queue, else its head.
uint16_t search_start(const Room& r)
{
    // The guard ends the walk after MAX_THINGS links even if the links loop, and a missing record
    // ends it early; both fall back to the queue head.
    uint16_t index = r.queue_head;
    for (int guard = 0; guard < MAX_THINGS && index != 0; ++guard) {
        const Thing* p = patient_record(index);
        if (!p)
            break;
        if (p->patient.care_flags & CARE_EMERGENCY)
            return index;
        index = p->patient.queue_next;
    }
    return r.queue_head;
}

void back_to_desk(uint16_t staff, Thing& t)
{
    t.partner = 0;
    t.state = STAFF_AT_DESK;
    (void)staff;
}

// A reception room of the player that nobody works in and nobody queues
// for: the one his first desk opened (objects.cpp); 0 none.
uint16_t unused_reception_room(int player)
{
    for (int i = 1; i < MAX_ROOMS; ++i) {
        const Room* r = room_record(i);
        if (r && r->kind == ROOM_RECEPTION && r->owner == player && r->first_occupant == 0 && r->queue_head == 0)
            return static_cast<uint16_t>(i);
    }
    return 0;
}

} // namespace

void staff_find_desk_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t)
        return;
    // With no free desk he goes back to idle; otherwise the desk becomes his target and the duty
    // entry walks him to its staff cell, with STAFF_TAKE_DESK and STAFF_FIND_DESK as its follow-up
    // states.
    const uint16_t desk = find_nearest_free_object(staff, OBJECT_RECEPTION_DESK);
    const Thing* d = thing_record(desk);
    if (!d) {
        t->state = STAFF_STATE_IDLE;
        return;
    }
    clear_status_icon(staff, ICON_STAFF_BUSY);
    t->target = desk;
    t->partner = 0;
    run_duty_entry(staff, ENTRY_RECEPTIONIST_TO_DESK, d->object.use_cells[USE_STAFF], STAFF_TAKE_DESK, STAFF_FIND_DESK);
}

void staff_take_desk_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t)
        return;
    const Thing* desk = desk_of(*t);
    // Three choices in order: the room of a busy desk nearby, an idle reception room of the owner,
    // then a newly allocated one. If all give 0 he still sits at the desk, with no room and so no
    // queue.
    uint16_t room = desk ? shared_reception_room(staff, *t, *desk) : 0;
    if (room == 0)
        room = unused_reception_room(t->owner);
    if (room == 0)
        room = allocate_special_room(t->owner);
    if (room != 0)
        enter_room(room, staff);
    t->state = STAFF_AT_DESK;
}

void staff_at_desk_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t || !animation_ended(*t))
        return;
    const Room* r = person_room(*t);
    if (r && r->queue_head != 0) {
        const int cell = desk_patient_cell(*t);
        // The walk starts at the first emergency patient, so patients queued ahead of that one are
        // passed over on this tick; a patient is taken only when his step has room load and
        // take_next_patient succeeds.
        uint16_t index = search_start(*r);
        for (int guard = 0; guard < MAX_THINGS && index != 0; ++guard) {
            const Thing* p = patient_record(index);
            if (!p)
                break;
            // Read before the call so that the walk goes on from the link as it was.
            const uint16_t next = p->patient.queue_next;
            if (room_load_for_disease(p->patient.step, 1, t->owner) > 0 &&
                take_next_patient(staff, index, ENTRY_PATIENT_CALLED_TO_CELL, cell, 0) != 0) {
                set_status_icon(staff, ICON_STAFF_BUSY);
                run_duty_entry(staff, ENTRY_RECEPTIONIST_BECKON, 0, STAFF_SERVE_PATIENT, STAFF_SERVE_PATIENT);
                return;
            }
            index = next;
        }
        // No patient was taken: he stays in this state and tries again later, and no idle
        // animation plays while the queue is not empty.
        return;
    }
    clear_status_icon(staff, ICON_STAFF_BUSY);
    if (duty_percent_draw() >= IDLE_SHOWN_FROM) {
        // His idle frame: at the desk he holds, the desk is drawn with him.
        const Thing* desk = desk_of(*t);
        if (desk && desk->object.user == staff)
            start_person_column(staff, COLUMN_STAFF_AT_RECEPTION_DESK);
        else
            start_stand_animation(staff);
        return;
    }
    // Idle entries lie 10 numbers apart; e.g. a random remainder of 2 runs ENTRY_RECEPTIONIST_IDLE
    // + 20.
    const int entry = ENTRY_RECEPTIONIST_IDLE + 10 * static_cast<int>(game_random() % RECEPTIONIST_IDLE_ENTRIES);
    run_duty_entry(staff, entry, 0, STAFF_AT_DESK, STAFF_AT_DESK);
}

void staff_serve_patient_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t)
        return;
    Thing* p = patient_record(t->partner);
    if (!p) {
        clear_status_icon(staff, ICON_STAFF_BUSY);
        back_to_desk(staff, *t);
        return;
    }
    if (p->state == PATIENT_CALLED_IN) {
        t->facing = static_cast<uint8_t>(direction_to_thing(t->partner, staff));
        const Rodadezi* h = rodadezi_record(t->owner);
        const int step = p->patient.step;
        // Treatable only with a record, a step below DISEASE_COUNT and the condition's flag at 1;
        // otherwise the abandon entry runs.
        const bool treatable = h && step < DISEASE_COUNT && h->diseases[step].treatable == 1;
        run_duty_entry(staff, treatable ? ENTRY_RECEPTIONIST_CAN_HELP : ENTRY_ABANDON, 0, STAFF_FINISH_PATIENT,
                       STAFF_FINISH_PATIENT);
        return;
    }
    // The wait is decremented first, so a wait of 1 calls the patient in on this very tick.
    if (--t->wait > 0) {
        if (patient_ready_for_staff(staff, ENTRY_PATIENT_CALLED_TO_CELL))
            back_to_desk(staff, *t);
        return;
    }
    clear_status_icon(staff, ICON_STAFF_BUSY);
    // Result 2 leaves him in this state; 1 sends the partner to reception and returns him to the
    // desk; any other result just returns him to the desk.
    switch (call_patient_in(staff, ENTRY_PATIENT_CALLED_TO_CELL, desk_patient_cell(*t))) {
    case 2:
        break;
    case 1:
        send_partner_to_reception(staff);
        back_to_desk(staff, *t);
        break;
    default:
        back_to_desk(staff, *t);
        break;
    }
}

void staff_finish_patient_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t)
        return;
    if (Thing* p = patient_record(t->partner)) {
        p->patient.waiting_time = 0;
        p->patient.visit_time = 0;
        // A patient who accepts the charge pays the reception charge; one who does not has his
        // step reset to 0.
        if (accepts_charge(t->partner))
            charge_patient(t->partner, CHARGE_AT_RECEPTION);
        else
            p->patient.step = 0;
        p->partner = 0;
        p->state = PATIENT_CHOOSE_ROOM;
        // The room is marked ready, and its patient count grows, only when a patient record was
        // found.
        if (Room* r = person_room(*t)) {
            r->state = ROOM_READY;
            ++r->patient_count;
        }
    }
    t->partner = 0;
    clear_status_icon(staff, ICON_STAFF_BUSY);
    t->state = STAFF_AT_DESK;
}
