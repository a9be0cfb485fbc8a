/*
 * Keeps each room's queue as a doubly linked list of patients, threaded through their queue_prev
 * and queue_next fields from the room's queue_head, alongside two per-room counts: queue_length
 * for those linked in and queue_incoming for those still walking there. The unlink and append
 * helpers change links only, so the public operations adjust the counts themselves. Player
 * commands pick people by position through nth_in_room_queue, and sending someone elsewhere goes
 * through leave_room_queue first so nobody stays linked or counted twice. Each walk along a chain
 * stops at a non-patient or after MAX_THINGS steps. The highlight record carries the last hovered
 * room and frame from one call to the next.
 */
#include "game/world/queues.h"

#include "game/world/map.h"
#include "game/world/object_search.h"
#include "game/world/object_types.h"
#include "game/world/person_animations.h"
#include "game/world/rooms.h"
#include "game/world/scripts.h"
#include "game/world/simulation_hooks.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"
#include "game/world/treatable_diseases.h"

namespace {

constexpr uint8_t STATE_WALK_TO_QUEUE = 36;
constexpr uint8_t STATE_STAFF_LEAVE_ROOM = 54;
constexpr uint8_t ROOM_CLOSED_BIT = 0x80;

// Kept between frames so highlight_room_queue can tell a pointer that stays on a room from one
// that has just arrived.
QueueHighlightState highlight;

Room* room_of(int index) { return room_index_ok(index) ? room_record(index) : nullptr; }

// Queues hold patients only; other things have other fields in those bytes.
Thing* queued_thing(int index)
{
    Thing* t = thing_record(index);
    return t && t->kind == THING_PATIENT ? t : nullptr;
}

// Takes the person out of the room's links; the counts stay.
void unlink(Room& r, Thing& person)
{
    // A missing predecessor means the person was the head, so the head moves to its successor; a
    // missing successor means nothing after it needs relinking.
    Thing* prev = queued_thing(person.patient.queue_prev);
    Thing* next = queued_thing(person.patient.queue_next);
    if (prev)
        prev->patient.queue_next = person.patient.queue_next;
    else
        r.queue_head = person.patient.queue_next;
    if (next)
        next->patient.queue_prev = person.patient.queue_prev;
    person.patient.queue_prev = 0;
    person.patient.queue_next = 0;
}

// The last person of the queue, or 0. A damaged chain ends where it stops
// being a patient or after as many steps as there are things.
uint16_t last_in_queue(const Room& r)
{
    uint16_t last = 0;
    int index = r.queue_head;
    for (int guard = 0; guard < MAX_THINGS && index != 0; ++guard) {
        const Thing* t = queued_thing(index);
        if (!t)
            break;
        last = static_cast<uint16_t>(index);
        index = t->patient.queue_next;
    }
    return last;
}

// Appends a person who is in no queue; the counts stay.
void append(Room& r, uint16_t room, uint16_t person)
{
    // Callers must pass a patient, because the result of queued_thing is dereferenced without a
    // check.
    Thing& t = *queued_thing(person);
    const uint16_t last = last_in_queue(r);
    if (Thing* l = queued_thing(last)) {
        l->patient.queue_next = person;
        t.patient.queue_prev = last;
    } else {
        r.queue_head = person;
        t.patient.queue_prev = 0;
    }
    t.patient.queue_next = 0;
    t.patient.queue_room = room;
}

// Example: limit 6, length 4, incoming 3 gives 2 without count_incoming and 2 - 3 = -1, clamped to
// 0, with it.
int free_places(const Room& r, int count_incoming)
{
    int space = r.queue_limit - r.queue_length;
    if (count_incoming)
        space -= r.queue_incoming;
    return space > 0 ? space : 0;
}

bool room_open(const Room& r) { return !(r.state & ROOM_CLOSED_BIT); }

// Out of its queue and its room, to a waiting area.
void send_to_waiting_area(uint16_t person)
{
    leave_room_queue(person);
    simulation_hooks().leave_current_room(person);
    simulation_hooks().send_patient_to_reception(person);
}

} // namespace

void leave_room_queue(uint16_t person)
{
    Thing* t = thing_record(person);
    if (!t || !is_person(*t))
        return;
    // A queued patient returns right after unlinking, before room_on_way is looked at.
    if (t->kind == THING_PATIENT) {
        if (Room* r = room_of(t->patient.queue_room)) {
            unlink(*r, *t);
            if (r->queue_length > 0)
                --r->queue_length;
            t->patient.queue_room = 0;
            return;
        }
    }
    if (Room* r = room_of(t->room_on_way)) {
        // Reception rooms are skipped because send_person_to_room never adds to their incoming
        // count.
        if (r->queue_incoming > 0 && r->kind != ROOM_RECEPTION)
            --r->queue_incoming;
        t->room_on_way = 0;
    }
    // A patient who was in no queue still has its links and queue_room zeroed.
    if (t->kind == THING_PATIENT) {
        t->patient.queue_prev = 0;
        t->patient.queue_next = 0;
        t->patient.queue_room = 0;
    }
}

void join_queue_back(uint16_t person, uint16_t room)
{
    Room* r = room_of(room);
    if (!r || !queued_thing(person))
        return;
    // Leaving any earlier queue first keeps the person from being linked into two lists and
    // releases that room's count.
    leave_room_queue(person);
    append(*r, room, person);
    // Stops at 0xFF so the count cannot wrap.
    if (r->queue_length < 0xFF)
        ++r->queue_length;
    if (r->queue_incoming > 0)
        --r->queue_incoming;
}

uint16_t nth_in_room_queue(uint16_t room, int n)
{
    const Room* r = room_of(room);
    if (!r || n < 1)
        return 0;
    int index = r->queue_head;
    // Example: n = 3 follows queue_next twice from the head and returns the third index. A chain
    // that ends or breaks early gives 0.
    for (int i = 1; index != 0 && i < MAX_THINGS; ++i) {
        const Thing* t = queued_thing(index);
        if (!t)
            return 0;
        if (i == n)
            return static_cast<uint16_t>(index);
        index = t->patient.queue_next;
    }
    return 0;
}

void move_queue_entry_to_front(uint16_t room, int n)
{
    Room* r = room_of(room);
    const uint16_t person = nth_in_room_queue(room, n);
    Thing* t = queued_thing(person);
    // A person already at the head is left alone, since unlinking and relinking would change
    // nothing.
    if (!r || !t || r->queue_head == person)
        return;
    unlink(*r, *t);
    // The old head now points back to the person who goes in front of it.
    if (Thing* head = queued_thing(r->queue_head))
        head->patient.queue_prev = person;
    t->patient.queue_next = r->queue_head;
    t->patient.queue_prev = 0;
    r->queue_head = person;
}

void move_queue_entry_to_back(uint16_t room, int n)
{
    // Relinked only: the person was in the queue all along, so neither
    // count changes.
    Room* r = room_of(room);
    const uint16_t person = nth_in_room_queue(room, n);
    Thing* t = queued_thing(person);
    if (!r || !t)
        return;
    unlink(*r, *t);
    append(*r, room, person);
}

void dismiss_queued_person(uint16_t room, int n)
{
    if (const uint16_t person = nth_in_room_queue(room, n))
        simulation_hooks().send_patient_home(person);
}

void remove_queued_person(uint16_t room, int n)
{
    if (const uint16_t person = nth_in_room_queue(room, n))
        send_to_waiting_area(person);
}

bool not_bound_for_room_kind_29(uint16_t person)
{
    const Thing* t = thing_record(person);
    if (!t)
        return true;
    if (t->room != 0) {
        const Room* r = room_of(static_cast<int>(t->room));
        // Inside a room, only the toilets refuse. Outside every room, a return_state of
        // STATE_STAFF_LEAVE_ROOM counts as being bound for them.
        return !(r && r->kind == ROOM_TOILETS);
    }
    return t->return_state != STATE_STAFF_LEAVE_ROOM;
}

int send_person_to_room(uint16_t room, uint16_t person)
{
    Room* r = room_of(room);
    Thing* t = queued_thing(person);
    // Kind 0 marks an unused room record.
    if (!r || r->kind == 0 || !t || !not_bound_for_room_kind_29(person))
        return 0;
    leave_room_queue(person);
    simulation_hooks().leave_current_room(person);
    // Reception adds nothing to queue_incoming and routes to the chosen desk's patient use cell.
    // Other rooms count the person as incoming, call staff and route to the door cell when it is
    // set.
    if (r->kind == ROOM_RECEPTION) {
        const Thing* desk = thing_record(choose_reception_desk(person, room, 0));
        if (desk && cell_on_map(desk->object.use_cells[USE_PATIENT]))
            set_route_destination(person, desk->object.use_cells[USE_PATIENT]);
    } else {
        if (r->queue_incoming < 0xFF)
            ++r->queue_incoming;
        simulation_hooks().call_staff_for_patient(person, room);
        if (r->door_cell != 0)
            set_route_destination(person, r->door_cell);
    }
    // Set after leave_room_queue has cleared it, so a later leave_room_queue can take the person
    // off this room's incoming count.
    t->room_on_way = room;
    start_walk_animation(person);
    t->state = STATE_WALK_TO_QUEUE;
    return 1;
}

void raise_queue_limit(uint16_t room)
{
    if (Room* r = room_of(room); r && r->queue_limit < QUEUE_LIMIT_MOST)
        ++r->queue_limit;
}

void lower_queue_limit(uint16_t room)
{
    if (Room* r = room_of(room); r && r->queue_limit > 0)
        --r->queue_limit;
}

int room_queue_length(uint16_t room)
{
    const Room* r = room_of(room);
    return r ? r->queue_length : 0;
}

uint16_t room_of_queued_person(uint16_t person)
{
    uint16_t first = 0;
    int index = person;
    // Walks queue_prev back to the head, then finds the live room whose queue_head is that person.
    // Example: with C→B→A back to head A, the room with head A is returned.
    for (int guard = 0; guard < MAX_THINGS && index != 0; ++guard) {
        const Thing* t = queued_thing(index);
        if (!t)
            break;
        first = static_cast<uint16_t>(index);
        index = t->patient.queue_prev;
    }
    if (first == 0)
        return 0;
    for (int i = 1; i < MAX_ROOMS; ++i)
        if (const Room* r = room_record(i); r && r->kind != 0 && r->queue_head == first)
            return static_cast<uint16_t>(i);
    return 0;
}

int queue_space(int row, int count_incoming, uint16_t room, int player)
{
    // With a room given, only its space counts. Otherwise the first open room of the kind with
    // more than 0 places wins, in table order.
    if (room != 0) {
        const Room* r = room_of(room);
        return r ? free_places(*r, count_incoming) : 0;
    }
    const int kind = simulation_hooks().expertise_room_kind(row);
    for (int i = 1; i < MAX_ROOMS; ++i) {
        const Room* r = room_record(i);
        if (r && r->kind == kind && r->owner == player && room_open(*r))
            if (const int space = free_places(*r, count_incoming))
                return space;
    }
    return 0;
}

int room_load_for_disease(int row, int count_incoming, int player)
{
    if (!row_treatable(row, player))
        return 0;
    const int kind = simulation_hooks().expertise_room_kind(row);
    int sum = 0;
    for (int i = 1; i < MAX_ROOMS; ++i)
        if (const Room* r = room_record(i); r && r->kind == kind && r->owner == player && room_open(*r))
            sum += free_places(*r, count_incoming);
    return sum;
}

void send_queue_away(uint16_t room)
{
    const Room* r = room_of(room);
    // Each send_to_waiting_area takes the head out, so queue_head advances on every pass. The
    // guard bounds the loop if it does not.
    for (int guard = 0; r && r->queue_head != 0 && guard < MAX_THINGS; ++guard) {
        const uint16_t head = r->queue_head;
        // A non-patient head would never be removed, so the queue is cut off here to end the loop.
        if (!queued_thing(head)) { // a damaged head: the queue ends here
            room_record(room)->queue_head = 0;
            break;
        }
        send_to_waiting_area(head);
    }
}

QueueHighlightState& queue_highlight_state() { return highlight; }

void queue_highlight_state_reset() { highlight = QueueHighlightState{}; }

void highlight_room_queue(uint16_t room, uint32_t frame)
{
    const Room* r = room_of(room);
    if (!r)
        return;
    int index = r->queue_head;
    for (int guard = 0; guard < MAX_THINGS && index != 0; ++guard) {
        const Thing* t = queued_thing(index);
        if (!t)
            break;
        set_status_icon(index, ICON_IN_QUEUE);
        index = t->patient.queue_next;
    }
    // Example: room 5 highlighted in frames 10 and then 11 stays silent. Frame 13, or another
    // room, plays the sound.
    if (!(highlight.room == room && frame == highlight.frame + 1))
        sound_hooks().play_world_sound(Sound::ATTENTION);
    highlight.room = room;
    highlight.frame = frame;
}
