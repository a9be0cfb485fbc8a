/*
 * Runs the per-tick walking states of patients, staff, the death figure and visitors through one
 * walk routine chosen by a Walker kind. walk_timer_runs moves the walker by its speed each tick
 * until its timer runs out. Then walk checks for pauses, resets the timer to one cell's ticks and
 * asks route_step for a direction, an arrival, a wait or a failure. Arrivals go to arrive and
 * failures to blocked, where each kind runs its script or a simulation hook. arrives_early lets
 * patients heading for a busy object or a queue stop short of the destination.
 */
#include "game/world/walk_states.h"

#include <cstdlib>

#include "game/core/ticks.h"
#include "game/world/anim_tables.h"
#include "game/world/animation.h"
#include "game/world/blueprints.h"
#include "game/world/handyman.h"
#include "game/world/map.h"
#include "game/world/object_states.h"
#include "game/world/person_animations.h"
#include "game/world/queues.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/script_ops.h"
#include "game/world/scripts.h"
#include "game/world/simulation_hooks.h"
#include "game/world/things.h"
#include "game/world/tile_tables.h"

namespace {

// The kind chooses which checks run and what arriving or being blocked does.
enum class Walker { patient, patient_to_object, patient_to_queue, death_figure, staff, visitor };

// The death figure and visitors are neither evicted from blueprints nor stopped for needs.
bool has_pauses(Walker w) { return w != Walker::death_figure && w != Walker::visitor; }
bool is_patient_walk(Walker w)
{
    return w == Walker::patient || w == Walker::patient_to_object || w == Walker::patient_to_queue;
}

bool is_object(const Thing& t) { return t.kind == THING_OBJECT || t.kind == THING_ANIMATED_OBJECT; }

// Within `reach` cells of the destination along both axes.
bool near_destination(const Thing& t, int reach)
{
    // Positions are in 1/256 of a cell, so >> 8 gives the cell; e.g. x 0x0A80 is column 10, which
    // is within reach 2 of dest_x 12.
    return std::abs((t.x >> 8) - t.dest_x) <= reach && std::abs((t.y >> 8) - t.dest_y) <= reach;
}

// Arriving where a patient's script sent it.
void patient_arrives(uint16_t patient, Thing& t)
{
    // A script with nothing to do parks the patient in the delay state for 200 ticks. A timer of 0
    // makes the next tick decide again.
    if (run_patient_script(patient) == SCRIPT_IDLE) {
        t.state = STATE_PATIENT_DELAY;
        t.wait = PATIENT_DELAY_TICKS;
    }
    t.timer = 0;
}

void forget_script(Thing& t)
{
    t.script_pc = 0;
    t.next_entry = 0;
    t.third_entry = 0;
}

// A patient arriving at the room whose queue it walks to.
void join_room(uint16_t patient, Thing& t, uint16_t room)
{
    Room& r = *room_record(room);
    if (r.kind != ROOM_RECEPTION) {
        // A room of the wrong kind for the patient's current step, or a room without a door, sends
        // the patient back to reception with its script forgotten.
        if (r.kind != simulation_hooks().expertise_room_kind(t.patient.step) || r.door_cell == 0) {
            leave_room_queue(patient); // off the incoming count
            forget_script(t);
            simulation_hooks().send_patient_to_reception(patient);
            return;
        }
        // The patient must be within a random reach of the door along both axes. Farther away, the
        // route is pointed at the door and the patient keeps walking.
        const int join = game_clock().random_six;
        if (std::abs((t.x >> 8) - cell_column(r.door_cell)) > join || std::abs((t.y >> 8) - cell_row(r.door_cell)) > join) {
            set_route_destination(patient, r.door_cell);
            return;
        }
    }
    t.room_on_way = 0;
    forget_script(t);
    join_queue_back(patient, room);
    // Reception keeps the patient standing in the queue; any other room calls staff, and the
    // patient waits to be called in.
    if (r.kind == ROOM_RECEPTION) {
        t.state = STATE_PATIENT_AT_RECEPTION;
        start_stand_animation(patient);
    } else {
        simulation_hooks().call_staff_for_patient(patient, room);
        t.state = STATE_PATIENT_ENTER_ROOM;
    }
    t.timer = 0;
}

// A route step that counts as arriving before the destination is reached.
bool arrives_early(const Thing& t, Walker w)
{
    // A patient heading for an object that is gone, is not an object, is busy or is off the map
    // stops within a random 1..4 cells, so its script deals with the object being in use.
    if (w == Walker::patient_to_object) {
        const Thing* target = thing_record(t.target);
        const bool in_use =
            !target || !is_object(*target) || target->object.busy || target->state == STATE_OBJECT_OFF_MAP;
        return in_use && near_destination(t, game_clock().random_one_to_four);
    }
    // A patient heading for reception, or for a queue that already has people in it, arrives once
    // within random_six cells instead of walking all the way.
    if (w == Walker::patient_to_queue) {
        const Room* r = room_index_ok(t.room_on_way) ? room_record(t.room_on_way) : nullptr;
        return r && (r->kind == ROOM_RECEPTION || r->queue_length > 0) && near_destination(t, game_clock().random_six);
    }
    return false;
}

void arrive(uint16_t walker, Thing& t, Walker w)
{
    switch (w) {
    case Walker::patient:
    case Walker::patient_to_object:
        patient_arrives(walker, t);
        break;
    case Walker::patient_to_queue:
        // A room id that is invalid, or of kind 0, falls back to running the script, as for a
        // plain walk.
        if (room_index_ok(t.room_on_way) && room_record(t.room_on_way)->kind != 0)
            join_room(walker, t, t.room_on_way);
        else
            patient_arrives(walker, t);
        break;
    case Walker::death_figure:
        simulation_hooks().death_figure_take_patient(walker);
        break;
    case Walker::staff:
        t.room_on_way = 0;
        run_staff_script(walker);
        t.timer = 0;
        break;
    case Walker::visitor:
        simulation_hooks().vip_walk_target(walker);
        t.state = t.visitor.next_state;
        break;
    }
}

// The route cannot go on (no route, or walled in).
void blocked(uint16_t walker, Thing& t, Walker w, int d)
{
    switch (w) {
    case Walker::patient_to_object:
        // With no route to a real object, the use is run as failed: busy is forced to 1 for the
        // script run and then restored.
        if (Thing* target = thing_record(t.target); d == ROUTE_NO_ROUTE && target && is_object(*target)) {
            // The use fails through the script's failure rule.
            const uint8_t busy = target->object.busy;
            target->object.busy = 1;
            run_patient_script(walker);
            target->object.busy = busy;
            break;
        }
        simulation_hooks().check_person_in_new_room(walker);
        break;
    case Walker::patient:
    case Walker::patient_to_queue:
        simulation_hooks().check_person_in_new_room(walker);
        break;
    case Walker::staff:
        // A staff member with a failure state takes it when there is no route; otherwise the
        // simulation checks where the staff member is.
        if (d == ROUTE_NO_ROUTE && t.fail_state != 0)
            script_failed(walker, true);
        else
            simulation_hooks().check_staff_in_new_room(walker);
        break;
    case Walker::visitor:
        t.state = STATE_VISITOR_LEAVE;
        break;
    case Walker::death_figure: // tries again at the next decision
        break;
    }
}

void walk(uint16_t walker, Walker w)
{
    Thing* p = thing_record(walker);
    if (!p)
        return;
    Thing& t = *p;
    // Dead patients (health 0 or below) do nothing in these two states.
    if ((w == Walker::patient_to_object || w == Walker::patient_to_queue) && t.patient.health <= 0)
        return;
    // Mid-cell, the tick is only a move.
    if (walk_timer_runs(walker))
        return;
    if (has_pauses(w)) {
        if (on_blueprint_floor(thing_cell(t)) && evict_from_blueprint(walker))
            return;
        if (is_patient_walk(w)) {
            simulation_hooks().update_patient_needs(walker);
            if (simulation_hooks().choose_nearby_object(walker))
                return;
        }
    }
    // The timer is set before the step, so a blocked death figure waits one cell's ticks before it
    // retries.
    t.timer = ticks_per_cell(t.speed);
    int d = route_step(walker);
    // Only real directions (0 up to ROUTE_ARRIVED) can be turned into an arrival.
    if (d >= 0 && d < ROUTE_ARRIVED && arrives_early(t, w))
        d = ROUTE_ARRIVED;
    // ROUTE_WAIT is handled before the d < 0 branch; a timer of 0 retries on the next tick while
    // the walker stands.
    if (d == ROUTE_WAIT) {
        start_stand_animation(walker);
        t.timer = 0;
        return;
    }
    if (d == ROUTE_ARRIVED) {
        arrive(walker, t, w);
        return;
    }
    if (d < 0) {
        blocked(walker, t, w, d);
        return;
    }
    walk_towards(walker, d);
}

} // namespace

// A cell is 256 units, so e.g. speed 32 takes 8 ticks. Speed 0 gives 1 instead of dividing by
// zero.
int16_t ticks_per_cell(uint8_t speed) { return static_cast<int16_t>(speed ? 256 / speed : 1); }

void move_on(uint16_t walker)
{
    const Thing* t = thing_record(walker);
    if (!t || t->facing >= 4)
        return;
    // The coordinates are cast back to 16 bits, so a move past 65535 wraps around.
    move_thing(walker, static_cast<uint16_t>(t->x + t->speed * DIRECTION_DX[t->facing]),
               static_cast<uint16_t>(t->y + t->speed * DIRECTION_DY[t->facing]));
}

bool walk_timer_runs(uint16_t walker)
{
    Thing* t = thing_record(walker);
    if (!t)
        return false;
    if (frame_step_due(*t))
        step_frame(*t);
    // With speed 32, walk sets the timer to 8 and walk_towards moves once. The next 7 ticks count
    // the timer down from 7 to 1 and move each time, and the 8th reaches 0 and returns false. So 8
    // moves of 32 cross exactly 256 units, one cell.
    if (--t->timer > 0) {
        move_on(walker);
        return true;
    }
    return false;
}

void walk_towards(uint16_t walker, int d)
{
    Thing* t = thing_record(walker);
    if (!t)
        return;
    // The walk animation restarts only on a turn or from the stand frame, so a straight walk keeps
    // its frames running.
    if (d != t->facing || shows_stand_frame(walker)) {
        t->facing = static_cast<uint8_t>(d);
        start_walk_animation(walker);
    }
    move_on(walker);
}

bool shows_stand_frame(uint16_t walker)
{
    const Thing* t = thing_record(walker);
    const int animation = t ? stand_animation(walker) : NO_ANIMATION;
    if (animation == NO_ANIMATION)
        return false;
    // Stand animations are laid out one per facing, so animation + facing selects the one for this
    // direction.
    const AnimStart* start = anim_start(static_cast<uint32_t>(animation) + t->facing);
    return start && t->frame == start->frame;
}

bool on_blueprint_floor(int cell)
{
    const MapCell* c = map_cell(cell);
    // This is an equality test, not a bit test: only codes whose flags are exactly BLOCK_BLUEPRINT
    // (23..39) count.
    return c && block_flags(c->floor) == BLOCK_BLUEPRINT;
}

void patient_walk_state(uint16_t patient) { walk(patient, Walker::patient); }

void patient_walk_to_object_state(uint16_t patient) { walk(patient, Walker::patient_to_object); }

void patient_walk_to_queue_state(uint16_t patient) { walk(patient, Walker::patient_to_queue); }

void death_figure_walk_state(uint16_t figure) { walk(figure, Walker::death_figure); }

void staff_walk_to_work_state(uint16_t staff)
{
    const Thing* t = thing_record(staff);
    // Handymen look for litter on every tick, including mid-cell ticks, before the common walk
    // runs.
    if (t && t->sub_kind == STAFF_KIND_HANDYMAN)
        note_nearby_litter(staff);
    walk(staff, Walker::staff);
}

void visitor_walk_state(uint16_t visitor) { walk(visitor, Walker::visitor); }
