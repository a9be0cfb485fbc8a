/*
 * Dispatches each thing once a tick through a table of handler pointers, with one row per even
 * kind (kind / 2) and one column per state. own_handlers builds the world's part, including the
 * object state handlers, and fills handlers during static initialization. thing_handlers_reset
 * rebuilds that part and then lets the simulation install handlers over it. update_things walks
 * records in index order inside a ThingPass and RoutingPass, doing per-kind bookkeeping before
 * each handler.
 */
#include "game/world/thing_loop.h"

#include <initializer_list>

#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/world/action_sequences.h"
#include "game/world/anim_tables.h"
#include "game/world/animation.h"
#include "game/world/detour_states.h"
#include "game/world/effect_things.h"
#include "game/world/handyman.h"
#include "game/world/interface_hooks.h"
#include "game/world/object_states.h"
#include "game/world/plants.h"
#include "game/world/routing_pass.h"
#include "game/world/scripts.h"
#include "game/world/simulation_hooks.h"
#include "game/world/staff_wander.h"
#include "game/world/status_icons.h"
#include "game/world/thing_pass.h"
#include "game/world/things.h"
#include "game/world/walk_states.h"

namespace {

constexpr int STATE_SLOTS = 256;
// Row 12 is the last, so THING_EFFECT must be the highest even kind the table covers.
static_assert(THING_HANDLER_KINDS == THING_EFFECT / 2 + 1);
constexpr uint8_t STATE_HELICOPTER_HOVERING = 4;

ThingLoopState loop_state;

// Fails for odd or negative kinds, kinds above THING_EFFECT and states outside 0..255. Otherwise
// the row is kind / 2; for example, kind 6 uses row 3.
bool kind_slot(int kind, int state, int& slot)
{
    if (kind < 0 || kind > THING_EFFECT || kind % 2 != 0 || state < 0 || state >= STATE_SLOTS)
        return false;
    slot = kind / 2;
    return true;
}

void step_frame_by_rule(uint16_t thing)
{
    if (Thing* t = thing_record(thing); t && frame_step_due(*t))
        step_frame(*t);
}

// An object in use steps its second frame chain (a worn machine's smoke)
// every tick.
void object_in_use_state(uint16_t object)
{
    Thing* t = thing_record(object);
    // damage_frame 0 means no second chain, and a missing frame record leaves the value unchanged.
    if (!t || t->object.damage_frame == 0)
        return;
    if (const AnimFrame* f = anim_frame(t->object.damage_frame))
        t->object.damage_frame = f->next;
}

// kind is what the loop saw at the top of the iteration. The handler comes from the current kind
// and state, and an empty slot does nothing.
void run_handler(uint16_t thing, uint8_t kind)
{
    const Thing* t = thing_record(thing);
    if (!t || t->kind != kind) // taken away by what ran before it
        return;
    if (ThingHandler h = thing_handler(t->kind, t->state))
        h(thing);
}

void count_thing() { ++loop_state.things_updated; }

// Declared ahead so handlers can be built from it during static initialization, before any update
// runs.
ThingHandlers own_handlers();
ThingHandlers handlers = own_handlers();

// The handlers of the world's own states.
ThingHandlers own_handlers()
{
    ThingHandlers h{};
    const struct {
        uint8_t kind;
        uint8_t state;
        ThingHandler handler;
    } own[] = {
        {THING_PATIENT, STATE_PATIENT_ANIMATE, patient_animate_then_script},
        {THING_PATIENT, STATE_PATIENT_WAIT_PARTNER, patient_wait_partner},
        {THING_PATIENT, STATE_PATIENT_RETRY, patient_retry_complex},
        {THING_STAFF, STATE_STAFF_ANIMATE, staff_animate_then_script},
        {THING_STAFF, STATE_STAFF_WAIT_PARTNER, staff_wait_partner},
        {THING_STAFF, STATE_STAFF_RETRY, staff_retry_complex},
        {THING_STAFF, STATE_STAFF_ON_HIRE_LIST, hire_list_state},
        {THING_STAFF, STATE_STAFF_NEW_ARRIVAL, new_arrival_state},
        {THING_STAFF, STATE_STAFF_SEQUENCE, sequence_state},
        {THING_OBJECT, STATE_OBJECT_IN_USE, object_in_use_state},
        {THING_HELICOPTER, STATE_HELICOPTER_HOVERING, step_frame_by_rule},
        {THING_HELICOPTER, STATE_HELICOPTER_WAITING, noop_helicopter_state},
        // Walking, and the ways round what blocks it.
        {THING_PATIENT, STATE_PATIENT_WALK, patient_walk_state},
        {THING_PATIENT, STATE_PATIENT_WALK_TO_OBJECT, patient_walk_to_object_state},
        {THING_PATIENT, STATE_PATIENT_WALK_TO_QUEUE, patient_walk_to_queue_state},
        {THING_PATIENT, STATE_PATIENT_BOXED_IN, person_boxed_in_state},
        {THING_PATIENT, STATE_PATIENT_LEAVE_BLUEPRINT, person_leave_blueprint_state},
        {THING_PATIENT, STATE_PATIENT_WAIT_FOR_STAFF, patient_wait_for_staff_state},
        {THING_STAFF, STATE_STAFF_WALK_TO_WORK, staff_walk_to_work_state},
        {THING_STAFF, STATE_STAFF_WANDER, staff_wander_state},
        {THING_STAFF, STATE_STAFF_LEAVE_BLUEPRINT, person_leave_blueprint_state},
        {THING_STAFF, STATE_STAFF_BOXED_IN, person_boxed_in_state},
        {THING_DEATH_FIGURE, STATE_DEATH_FIGURE_WALK, death_figure_walk_state},
        {THING_VIP, STATE_VISITOR_WALK, visitor_walk_state},
        {THING_INSPECTOR, STATE_VISITOR_WALK, visitor_walk_state},
        // The handymen's work and the plants they water.
        {THING_STAFF, STATE_HANDYMAN, handyman_state},
        {THING_OBJECT, STATE_OBJECT_PLANT, plant_state},
    };
    // A later entry for the same slot overwrites an earlier one.
    for (const auto& o : own)
        h.table[o.kind / 2][o.state] = o.handler;
    // The objects' and doors' states are the objects' own.
    for (uint8_t kind : {THING_OBJECT, THING_ANIMATED_OBJECT})
        for (int state = 0; state < STATE_SLOTS; ++state)
            if (ObjectHandler handler = object_state_handler(kind, state))
                h.table[kind / 2][state] = handler;
    return h;
}

} // namespace

ThingHandlers& thing_handlers() { return handlers; }

ThingLoopState& thing_loop_state() { return loop_state; }

void thing_loop_state_reset() { loop_state = ThingLoopState{}; }

ThingHandler thing_handler(int kind, int state)
{
    int slot;
    return kind_slot(kind, state, slot) ? handlers.table[slot][state] : nullptr;
}

void set_thing_handler(int kind, int state, ThingHandler handler)
{
    int slot;
    if (kind_slot(kind, state, slot))
        handlers.table[slot][state] = handler;
}

void thing_handlers_reset()
{
    // The world table is rebuilt first so the simulation's handlers land on top of it instead of
    // being wiped.
    handlers = own_handlers();
    simulation_hooks().install_state_handlers();
}

// things_updated and debris are zeroed per call, while debris_most carries over. Record 0 is never
// updated, end is capped at MAX_THINGS, and the walk stops at the first index with no record.
void update_things(int first, int end)
{
    const ThingPass pass;
    const RoutingPass routing_pass;
    loop_state.things_updated = 0;
    loop_state.debris = 0;
    simulation_hooks().census_reset();
    simulation_hooks().census_start();
    if (first < 1)
        first = 1;
    if (end > MAX_THINGS)
        end = MAX_THINGS;
    for (int i = first; i < end; ++i) {
        const Thing* t = thing_record(i);
        if (!t)
            break;
        const uint16_t index = static_cast<uint16_t>(i);
        switch (t->kind) {
        case THING_PATIENT:
            count_thing();
            simulation_hooks().census_patient(index);
            // The icon steps before the handler, so an icon the handler sets this tick starts
            // counting on the next one.
            step_status_icon(index);
            run_handler(index, THING_PATIENT);
            break;
        case THING_STAFF:
            count_thing();
            simulation_hooks().census_staff(index);
            step_status_icon(index);
            simulation_hooks().update_staff_needs(index);
            run_handler(index, THING_STAFF);
            break;
        case THING_OBJECT:
            count_thing();
            simulation_hooks().census_object(index);
            step_status_icon(index);
            run_handler(index, THING_OBJECT);
            break;
        case THING_ANIMATED_OBJECT:
            count_thing();
            // Animated objects dispatch only while swinging as a door; in any other state they
            // only step frames.
            if (t->state == STATE_DOOR_SWING)
                run_handler(index, THING_ANIMATED_OBJECT);
            else
                step_frame_by_rule(index);
            break;
        case THING_DEATH_FIGURE:
        case THING_RAT:
        case THING_HELICOPTER:
        case THING_VIP:
        case THING_INSPECTOR:
            count_thing();
            run_handler(index, t->kind);
            break;
        case THING_DEBRIS:
            count_thing();
            ++loop_state.debris;
            if (loop_state.debris > loop_state.debris_most)
                loop_state.debris_most = loop_state.debris;
            simulation_hooks().update_debris(index);
            break;
        case THING_FLOATING_NUMBER:
            count_thing();
            update_floating_number(index);
            break;
        default: // free, effects (the renderer plays them) and kinds never used
            break;
        }
    }
    simulation_hooks().census_finish();
}

// Waits until the clock passes leave_hire_list_tick. If the local player holds the applicant, a
// single-player game keeps waiting. A network game takes it out of the hand and resets the cursor
// instead, so the entry is freed at once.
void hire_list_state(uint16_t applicant)
{
    const Thing* t = thing_record(applicant);
    if (!t || game_clock().tick <= static_cast<uint32_t>(t->staff.leave_hire_list_tick))
        return;
    Rodadezi* local = rodadezi_record(local_player());
    const bool carried = local && local->held_thing == applicant;
    if (carried && !is_network_game())
        return; // put down first
    if (carried) {
        local->held_thing = 0;
        local->held_thing_cell = 0;
        interface_hooks().set_cursor_for_action(ACTION_NONE);
    }
    simulation_hooks().free_hire_list_entry(applicant);
}

// Takes the new member off its cell list and onto the hire list. The state change makes this run
// only once, and arrival_tick keeps the clock's low 16 bits.
void new_arrival_state(uint16_t staff)
{
    Thing* t = thing_record(staff);
    if (!t)
        return;
    unlink_thing_from_tile(staff);
    t->state = STATE_STAFF_ON_HIRE_LIST;
    t->staff.arrival_tick = static_cast<uint16_t>(game_clock().tick);
    simulation_hooks().count_hire_list_arrival(staff);
}
