/*
 * Runs idle staff each tick. staff_wander_state sends handymen to their own state, counts idle
 * nurses and checks resignation. It then acts on step_count: 0 is a timed pause, 1..4 are legs of
 * a back-and-forth line, 5 is a random leg, and anything higher asks decide to run. decide offers
 * work, rest and calls through the simulation hooks, and draws a new leg or pause only when all of
 * them refuse. wander_step checks a leg's target cell and sets the step_count that follows it, and
 * walk_leg drives the route until the leg ends.
 */
#include "game/world/staff_wander.h"

#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/world/animation.h"
#include "game/world/blueprints.h"
#include "game/world/handyman.h"
#include "game/world/map.h"
#include "game/world/object_search.h"
#include "game/world/object_types.h"
#include "game/world/person_animations.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/simulation_hooks.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "game/world/walk_states.h"

namespace {

constexpr uint8_t STAFF_KIND_NURSE = 0;
constexpr uint8_t STAFF_KIND_RECEPTIONIST = 3;
// When set, decide tries the staff room before it answers calls.
constexpr uint8_t STAFF_FLAG_TO_REST = 0x01;
constexpr uint8_t STAFF_FLAGS_CLEARED_ON_DECIDING = 0x10 | 0x40;
constexpr int LEG = 3;
constexpr uint32_t LEG_GOES_ON = 85; // percent
// A pause lasts PAUSE_SHORTEST plus a draw of 0..PAUSE_SPREAD-1 ticks, so 20..49 ticks.
constexpr int16_t PAUSE_SHORTEST = 20;
constexpr uint32_t PAUSE_SPREAD = 30;
// Random legs draw each axis as game_random() % 7 minus 3, giving -3..3.
constexpr int RANDOM_LEG_REACH = 3;

// The leg that goes on from each leg of a line: south, east, north, west
// turn back the way they came.
struct Leg {
    int dx, dy, next;
};
// Indexed by step_count, with row 0 unused. A member sent off by wander_step(0, LEG, 3) has
// step_count 3 on arrival, so continuing walks NEXT_LEG[3] (0, -3) and sets 1, and row 1 (0, +3)
// sets 3 again.
constexpr Leg NEXT_LEG[5] = {{0, 0, 0}, {0, LEG, 3}, {LEG, 0, 4}, {0, -LEG, 1}, {-LEG, 0, 2}};

// False when the owner has no Rodadezi record; otherwise true only when tiredness is strictly
// above the owner's rest threshold.
bool wants_rest(const Thing& t)
{
    const Rodadezi* h = rodadezi_record(t.owner);
    return h && t.staff.tiredness > static_cast<int>(h->policy_rest_threshold);
}

// Each hook returns true when it has taken the member over, and the first such hook ends the
// decision. The order therefore sets the priority: vaccination (nurses only), a requested rest, a
// call, then rest from tiredness.
void decide(uint16_t staff, Thing& t)
{
    t.staff.staff_flags = static_cast<uint8_t>(t.staff.staff_flags & ~STAFF_FLAGS_CLEARED_ON_DECIDING);
    if (t.sub_kind == STAFF_KIND_NURSE && simulation_hooks().assign_vaccination_job(staff))
        return;
    if ((t.staff.staff_flags & STAFF_FLAG_TO_REST) && simulation_hooks().send_staff_to_staff_room(staff))
        return;
    if (simulation_hooks().staff_answer_call(staff))
        return;
    if (wants_rest(t) && simulation_hooks().send_staff_to_staff_room(staff))
        return;
    const bool goes_on = game_random() % 100 < LEG_GOES_ON;
    // Only legs 1..4 can go on; a random leg (5) or a pause (0) always draws anew. Example: a draw
    // of 84 goes on, 85 does not.
    if (goes_on && t.step_count >= 1 && t.step_count <= 4) {
        const Leg& leg = NEXT_LEG[t.step_count];
        wander_step(staff, leg.dx, leg.dy, leg.next);
        return;
    }
    // Because this is set first, a refused wander_step leaves WANDER_DECIDE in place and the next
    // tick decides again.
    t.step_count = WANDER_DECIDE;
    start_stand_animation(staff);
    // The bands over 0..99 are: 0..14 pause (15 chances), then four straight legs setting
    // step_count 1, 2, 3, 4 (8 chances each), then 47..99 random leg (53 chances).
    const uint32_t d = game_random() % 100;
    if (d <= 14) {
        t.step_count = WANDER_PAUSE;
        t.timer = static_cast<int16_t>(PAUSE_SHORTEST + static_cast<int>(game_random() % PAUSE_SPREAD));
    } else if (d < 23) {
        wander_step(staff, 0, -LEG, 1);
    } else if (d <= 30) {
        wander_step(staff, -LEG, 0, 2);
    } else if (d < 39) {
        wander_step(staff, 0, LEG, 3);
    } else if (d < 47) {
        wander_step(staff, LEG, 0, 4);
    } else {
        const int dx = static_cast<int>(game_random() % (2 * RANDOM_LEG_REACH + 1)) - RANDOM_LEG_REACH;
        const int dy = static_cast<int>(game_random() % (2 * RANDOM_LEG_REACH + 1)) - RANDOM_LEG_REACH;
        wander_step(staff, dx, dy, WANDER_RANDOM);
    }
}

// A receptionist of a hospital with a reception room and a free desk goes
// to take it.
bool receptionist_takes_desk(uint16_t staff, Thing& t)
{
    if (t.sub_kind != STAFF_KIND_RECEPTIONIST || !list_head(t.owner, LIST_FIRST_ROOM + ROOM_RECEPTION) ||
        !find_nearest_free_object(staff, OBJECT_RECEPTION_DESK))
        return false;
    t.state = STATE_RECEPTIONIST_FIND_DESK;
    return true;
}

// A leg: the walk step with the idle staff's own checks.
void walk_leg(uint16_t staff, Thing& t)
{
    if (walk_timer_runs(staff))
        return;
    if (receptionist_takes_desk(staff, t))
        return;
    if (on_blueprint_floor(thing_cell(t)) && evict_from_blueprint(staff))
        return;
    if (simulation_hooks().check_staff_resignation(staff))
        return;
    // The per-cell walk time is set before routing; the wait branch below replaces it with 0.
    t.timer = ticks_per_cell(t.speed);
    const int d = route_step(staff);
    if (d == ROUTE_WAIT) {
        start_stand_animation(staff);
        t.timer = 0;
        return;
    }
    // A finished leg and an impossible one are treated alike: decide picks what comes next in the
    // same tick.
    if (d == ROUTE_ARRIVED || d == ROUTE_NO_ROUTE) {
        t.timer = 1;
        decide(staff, t);
        return;
    }
    if (d == ROUTE_BOXED_IN) {
        simulation_hooks().check_staff_in_new_room(staff);
        return;
    }
    walk_towards(staff, d);
}

} // namespace

void staff_wander_state(uint16_t staff)
{
    Thing* p = thing_record(staff);
    if (!p || p->kind != THING_STAFF)
        return;
    Thing& t = *p;
    if (t.sub_kind == STAFF_KIND_HANDYMAN) {
        t.state = STATE_HANDYMAN;
        t.step_count = 0;
        return;
    }
    if (t.sub_kind == STAFF_KIND_NURSE)
        simulation_hooks().count_idle_nurse(t.owner);
    if (simulation_hooks().check_staff_resignation(staff))
        return;
    // Example: timer 20 reaches 0 on the 20th tick, and decide runs then.
    if (t.step_count == WANDER_PAUSE) {
        if (on_blueprint_floor(thing_cell(t)) && evict_from_blueprint(staff))
            return;
        if (--t.timer <= 0)
            decide(staff, t);
    } else if (t.step_count <= WANDER_RANDOM) {
        walk_leg(staff, t);
    } else {
        decide(staff, t);
    }
}

// Positions are 8.8 fixed point, so x 0x0A80 with dx 3 tests column 13. owner_bits must equal the
// owner's single bit, so a cell shared with another owner refuses the leg.
int wander_step(uint16_t person, int dx, int dy, int next)
{
    Thing* t = thing_record(person);
    if (!t)
        return 0;
    const int x = (t->x >> 8) + dx, y = (t->y >> 8) + dy;
    const int to_x = t->dest_x + dx, to_y = t->dest_y + dy;
    const MapCell* c = map_cell_at(x, y);
    // owner & 3 maps owners 0..3 to bits 1, 2, 4, 8.
    const uint8_t owner = static_cast<uint8_t>(1u << (t->owner & 3));
    if (!c || (c->flags & (CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE)) || c->owner_bits != owner ||
        room_at_tile(cell_index(x, y)) || !on_map(to_x, to_y)) {
        t->step_count = WANDER_DECIDE;
        return 0;
    }
    t->dest_x = static_cast<uint8_t>(to_x);
    t->dest_y = static_cast<uint8_t>(to_y);
    start_walk_animation(person);
    restart_route(person);
    t->timer = 1;
    t->step_count = static_cast<uint8_t>(next);
    return 1;
}
