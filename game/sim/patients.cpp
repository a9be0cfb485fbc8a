/*
 * Drives patients through the hospital. Per-tick state handlers decide a patient's next move,
 * usually by queuing a script entry through queue_and_run after setting fail_state and
 * return_state, the states the script falls back to or goes on to. Shared helpers keep each room's
 * occupant list, a doubly linked list through prev_in_room and next_in_room. Other helpers move
 * patients out of queues and out of the hospital: home, to reception, to another player, or out of
 * the world. Several paths reset a running script first, because an entry queued behind an
 * unfinished one would never start once the state is overwritten.
 */
#include "game/sim/patients.h"

#include <cstdlib>
#include "game/world/simulation_hooks.h"

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/diagnosis.h"
#include "game/sim/epidemics.h"
#include "game/sim/events.h"
#include "game/sim/explosions.h"
#include "game/sim/level_tables.h"
#include "game/sim/needs.h"
#include "game/sim/patient_tables.h"
#include "game/sim/reputation.h"
#include "game/sim/script_entries.h"
#include "game/sim/staff.h"
#include "game/sim/treatment.h"
#include "game/world/animation.h"
#include "game/world/blueprints.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/object_search.h"
#include "game/world/object_types.h"
#include "game/world/person_animations.h"
#include "game/world/player_calls.h"
#include "game/world/queues.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/scripts.h"
#include "game/world/staff_calls.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"
#include "game/world/walk_states.h"

namespace {

// With a facing step every 6 ticks and the end on multiples of 16, a turn sees two or three facing
// changes: ticks 1 to 16 hold 6 and 12, ticks 17 to 32 hold 18, 24 and 30.
constexpr int TURN_TICKS = 6;
constexpr int TURN_END_TICKS = 16;
// A patient waiting in a room has its needs updated only on clock ticks divisible by 30.
constexpr int ROOM_NEEDS_TICKS = 30;
constexpr int WALK_IN_ENTRY = ENTRY_PATIENT_WALK_IN;
constexpr int OBJECT_DRINKS_MACHINE = 7;
// Only patients whose refreshment is under 30 look for a drinks machine.
constexpr int THIRSTY_BELOW = 30;
// Bench shortage adjustments sent to the interface: a found bench lowers the count by 5, a missing
// one raises it by 1.
constexpr int BENCH_FOUND = -5;
constexpr int BENCH_MISSING = 1;
// The low three bits of a map cell's flags mark an object on it; step_aside avoids such cells and
// leaves one it stands on.
constexpr uint8_t CELL_OBJECT_FLAGS = 0x07;
// step_aside starts its scan at a random index 0 to 11, so entries before the draw are not tried
// that time; a draw of 7 scans from index 7 up.
constexpr int STEP_ASIDE_DRAW = 12;

// The door of one of the owner's four entrance rooms, chosen by two bits.
int random_entrance_door(int player)
{
    // The two low random bits pick a slot 0 to 3; an empty or invalid slot yields door 0 even when
    // other slots hold rooms.
    const Rodadezi* h = rodadezi_record(player);
    const uint16_t room = h ? h->entrance_rooms[game_random() & 3] : 0;
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    return r ? r->door_cell : 0;
}

// The door of the owner's way out: its first entrance room.
int exit_door(int player)
{
    const Rodadezi* h = rodadezi_record(player);
    // Slots are scanned in order and the first whose room kind is ROOM_ENTRANCE wins; no such slot
    // gives 0.
    for (int e = 0; h && e < 4; ++e) {
        const uint16_t room = h->entrance_rooms[e];
        if (const Room* r = room_index_ok(room) ? room_record(room) : nullptr; r && r->kind == ROOM_ENTRANCE)
            return r->door_cell;
    }
    return 0;
}

// The room a reception desk serves: its receptionist's, 0 while it has none.
uint16_t desk_room(const Thing& desk)
{
    // object.user holds the thing index of the desk's receptionist; a desk with no staff thing
    // there serves no room.
    const Thing* receptionist = thing_record(desk.object.user);
    if (!receptionist || receptionist->kind != THING_STAFF || !room_index_ok(static_cast<int>(receptionist->room)))
        return 0;
    const Room* r = room_record(static_cast<int>(receptionist->room));
    // A receptionist standing outside a reception room also yields 0.
    return r && r->kind == ROOM_RECEPTION ? static_cast<uint16_t>(receptionist->room) : 0;
}

// The room at the end of the queue list the patient stands in.
uint16_t queue_room_of(const Thing& t) { return room_index_ok(t.patient.queue_room) ? t.patient.queue_room : 0; }

// Advances the animation frame when due and counts the timer down; true while it is still running,
// so a handler acts only when it reaches 0. A timer of 3 returns true, true, false.
bool wait_timer_runs(Thing& t)
{
    if (frame_step_due(t))
        step_frame(t);
    return --t.timer > 0;
}

// A free object of the kind the patient may walk to.
bool object_near(uint16_t patient, int kind) { return find_free_object_near(patient, kind) != 0; }

// Steps 4 to 7 of the waiting tile; `wait` for state 24.
void wait_tile(uint16_t patient, bool wait)
{
    // Everything below runs only on the tick the timer runs out.
    Thing* p = patient_record(patient);
    if (!p || wait_timer_runs(*p))
        return;
    Thing& t = *p;
    // A patient on planned blueprint floor is moved off first; if that starts, nothing else
    // happens this tick.
    if (on_blueprint_floor(thing_cell(t)) && evict_from_blueprint(patient))
        return;
    // Needs may kill the patient, so health is checked before any further plan.
    update_patient_needs(patient);
    if (t.patient.health <= 0)
        return;
    const GlobalValues& g = level_tables().gbv;
    // waiting_time is compared as signed 16-bit against LeaveMax; giving up is only considered in
    // the wait state, not while wandering.
    if (wait && (static_cast<int16_t>(t.patient.waiting_time) > g.LeaveMax ||
                 (t.patient.diagnosis_flags & DIAGNOSIS_MUST_LEAVE))) {
        if (is_local_player(t.owner))
            count_patient_gave_up(t.owner);
        set_status_icon(patient, ICON_PATIENT_GOING_HOME);
        send_patient_home(patient);
        t.patient.diagnosis_flags = static_cast<uint8_t>(t.patient.diagnosis_flags | DIAGNOSIS_GAVE_UP);
        return;
    }
    // Each time the timer runs out, staff are called for the room whose queue holds the patient.
    if (const uint16_t room = queue_room_of(t))
        simulation_hooks().call_staff_for_patient(patient, room);
    const int model = t.sub_kind;
    // last_entry keeps a patient that has just drunk from going straight back to a machine.
    if (model_can(model, CAN_DRINK) && t.patient.refreshment < THIRSTY_BELOW && t.last_entry != ENTRY_PATIENT_DRINK &&
        object_near(patient, OBJECT_DRINKS_MACHINE)) {
        t.fail_state = PATIENT_WAIT;
        t.return_state = PATIENT_WAIT;
        queue_and_run(patient, ENTRY_PATIENT_DRINK, 0);
        return;
    }
    // The toilet trip uses the head of the owner's toilet room list and needs its door; the
    // patient drops out of its queue, and the last_entry check stops a patient just out of a room
    // from heading for the toilets.
    if (wait && model_can(model, CAN_USE_TOILET) && t.patient.bowel > g.BowelFull &&
        t.last_entry != ENTRY_PATIENT_LEAVE_ROOM) {
        const uint16_t toilets = list_head(t.owner, LIST_FIRST_ROOM + ROOM_TOILETS);
        const Room* r = room_index_ok(toilets) ? room_record(toilets) : nullptr;
        if (r && r->kind == ROOM_TOILETS && r->door_cell != 0) {
            leave_room_queue(patient);
            t.fail_state = PATIENT_WAIT;
            t.step_count = 0;
            t.return_state = PATIENT_USE_TOILET;
            queue_and_run(patient, ENTRY_PATIENT_TO_TOILETS, r->door_cell);
            return;
        }
    }
    // Every bench search by the local player's patient shifts the shortage count, found or not.
    if (t.last_entry != ENTRY_PATIENT_BENCH && model_can(model, CAN_SIT)) {
        const bool found = object_near(patient, OBJECT_BENCH);
        if (is_local_player(t.owner))
            interface_hooks().change_bench_shortage(found ? BENCH_FOUND : BENCH_MISSING);
        if (found) {
            t.fail_state = PATIENT_WAIT;
            t.return_state = PATIENT_WAIT;
            queue_and_run(patient, ENTRY_PATIENT_BENCH, 0);
            return;
        }
    }
    // With nothing else to do, the patient stands, steps aside if crowded, or re-arms the timer
    // for one cell's walking time at its speed.
    start_stand_animation(patient);
    if (step_aside(patient))
        return;
    t.timer = ticks_per_cell(t.speed);
    // Wander is a one-shot entry: after one pass the patient waits in PATIENT_WAIT.
    if (!wait)
        t.state = PATIENT_WAIT;
}

} // namespace

Thing* patient_record(uint16_t patient)
{
    // Any thing index is accepted; only a THING_PATIENT record comes back.
    Thing* t = thing_record(patient);
    return t && t->kind == THING_PATIENT ? t : nullptr;
}

// The entry queued and, when it is the current one, started; until the
// script sets a state of its own the patient is between steps.
void queue_and_run(uint16_t person, int entry, int cell)
{
    Thing* t = thing_record(person);
    const bool patient = t && t->kind == THING_PATIENT;
    // The old state is kept so it can be restored if the entry only queues; non-patient things
    // have their state untouched either way.
    const uint8_t before = patient ? t->state : 0;
    if (patient)
        t->state = PATIENT_SCRIPTED;
    // True when the entry became the current one, so the script starts this tick.
    if (queue_script_entry(person, entry, cell)) {
        run_patient_script(person);
        return;
    }
    // Queued behind an entry still under way: that entry keeps the state
    // that drives it (a walk, or a retry at a busy door), and the new one
    // follows when it ends.
    if (patient)
        t->state = before;
}

bool step_aside(uint16_t patient)
{
    // Returns true only when a step-aside entry was queued.
    Thing* p = patient_record(patient);
    if (!p)
        return false;
    Thing& t = *p;
    const int here = thing_cell(t);
    const MapCell* c = map_cell(here);
    // Moves only when another thing is ahead of it in the cell's list or the cell holds an object.
    if (!c || (t.prev_in_cell == 0 && !(c->flags & CELL_OBJECT_FLAGS)))
        return false;
    const int start = static_cast<int>(game_random() % STEP_ASIDE_DRAW);
    for (int i = start; i < STEP_TABLE_SIZE; ++i) {
        const int cell = cell_step(here, STEP_TABLE[i].dx, STEP_TABLE[i].dy);
        const MapCell* to = cell >= 0 ? map_cell(cell) : nullptr;
        // A target must hold no thing or object, lie outside every room and blueprint floor, and
        // be reachable by the patient.
        if (!to || to->first_thing > 0 || (to->flags & CELL_OBJECT_FLAGS) || room_number_at_tile(cell) != 0 ||
            on_blueprint_floor(cell) || !can_walk_to(patient, cell))
            continue;
        // Both fallback and return go back to the state the patient was in, so the interrupted
        // step resumes after the sidestep.
        t.fail_state = t.state;
        t.return_state = t.state;
        queue_and_run(patient, ENTRY_PATIENT_STEP_ASIDE, cell);
        return true;
    }
    return false;
}

void count_patient_once(uint16_t patient)
{
    Thing* t = patient_record(patient);
    // OUTCOME_COUNTED makes every call after the first do nothing.
    if (!t || (t->patient.outcome_flags & OUTCOME_COUNTED))
        return;
    apply_reputation_event(t->patient.disease, REPUTATION_PATIENT_COUNTED, 0, t->owner, 0);
    t->patient.outcome_flags = static_cast<uint8_t>(t->patient.outcome_flags | OUTCOME_COUNTED);
}

void send_patient_home(uint16_t patient)
{
    Thing* t = patient_record(patient);
    if (!t)
        return;
    // The one call id is removed under both call kinds, since the patient may have raised either.
    if (t->call_id != 0) {
        remove_player_call(CALL_PATIENT_UNDIAGNOSED, t->call_id, t->owner);
        remove_player_call(CALL_PATIENT_UNTREATABLE, t->call_id, t->owner);
        t->call_id = 0;
    }
    // The patient no longer waits for a player decision, so nothing later may treat it as waiting.
    t->patient.care_flags = static_cast<uint8_t>(t->patient.care_flags & ~CARE_WAITS_FOR_PLAYER);
    // A walk or action still under way (a step aside) is dropped: the way
    // out queued behind it would never start once the state below is set.
    if (t->script_pc != 0)
        reset_person_script(patient);
    // Cleared before leave_current_room, which outside a room keeps the state when state or
    // return_state is PATIENT_WAIT_FOR_CURE; only the current state now decides.
    t->return_state = 0;
    count_patient_once(patient);
    // Inside a room this queues the leave-room walk, and the way-out entry below queues behind it.
    leave_current_room(patient);
    // Out of the queue it stood in too: a room must not call in a patient
    // on its way home.
    leave_room_queue(patient);
    // Once the walk out ends the patient enters PATIENT_VANISH and is removed from the world.
    t->return_state = PATIENT_VANISH;
    queue_and_run(patient, ENTRY_PATIENT_WAY_OUT, exit_door(t->owner));
    set_status_icon(patient, ICON_PATIENT_GOING_HOME);
}

void mark_sent_home(uint16_t patient)
{
    if (Thing* t = patient_record(patient))
        t->patient.diagnosis_flags = static_cast<uint8_t>(t->patient.diagnosis_flags | DIAGNOSIS_SENT_HOME);
}

void leave_world(uint16_t patient)
{
    // Steps run before delete_thing because each still needs the record; the delete comes last.
    Thing* t = patient_record(patient);
    if (!t)
        return;
    leave_room_queue(patient);
    abandon_complex(patient);
    leave_room(patient);
    unmark_for_vaccination(patient);
    interface_hooks().thing_leaves_world(patient);
    delete_thing(patient);
}

void enter_room(uint16_t room, uint16_t person)
{
    Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    // Only people are listed; any other thing kind or an invalid room is ignored.
    Thing* t = thing_record(person);
    if (!r || !t || !is_person(*t))
        return;
    // Entering the room it is already in does nothing, so patient_count is not raised twice.
    if (t->room == room)
        return;
    // Unlinking from the previous room first keeps a person in at most one occupant list.
    leave_room(person);
    t->prev_in_room = 0;
    t->next_in_room = r->first_occupant;
    if (Thing* head = thing_record(r->first_occupant))
        head->prev_in_room = person;
    r->first_occupant = person;
    t->room = room;
    if (t->kind == THING_PATIENT)
        ++r->patient_count;
}

void leave_room(uint16_t person)
{
    // A person in no room (room 0) is left as it is.
    Thing* t = thing_record(person);
    if (!t || !is_person(*t) || t->room == 0)
        return;
    Room* r = room_index_ok(static_cast<int>(t->room)) ? room_record(static_cast<int>(t->room)) : nullptr;
    if (r) {
        // With no previous link the person is the head, and the head moves on to the next
        // occupant.
        if (Thing* prev = thing_record(t->prev_in_room))
            prev->next_in_room = t->next_in_room;
        else if (r->first_occupant == person)
            r->first_occupant = t->next_in_room;
        if (Thing* next = thing_record(t->next_in_room))
            next->prev_in_room = t->prev_in_room;
    }
    // Links and room are cleared even when the room index is invalid, so the person ends in no
    // list.
    t->prev_in_room = 0;
    t->next_in_room = 0;
    t->room = 0;
}

void update_person_room(uint16_t person, uint16_t cell)
{
    // A cell off the map, or on a tile outside any room, counts as leaving the room.
    const int room = cell_on_map(cell) ? room_number_at_tile(cell) : 0;
    if (room != 0)
        enter_room(static_cast<uint16_t>(room), person);
    else
        leave_room(person);
}

void leave_current_room(uint16_t person)
{
    // Chooses the state after leaving: back to its queue if it has one, else on to room_on_way,
    // else back to choosing a room with all queue ties dropped.
    Thing* t = patient_record(person);
    if (!t)
        return;
    uint8_t next;
    if (t->patient.queue_room != 0) {
        next = PATIENT_GO_TO_QUEUE;
    } else if (t->room_on_way != 0) {
        next = PATIENT_WALK_TO_ROOM;
    } else {
        next = PATIENT_CHOOSE_ROOM;
        leave_room_queue(person);
    }
    const Room* r = room_index_ok(static_cast<int>(t->room)) ? room_record(static_cast<int>(t->room)) : nullptr;
    // Not in a room: only the state changes, unless the patient waits for a cure in its state or
    // its return state.
    if (!r) {
        if (t->state != PATIENT_WAIT_FOR_CURE && t->return_state != PATIENT_WAIT_FOR_CURE)
            t->state = next;
        return;
    }
    // guard caps the walk at MAX_THINGS links; each staff member whose partner is this patient is
    // released from its work.
    for (int index = r->first_occupant, guard = 0; index != 0 && guard < MAX_THINGS; ++guard) {
        const Thing* o = thing_record(index);
        if (!o)
            break;
        if (o->kind == THING_STAFF && o->partner == person)
            detach_staff_from_work(static_cast<uint16_t>(index));
        index = o->next_in_room;
    }
    // These models queue an extra entry ahead of the leave-room walk, with no fallback state.
    if (t->sub_kind == 4 || t->sub_kind == 5) {
        t->fail_state = 0;
        queue_and_run(person, ENTRY_PATIENT_ROOM_12_STEP_33, 0);
    } else if (t->sub_kind == 9 || t->sub_kind == 10) {
        t->fail_state = 0;
        queue_and_run(person, ENTRY_PATIENT_THEATRE_STEP_73, 0);
    }
    // The leave-room walk heads for the room's way out, then the planned next state.
    t->return_state = next;
    queue_and_run(person, ENTRY_PATIENT_LEAVE_ROOM, room_way_out(*r));
}

uint16_t nearest_reception_desk(uint16_t patient)
{
    // Scans every reception desk of the owner from random_object_of_kind onwards and keeps the
    // closest.
    const Thing* p = patient_record(patient);
    if (!p)
        return 0;
    uint16_t best = 0;
    int best_distance = NO_DISTANCE;
    uint16_t desk = random_object_of_kind(OBJECT_RECEPTION_DESK, 0, 0, p->owner);
    for (int guard = 0; desk != 0 && guard < MAX_THINGS; ++guard) {
        if (const Thing* d = thing_record(desk)) {
            // Manhattan distance in tiles, from the high bytes of the coordinates: desk at tile
            // (10,4), patient at (7,6) gives 3 + 2 = 5. Ties keep the desk found first.
            const int distance = std::abs((d->x >> 8) - (p->x >> 8)) + std::abs((d->y >> 8) - (p->y >> 8));
            if (distance < best_distance) {
                best_distance = distance;
                best = desk;
            }
        }
        desk = next_object_of_kind(desk);
    }
    return best;
}

void send_patient_to_reception(uint16_t patient)
{
    Thing* t = patient_record(patient);
    if (!t)
        return;
    // A walk or action still under way is dropped: the way to the desk
    // queued behind it would wait for ever in the state set below.
    if (t->script_pc != 0)
        reset_person_script(patient);
    // A patient in a room first walks out of it; the desk entry queues behind that walk.
    if (const Room* r = room_index_ok(static_cast<int>(t->room)) ? room_record(static_cast<int>(t->room)) : nullptr)
        queue_and_run(patient, ENTRY_PATIENT_LEAVE_ROOM, room_way_out(*r));
    // choose_reception_desk is asked first; nearest_reception_desk is only the fallback.
    uint16_t desk = choose_reception_desk(patient, 0, 0);
    if (desk == 0)
        desk = nearest_reception_desk(patient);
    const Thing* d = thing_record(desk);
    // The desk must have a patient use cell on the map; room_on_way is 0 for a desk with no
    // receptionist in a reception room, and then the patient wanders after reaching it.
    if (d && cell_on_map(d->object.use_cells[USE_PATIENT])) {
        t->room_on_way = desk_room(*d);
        t->return_state = t->room_on_way ? PATIENT_WALK_TO_ROOM : PATIENT_WANDER;
        queue_and_run(patient, ENTRY_PATIENT_TO_DESK, d->object.use_cells[USE_PATIENT]);
        return;
    }
    // With no usable desk the patient walks out by a random entrance door, which may be 0.
    queue_and_run(patient, ENTRY_PATIENT_WAY_OUT, random_entrance_door(t->owner));
}

void transfer_patient(uint16_t patient, int player)
{
    Thing* t = patient_record(patient);
    // Emergency patients and out-of-range players are refused without any change.
    if (!t || player < 0 || player >= MAX_PLAYERS || (t->patient.care_flags & CARE_EMERGENCY))
        return;
    leave_room_queue(patient);
    leave_current_room(patient);
    // A contagious patient loses that flag, icon and vaccination mark, and its contagion is set to
    // 100.
    if (t->patient.care_flags & CARE_CONTAGIOUS) {
        reset_status_icon(patient);
        t->patient.care_flags = static_cast<uint8_t>(t->patient.care_flags & ~CARE_CONTAGIOUS);
        unmark_for_vaccination(patient);
        t->patient.contagion = 100;
    }
    // From here the patient belongs to the new player: transferred flag set, known disease and
    // step reset to 1, visited rooms cleared, then off to the new owner's reception.
    t->owner = static_cast<uint8_t>(player);
    t->patient.outcome_flags = static_cast<uint8_t>(t->patient.outcome_flags | OUTCOME_TRANSFERRED);
    t->patient.known_disease = 1;
    t->patient.step = 1;
    for (uint8_t& v : t->patient.visited_rooms)
        v = 0;
    send_patient_to_reception(patient);
}

void reset_patient_plan(uint16_t patient)
{
    Thing* t = patient_record(patient);
    if (!t)
        return;
    // The state is set to PATIENT_SCRIPTED before the queue and room ties are dropped; leave_room
    // only unlinks the patient, with no walk out.
    t->state = PATIENT_SCRIPTED;
    leave_room_queue(patient);
    leave_room(patient);
    reset_patient_diagnosis(patient);
    decide_patient_next_step(patient, 0);
}

int change_person_model(uint16_t person, int action)
{
    Thing* t = thing_record(person);
    // ACTION_MODELS has one row per action and one column per current model; out-of-range indices
    // return 0 unchanged.
    if (!t || !is_person(*t) || action < 0 || action >= ACTION_MODEL_ROWS || t->sub_kind >= PERSON_MODELS)
        return 0;
    const int8_t model = ACTION_MODELS[action][t->sub_kind];
    // A negative entry means this model has no form for the action, so nothing changes.
    if (model < 0)
        return 0;
    // Only patients keep the model they had in saved_model.
    if (t->kind == THING_PATIENT)
        t->patient.saved_model = t->sub_kind;
    t->sub_kind = static_cast<uint8_t>(model);
    return 1;
}

void check_person_in_new_room(uint16_t person)
{
    Thing* t = patient_record(person);
    if (!t)
        return;
    // For a patient outside any room, a destination tile in a room built under NEW_ROOM_TICKS ago
    // sends it back to reception. The signed difference survives clock wrap: tick 1200, built 900
    // gives 300, under 500.
    if (t->room == 0) {
        const Room* r = room_at_tile(cell_index(t->dest_x, t->dest_y));
        if (r && static_cast<int32_t>(game_clock().tick - static_cast<uint32_t>(r->built_tick)) < NEW_ROOM_TICKS) {
            reset_person_script(person);
            send_patient_to_reception(person);
            return;
        }
    }
    // A walk meant to end in wandering or waiting takes that state at once.
    if (t->return_state == PATIENT_WANDER || t->return_state == PATIENT_WAIT) {
        t->state = t->return_state;
        return;
    }
    // Anything else is parked, with state and destination saved so the walk can resume; the local
    // player's advisor reports a blocked way.
    t->saved_state = t->state;
    t->saved_dest_x = t->dest_x;
    t->saved_dest_y = t->dest_y;
    t->state = PATIENT_PARKED;
    if (is_local_player(t->owner))
        interface_hooks().post_advisor_event(ADVISOR_WAY_BLOCKED, 1);
}

void count_patient_gave_up(int player)
{
    if (is_local_player(player))
        interface_hooks().count_patient_left();
}

// Counts t->wait down each tick and sends the patient home once it reaches 0 or below.
void patient_linger_state(uint16_t patient)
{
    Thing* t = patient_record(patient);
    if (!t)
        return;
    if (frame_step_due(*t))
        step_frame(*t);
    if (--t->wait <= 0)
        send_patient_home(patient);
}

void patient_go_to_queue_state(uint16_t patient)
{
    Thing* t = patient_record(patient);
    if (!t)
        return;
    const uint16_t room = queue_room_of(*t);
    const Room* r = room ? room_record(room) : nullptr;
    int cell = r ? r->door_cell : 0;
    // A reception queue leads to the patient use cell of one of the owner's desks rather than the
    // room's door.
    if (r && r->kind == ROOM_RECEPTION) {
        const Thing* desk = thing_record(random_object_of_kind(OBJECT_RECEPTION_DESK, 1, 0, t->owner));
        cell = desk ? desk->object.use_cells[USE_PATIENT] : 0;
    }
    // With no room or no usable cell the patient just waits where it is.
    if (!r || !cell_on_map(cell) || cell == 0) {
        t->state = PATIENT_WAIT;
        return;
    }
    t->fail_state = PATIENT_WAIT;
    t->return_state = PATIENT_WAIT;
    // room_on_way records the queue's room as the patient's target while it walks there.
    t->room_on_way = room;
    queue_and_run(patient, ENTRY_PATIENT_TO_QUEUE, cell);
}

void patient_vanish_state(uint16_t patient) { leave_world(patient); }

namespace {

// Compared with the low 16 clock bits minus the stamp in t.wait, so wrap is harmless: stamp 65000
// at tick_low 1000 gives 1536, at least 1500, so the wait is over.
constexpr uint16_t WAIT_FOR_CURE_TICKS = 1500;

void count_sent_home(const Thing& t)
{
    // Raises the sent-home count of the patient's disease in the owner's record; diseases beyond
    // DISEASE_COUNT are not counted.
    Rodadezi* h = rodadezi_record(t.owner);
    if (h && t.patient.disease < DISEASE_COUNT)
        ++h->diseases[t.patient.disease].sent_home;
}

// The waiting patient goes home, counted in its disease's sent-home count.
void stop_waiting_home(uint16_t patient, Thing& t, uint8_t outcome)
{
    count_sent_home(t);
    t.patient.outcome_flags = static_cast<uint8_t>(t.patient.outcome_flags | outcome);
    send_patient_home(patient);
}

} // namespace

void patient_wait_for_cure_state(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p || wait_timer_runs(*p))
        return;
    Thing& t = *p;
    const bool timed_out =
        static_cast<uint16_t>(game_clock().tick_low - static_cast<uint16_t>(t.wait)) >= WAIT_FOR_CURE_TICKS;
    uint8_t& care = t.patient.care_flags;
    // An undiagnosed patient resumes once a diagnosis room is free, or goes home on timeout;
    // either way its waiting flags and call go.
    if (t.patient.diagnosis_flags & DIAGNOSIS_INCOMPLETE) {
        const uint16_t room = choose_diagnosis_room(patient);
        if (room != 0 || timed_out) {
            care = static_cast<uint8_t>(care & ~CARE_WAITS_FOR_PLAYER);
            clear_status_icon(patient, ICON_WAITING_FOR_PLAYER);
            // The undiagnosed call is only removed here when the player had not told the patient
            // to wait.
            if (!(care & CARE_WAITING) && t.call_id != 0)
                remove_player_call(CALL_PATIENT_UNDIAGNOSED, t.call_id, t.owner);
            care = static_cast<uint8_t>(care & ~CARE_WAITING);
            t.patient.diagnosis_flags = static_cast<uint8_t>(t.patient.diagnosis_flags & ~DIAGNOSIS_INCOMPLETE);
            if (room != 0)
                t.state = PATIENT_CHOOSE_ROOM;
            else
                stop_waiting_home(patient, t, OUTCOME_SENT_HOME);
            return;
        }
    } else {
        // A deferred step, when set, decides the treatment instead of the current step.
        const int step = t.patient.deferred_step ? t.patient.deferred_step : t.patient.step;
        const Rodadezi* h = rodadezi_record(t.owner);
        const int kind = simulation_hooks().expertise_room_kind(step);
        // Treatable needs the owner's record to mark the disease treatable, a valid expertise room
        // kind, and at least one room of that kind in the owner's list.
        const bool treatable = h && step < DISEASE_COUNT && h->diseases[step].treatable == 1 && kind > 0 &&
                               kind < ROOM_KINDS && list_head(t.owner, LIST_FIRST_ROOM + kind) != 0;
        if (treatable || timed_out) {
            care = static_cast<uint8_t>(care & ~CARE_WAITS_FOR_PLAYER);
            clear_status_icon(patient, ICON_WAITING_FOR_PLAYER);
            const bool told_to_wait = care & CARE_WAITING;
            care = static_cast<uint8_t>(care & ~CARE_WAITING);
            // Only a patient told to wait returns to choosing a room; otherwise, timed out or
            // treatable without being told to wait, it goes home marked as having given up.
            if (told_to_wait && treatable) {
                if (t.call_id != 0)
                    remove_player_call(CALL_PATIENT_UNTREATABLE, t.call_id, t.owner);
                t.state = PATIENT_CHOOSE_ROOM;
                return;
            }
            // Only a patient told to wait counts as sent home by the
            // hospital's disease count.
            if (told_to_wait)
                count_sent_home(t);
            t.patient.outcome_flags = static_cast<uint8_t>(t.patient.outcome_flags | OUTCOME_GAVE_UP);
            send_patient_home(patient);
            return;
        }
    }
    // Still waiting: off blueprint floor, standing, stepping aside or re-arming the timer as in
    // wait_tile.
    if (on_blueprint_floor(thing_cell(t)) && evict_from_blueprint(patient))
        return;
    start_stand_animation(patient);
    if (!step_aside(patient))
        t.timer = ticks_per_cell(t.speed);
}

void patient_enter_room_state(uint16_t patient)
{
    Thing* t = patient_record(patient);
    if (!t)
        return;
    // The room is found by the door cell the patient stands on.
    const Room* r = room_by_door_cell(thing_cell(*t));
    // A patient queuing for one room may stand on the door of another (a
    // queue spreads round its door): only the room it queues for takes it in.
    const uint16_t queued = queue_room_of(*t);
    if (r && queued != 0 && room_record(queued) != r)
        r = nullptr;
    const RoomType* type = r ? room_type(r->kind) : nullptr;
    // Only buildable room kinds whose type is not clickable are walked into from here; otherwise
    // the patient starts wandering.
    if (type && r->kind >= FIRST_BUILDABLE_ROOM && !type->clickable) {
        queue_and_run(patient, WALK_IN_ENTRY, r->door_cell);
        return;
    }
    t->state = PATIENT_WANDER;
}

void patient_wander_state(uint16_t patient) { wait_tile(patient, false); }

void patient_wait_state(uint16_t patient) { wait_tile(patient, true); }

void patient_wait_in_room_state(uint16_t patient)
{
    Thing* t = patient_record(patient);
    if (!t)
        return;
    // wait counts the stay down one per tick; needs are updated only on ticks divisible by 30
    // meanwhile.
    if (t->wait > 0) {
        --t->wait;
        if (game_clock().tick % ROOM_NEEDS_TICKS == 0)
            update_patient_needs(patient);
        return;
    }
    // At zero the stay is abandoned and the next patient step is chosen.
    queue_and_run(patient, ENTRY_ABANDON, 0);
    choose_next_patient_step(0, patient);
}

void person_turn_state(uint16_t person)
{
    Thing* t = thing_record(person);
    if (!t || !is_person(*t))
        return;
    const uint32_t tick = game_clock().tick;
    if (tick % TURN_TICKS == 0) {
        // Facing wraps round the four directions: 3 becomes 0.
        t->facing = static_cast<uint8_t>((t->facing + 1) & 3);
        start_stand_animation(person);
    }
    if (tick % TURN_END_TICKS == 0) {
        // The turn ends in fail_state with the route restarted.
        t->state = t->fail_state;
        restart_route(person);
    }
}

// The quitting player's things in index order: his staff are dismissed,
// his patients sent home.
void clear_out_hospital(int player)
{
    // Indices run from 1 to MAX_THINGS - 1, so index 0 is never visited.
    for (int index = 1; index < MAX_THINGS; ++index) {
        Thing* s = thing_record(static_cast<uint16_t>(index));
        if (s && s->kind == THING_STAFF && s->owner == player) {
            dismiss_staff(static_cast<uint16_t>(index), 0);
            continue;
        }
        if (s && s->kind == THING_OBJECT && s->owner == player) {
            // A machine that can blow up does so now.
            const ObjectType* type = object_type(s->sub_kind);
            if (type && type->machine_flag) {
                // Uses are set to twice the machine's strength just before the blast.
                s->object.uses = 2 * s->object.strength;
                explode_machine(static_cast<uint16_t>(index));
            }
            continue;
        }
        const Thing* t = patient_record(static_cast<uint16_t>(index));
        // Patients vanishing, dying, rising or taken are left as they are; every other patient of
        // the player is sent home.
        if (t && t->owner == player && t->state != PATIENT_VANISH && t->state != PATIENT_DYING &&
            t->state != PATIENT_RISING && t->state != PATIENT_TAKEN)
            send_patient_home(static_cast<uint16_t>(index));
    }
}
