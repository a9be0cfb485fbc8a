// Employment: putting staff down, picking them up, their rooms' staff
// slots, taking them off their work, dismissal and transfer.
#include <cstdlib>

#include "game/core/books.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/money.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/world/handyman.h"
#include "game/world/interface_hooks.h"
#include "game/world/jobs.h"
#include "game/world/map.h"
#include "game/world/person_animations.h"
#include "game/world/rooms.h"
#include "game/world/scripts.h"
#include "game/world/staff_calls.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"
#include "game/world/treatable_diseases.h"

namespace {

constexpr uint8_t ROOM_WARD = 9;
constexpr uint8_t ROOM_OPERATING_THEATRE = 10;
constexpr uint8_t ROOM_TRAINING = 22;
constexpr uint8_t ROOM_RESEARCH_LAB = 28;
constexpr int OBJECT_KIND_SURGEONS_BENCH = 35; // kind 4 staff change at it
constexpr int CARRY_POINTER = 3;

// Returns null for any index that is not a staff thing, so callers can return early on anything
// else.
Thing* staff_record(uint16_t staff)
{
    Thing* t = thing_record(staff);
    return t && t->kind == THING_STAFF ? t : nullptr;
}

// Room 0 stands for no room.
Room* room_of(const Thing& t) { return t.room != 0 ? room_record(static_cast<int>(t.room)) : nullptr; }

// The room's people list, linked through prev_in_room and next_in_room.
void enter_room_list(uint16_t person, uint16_t room)
{
    Thing* t = thing_record(person);
    Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (!t || !r)
        return;
    t->room = room;
    // He is pushed at the head of the room's doubly linked list, and the old head's back link is
    // pointed at him.
    t->prev_in_room = 0;
    t->next_in_room = r->first_occupant;
    if (Thing* next = thing_record(r->first_occupant))
        next->prev_in_room = person;
    r->first_occupant = person;
}

void leave_room_list(uint16_t person)
{
    Thing* t = thing_record(person);
    if (!t || t->room == 0)
        return;
    Room* r = room_of(*t);
    // With no previous entry, the room's head is moved on, but only when the head is him.
    if (Thing* prev = thing_record(t->prev_in_room))
        prev->next_in_room = t->next_in_room;
    else if (r && r->first_occupant == person)
        r->first_occupant = t->next_in_room;
    if (Thing* next = thing_record(t->next_in_room))
        next->prev_in_room = t->prev_in_room;
    // His links and room are cleared, so a second call returns at once.
    t->prev_in_room = 0;
    t->next_in_room = 0;
    t->room = 0;
}

void place_on_cell(Thing& t, int cell)
{
    // Coordinates are in 1/256 of a cell with 0x80 as the centre. Column 5, row 7 gives x 0x580
    // and y 0x780, and the destination is set to that same cell.
    t.x = static_cast<uint16_t>((cell_column(cell) << 8) | 0x80);
    t.y = static_cast<uint16_t>((cell_row(cell) << 8) | 0x80);
    t.dest_x = static_cast<uint8_t>(cell_column(cell));
    t.dest_y = static_cast<uint8_t>(cell_row(cell));
}

// Walks him out of his room (when in one) and on to a cell; the state
// after the walk.
// Without a room or a cell to walk to he takes the state at once.
void walk_out_to(uint16_t staff, Thing& t, int cell, uint8_t state_after)
{
    const Room* r = room_of(t);
    if (!r && cell == 0) {
        t.state = state_after;
        return;
    }
    // With a cell, the walk uses ENTRY_WALK; without one, entry is 0. If the walk fails, he falls
    // back to his fail_state.
    walk_out_and_on(staff, t,
                    {.entry = cell != 0 ? ENTRY_WALK : 0, .cell = cell, .after = state_after, .on_failure = t.fail_state});
}

// The door of the player's first entrance room, 0 when it has none.
int entrance_door(int player)
{
    const Rodadezi* h = rodadezi_record(player);
    const Room* r = h ? room_record(h->entrance_rooms[0]) : nullptr;
    // A missing hospital record, an entrance number of 0 or a missing room record all give 0,
    // which walk_out_to treats as no cell to walk to.
    return r && h->entrance_rooms[0] != 0 ? r->door_cell : 0;
}

void clear_claim_fields(Thing& t)
{
    // Clears the pay-claim and discontent bookkeeping, both for new hires and for dismissals.
    t.staff.claims_made = 0;
    t.staff.claim_again = 0;
    t.staff.staff_flags = 0;
    t.staff.claim_deadline = 0;
    t.staff.claim_call = 0;
    t.staff.discontent = 0;
}

} // namespace

int count_staff_in_room(uint16_t room)
{
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    int count = 0;
    int index = r ? r->first_occupant : 0;
    // Counts the STAFF_FIFTH occupants of the room. The walk stops at a missing record or after
    // MAX_THINGS steps, so a looped list cannot hang it.
    for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
        const Thing* t = thing_record(index);
        if (!t)
            break;
        if (t->kind == THING_STAFF && t->sub_kind == STAFF_FIFTH)
            ++count;
        index = t->next_in_room;
    }
    return count;
}

void release_room_staff_slot(uint16_t staff)
{
    const Thing* t = staff_record(staff);
    Room* r = t ? room_of(*t) : nullptr;
    if (!r)
        return;
    // Both slots are checked, since in an operating theatre he may hold either one.
    if (r->staff_slot_1 == staff)
        r->staff_slot_1 = 0;
    if (r->staff_slot_2 == staff)
        r->staff_slot_2 = 0;
}

void seat_staff_in_room(uint16_t staff, uint16_t room)
{
    Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (!r || !staff_record(staff))
        return;
    // An operating theatre keeps two and fills a free slot first;
    // elsewhere, or with both taken, the holder of the first makes way.
    const bool second = r->kind == ROOM_OPERATING_THEATRE && r->staff_slot_1 != 0 && r->staff_slot_1 != staff &&
                        (r->staff_slot_2 == 0 || r->staff_slot_2 == staff);
    // Take a theatre with A in slot 1: B goes into a free slot 2 and nobody moves. With A and C in
    // the two slots, B displaces A from slot 1.
    const uint16_t holder = second ? r->staff_slot_2 : r->staff_slot_1;
    // The displaced holder is taken off his work and sent out of the room before his slot is
    // handed over.
    if (holder != 0 && holder != staff && staff_record(holder)) {
        detach_staff_from_work(holder);
        staff_leave_room(holder);
    }
    if (second)
        r->staff_slot_2 = staff;
    else
        r->staff_slot_1 = staff;
}

void release_staff_work(uint16_t staff)
{
    Thing* t = staff_record(staff);
    if (!t)
        return;
    Room* r = room_of(*t);
    if (t->sub_kind == STAFF_NURSE && r && r->kind == ROOM_WARD)
        r->reserved = 0; // the ward's busy byte
    // A doctor dressed for the theatre (the dressing script made him kind
    // 4) leaves his work as a doctor again: nothing else turns him back, and
    // kind 4 elsewhere would count as dressed in another theatre.
    if (t->sub_kind == STAFF_FIFTH)
        t->sub_kind = STAFF_DOCTOR;
    abandon_complex(staff);
}

void detach_staff_from_work(uint16_t staff)
{
    Thing* t = staff_record(staff);
    if (!t)
        return;
    // A handyman gives up his plant and repair jobs. A room that had called him, or that he was
    // repairing, goes back to ready.
    if (Rodadezi* h = rodadezi_record(t->owner); h && t->sub_kind == STAFF_HANDYMAN) {
        release_jobs_of_handyman(h->plant_jobs, staff);
        release_jobs_of_handyman(h->repair_jobs, staff);
        if (Room* r = room_of(*t); r && (r->state == ROOM_REPAIR_CALLED || r->state == ROOM_UNDER_REPAIR))
            r->state = ROOM_READY;
    }
    // The patient's link is cleared only if it points back at him, so a patient paired with
    // someone else keeps that partner.
    if (Thing* p = thing_record(t->partner); p && p->kind == THING_PATIENT && p->partner == staff)
        p->partner = 0;
    t->partner = 0;
    release_staff_calls_of(staff);
    const Room* r = room_of(*t);
    // His state is reset from staff_work_cell for the kind of his current room, or kind 0 outside
    // any room.
    t->state = static_cast<uint8_t>(staff_work_cell(r ? r->kind : 0, staff));
    if (t->sub_kind == STAFF_RECEPTIONIST)
        release_reception_room(staff);
    // For STAFF_FIFTH staff, the room's other slot holder, if also STAFF_FIFTH, loses his partner
    // and his staff calls as well.
    if (t->sub_kind == STAFF_FIFTH && r) {
        const uint16_t other = r->staff_slot_1 == staff ? r->staff_slot_2 : r->staff_slot_1;
        if (other != 0 && other != staff && staff_record(other) && staff_record(other)->sub_kind == STAFF_FIFTH)
            if (Thing* o = staff_record(other)) {
                o->partner = 0;
                release_staff_calls_of(other);
            }
    }
}

int drop_person(uint16_t cell, uint16_t thing, int unchecked, int player)
{
    Thing* t = staff_record(thing);
    const MapCell* c = map_cell(cell);
    Rodadezi* h = rodadezi_record(player);
    if (!t || !c || !h)
        return 0;
    // Unless the drop is unchecked, the cell must belong to this player alone: owner_bits must be
    // exactly 1 << player.
    if (!unchecked && c->owner_bits != (1u << player))
        return 0;
    // This is read before the next line overwrites the owner.
    const bool new_hire = t->owner == HIRE_LIST_OWNER;
    t->owner = static_cast<uint8_t>(player);
    // Only the low two bits of facing are kept.
    t->facing &= 3;
    place_on_cell(*t, cell);
    start_stand_animation(thing);

    const uint16_t room = static_cast<uint16_t>(room_number_at_tile(cell));
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (r && r->kind != 0) {
        enter_room_list(thing, room);
        t->state = static_cast<uint8_t>(staff_duty_state_for_room(r->kind, thing));
        // A room that does not want him gives STAFF_STATE_LEAVE_ROOM. The local player is told,
        // except when he is a handyman.
        if (t->state == STAFF_STATE_LEAVE_ROOM) {
            if (t->sub_kind != STAFF_HANDYMAN && is_local_player(player))
                interface_hooks().advise_staff_misplaced(t->sub_kind, r->kind);
        } else if (t->sub_kind != STAFF_HANDYMAN &&
                   !(t->sub_kind == STAFF_DOCTOR && r->kind == ROOM_TRAINING &&
                     !(t->staff.qualifications & QUALIFIED_CONSULTANT)) &&
                   r->kind != ROOM_RESEARCH_LAB) {
            // He takes a staff slot unless he is a handyman, a doctor without consultant
            // qualification in a training room, or anyone in a research lab.
            seat_staff_in_room(thing, room);
        }
    } else {
        t->state = static_cast<uint8_t>(staff_duty_state_for_room(0, thing));
    }
    set_staff_walk_speed(thing);
    link_thing_to_tile(thing, t->x, t->y);

    // On a first drop from the hire list, he is counted for the player, along with his
    // qualifications and treatable diseases. The arrival tick is stored truncated to 16 bits.
    if (new_hire) {
        clear_claim_fields(*t);
        t->staff.leave_hire_list_tick = 0; // its bytes are the work fields from now on
        t->partner = 0;
        t->staff.arrival_tick = static_cast<uint16_t>(game_clock().tick);
        count_staff_kind(thing, player);
        update_treatable_diseases(thing);
        count_staff_kinds(t->staff.qualifications, player);
        leave_hire_list(thing);
    }
    if (t->sub_kind == STAFF_NURSE)
        room_entry_action(thing);
    if (t->sub_kind == STAFF_HANDYMAN) {
        t->staff.litter_cell_1 = 0;
        t->staff.litter_cell_2 = 0;
    }
    find_staff_call_for(thing);
    // The hand is emptied only on a successful drop; every early return of 0 leaves the thing
    // held.
    h->held_thing = 0;
    h->held_thing_cell = 0;
    return 1;
}

void put_back_carried_person(int player)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h || h->held_thing == 0)
        return;
    const uint16_t held = h->held_thing;
    const Thing* t = staff_record(held);
    // A hire still owned by the hire list goes back there. A carried staff member is dropped
    // unchecked on the cell he was picked up from. Anything else is just let go.
    if (t && t->owner == HIRE_LIST_OWNER) {
        return_to_hire_list(held);
        h->held_thing = 0;
        h->held_thing_cell = 0;
    } else if (t && t->state == STAFF_STATE_CARRIED) {
        drop_person(h->held_thing_cell, held, 1, player);
    } else {
        h->held_thing = 0;
        h->held_thing_cell = 0;
    }
}

void pick_up_staff(uint16_t staff)
{
    Thing* t = staff_record(staff);
    // Only staff owned by a player and not already carried can be picked up.
    if (!t || t->owner >= MAX_PLAYERS || t->state == STAFF_STATE_CARRIED)
        return;
    const uint32_t room = t->room;
    release_staff_work(staff);
    t->room = room; // a receptionist's abandoned desk forgets it; he leaves it below
    const int cell = thing_cell(*t);
    if (Rodadezi* h = rodadezi_record(t->owner)) {
        h->held_thing = staff;
        // A negative cell is stored as 0.
        h->held_thing_cell = static_cast<uint16_t>(cell < 0 ? 0 : cell);
    }
    if (is_local_player(t->owner))
        interface_hooks().set_cursor_for_action(CARRY_POINTER);
    // The room number restored above is what lets release_room_staff_slot and leave_room_list find
    // his room.
    release_room_staff_slot(staff);
    leave_room_list(staff);
    reset_person_script(staff);
    unlink_thing_from_tile(staff);
    t->state = STAFF_STATE_CARRIED;
}

bool staff_can_be_dropped(uint16_t staff)
{
    const Thing* t = staff_record(staff);
    if (!t)
        return false;
    // Staff other than STAFF_FIFTH, or STAFF_FIFTH outside any room, can always be dropped.
    if (t->sub_kind != STAFF_FIFTH)
        return true;
    const Room* r = room_of(*t);
    if (!r)
        return true;
    // The nearest bench of the room where kind 4 staff change.
    const Thing* nearest = nullptr;
    int best = NO_DISTANCE;
    int index = r->first_object;
    for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
        const Thing* o = thing_record(index);
        if (!o)
            break;
        if (o->sub_kind == OBJECT_KIND_SURGEONS_BENCH) {
            // Distance is counted in whole cells: a bench at (4,6) and staff at (2,7) give 2 + 1 =
            // 3.
            const int d = std::abs((o->x >> 8) - (t->x >> 8)) + std::abs((o->y >> 8) - (t->y >> 8));
            if (d < best) {
                best = d;
                nearest = o;
            }
        }
        index = o->object.next_object;
    }
    // A room without such a bench allows the drop; otherwise it is refused while the nearest bench
    // is busy.
    return !(nearest && nearest->object.busy);
}

void dismiss_staff(uint16_t staff, int how)
{
    Thing* t = staff_record(staff);
    if (!t)
        return;
    release_room_staff_slot(staff);
    set_status_icon(staff, ICON_PAY_CLAIM);
    // Staff already on the hire list, or not owned by a player, get only the slot release and the
    // pay-claim icon.
    if (t->owner == HIRE_LIST_OWNER || t->owner >= MAX_PLAYERS)
        return;
    const int owner = t->owner;
    detach_staff_from_work(staff);
    // With how 0 his wage is booked against the owner as severance, and with how 1 his open pay
    // claim is closed. How 2 skips the walk out and deletes him at the end.
    if (how == 0)
        book_transaction(MONEY_SEVERANCE, -t->staff.wage, 0, static_cast<uint16_t>(owner));
    else if (how == 1)
        t->staff.staff_flags = static_cast<uint8_t>(t->staff.staff_flags & ~STAFF_FLAG_CLAIM_OPEN);
    if (how != 2) {
        release_staff_work(staff);
        // He walks to the owner's entrance door, or takes STAFF_STATE_LEAVING at once when there
        // is no room or door to walk to.
        walk_out_to(staff, *t, entrance_door(owner), STAFF_STATE_LEAVING);
    }
    note_diseases_for_staff(staff); // counts his qualifications off
    // rest_factor grows by a quarter, rounded down, so 40 becomes 50; the uint8_t cast wraps past
    // 255.
    t->staff.rest_factor = static_cast<uint8_t>(t->staff.rest_factor + t->staff.rest_factor / 4);
    t->happiness = 100;
    clear_claim_fields(*t);
    t->staff.claims_made = 0;
    uncount_staff_kind(staff, owner);
    // Ownership goes back to the hire list only after uncount_staff_kind has used the old owner.
    t->owner = HIRE_LIST_OWNER;
    if (how == 2) {
        leave_room_list(staff);
        delete_thing(staff);
    }
}

void transfer_staff(uint16_t staff, int player)
{
    Thing* t = staff_record(staff);
    // Only an owned staff member moving to a different, valid player is transferred.
    if (!t || t->owner >= MAX_PLAYERS || player < 0 || player >= MAX_PLAYERS || player == t->owner)
        return;
    const int old_owner = t->owner;
    detach_staff_from_work(staff);
    release_staff_work(staff);
    release_room_staff_slot(staff);
    if (is_local_player(old_owner))
        interface_hooks().post_advisor_event(ADVISOR_STAFF_POACHED, 1);
    walk_out_to(staff, *t, entrance_door(player), STAFF_STATE_IDLE);
    t->staff.rest_factor = static_cast<uint8_t>(t->staff.rest_factor + t->staff.rest_factor / 4);
    t->happiness = 100;
    t->staff.arrival_tick = static_cast<uint16_t>(game_clock().tick);
    t->staff.staff_flags = 0;
    t->staff.discontent = 0;
    note_diseases_for_staff(staff); // counts his qualifications off
    // Counts come off the old owner before the owner changes, and are added to the new owner
    // afterwards.
    uncount_staff_kind(staff, old_owner);
    t->owner = static_cast<uint8_t>(player);
    count_staff_kind(staff, player);
    update_treatable_diseases(staff);
    count_staff_kinds(t->staff.qualifications, player);
    // The wage is doubled in 64 bits and capped at INT32_MAX, so 1500 becomes 3000 and a very
    // large wage cannot overflow.
    const int64_t doubled = static_cast<int64_t>(t->staff.wage) * 2;
    t->staff.wage = static_cast<int32_t>(doubled > INT32_MAX ? INT32_MAX : doubled);
    // If find_room_of_kind finds no reception room for the new owner, he is dismissed at once with
    // how 0, booking his severance.
    if (find_room_of_kind(ROOM_RECEPTION, 'd', player) == 0)
        dismiss_staff(staff, 0);
}
