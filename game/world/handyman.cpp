/*
 * Runs a handyman as a state machine on its step_count. handyman_state calls one stage function
 * per call; stage 0 looks for work, and each later stage sets the next stage, queues a script
 * entry and sets return_state to STATE_HANDYMAN, so that control comes back here when the script
 * ends, with fail_state choosing where a broken script lands. Work comes from the hospital's
 * repair and plant job lists and from litter near the handyman, two cells of which
 * note_nearby_litter keeps in litter_cell_1 and litter_cell_2. A room being repaired moves from
 * ROOM_REPAIR_CALLED to ROOM_UNDER_REPAIR to ROOM_READY, and finished watering updates the local
 * player's plant totals.
 */
#include "game/world/handyman.h"

#include <algorithm>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/world/action_sequences.h"
#include "game/world/animation.h"
#include "game/world/jobs.h"
#include "game/world/map.h"
#include "game/world/object_states.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/plants.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/scripts.h"
#include "game/world/simulation_hooks.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"

namespace {

constexpr uint8_t STATE_STAFF_LEAVE_ROOM = 54;
constexpr uint8_t STAFF_FLAG_TO_REST = 0x01;
constexpr uint8_t STAFF_KIND_NURSE = 0;
constexpr uint8_t STAFF_KIND_DOCTOR = 1;
constexpr uint8_t STAFF_KIND_FIFTH = 4;
constexpr uint8_t LITTER_NONE = 0;
// Litter values 7 and 8 are never swept; sweepable leaves them out along with no litter.
constexpr uint8_t LITTER_LASTING_1 = 7; // never swept
constexpr uint8_t LITTER_LASTING_2 = 8;
// With a repair priority of 20 the least is 80 * 3 / 4 = 60.
constexpr int REPAIR_PRIORITY_SCALE = 100; // (100 - repair priority) x 3 / 4 is the least a job asks
// The tasks are tried lowest score first, so once the lowest untried score reaches this, no task
// is tried.
constexpr uint32_t SCORE_NOT_TRIED = 1000000;
constexpr int WANDER_REACH = 7;
// reach = max(1, 10 - skill / 100): a skill of 350 looks 7 cells around.
constexpr int SIGHT_MOST = 10; // cells a handyman of no skill looks around itself

// The cells a handyman sweeps first: its own, then its neighbours.
constexpr int SWEEP_ORDER[][2] = {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}};

// The order matches the scores array in look_for_work.
enum Task { TASK_LITTER, TASK_PLANTS, TASK_REPAIRS, TASKS };

Thing* handyman_thing(uint16_t handyman)
{
    Thing* t = thing_record(handyman);
    return t && t->kind == THING_STAFF ? t : nullptr;
}

Rodadezi* hospital_of(const Thing& t) { return rodadezi_record(t.owner); }

Room* room_of(int index) { return room_index_ok(index) ? room_record(index) : nullptr; }

// Cells are compared with ==, so only a cell whose owner_bits is exactly this one bit counts as
// the handyman's own.
uint8_t owner_bit(const Thing& t) { return static_cast<uint8_t>(1u << (t.owner & 3)); }

bool sweepable(int cell)
{
    const MapCell* c = map_cell(cell);
    if (!c)
        return false;
    const uint8_t litter = c->tile_bits & TILE_LITTER_MASK;
    return litter != LITTER_NONE && litter != LITTER_LASTING_1 && litter != LITTER_LASTING_2;
}

// The cell (column + dx, row + dy) from the thing's, or -1 off the map.
int cell_beside(const Thing& t, int dx, int dy)
{
    // The high byte of the position is the cell's column or row.
    const int x = (t.x >> 8) + dx, y = (t.y >> 8) + dy;
    return on_map(x, y) ? cell_index(x, y) : -1;
}

// Queues the entry (a cell of 0 keeps the destination) and runs the
// script; the handyman comes back to state 60 when it ends.
void run_entry(uint16_t handyman, int entry, int cell = 0)
{
    // return_state is set before queueing so that the script ends back in the handyman's state.
    if (Thing* t = thing_record(handyman))
        t->return_state = STATE_HANDYMAN;
    queue_script_entry(handyman, entry, cell);
    run_staff_script(handyman);
}

void mark_repair_called(Room& r)
{
    // A room already under repair is not stepped back.
    if (r.state != ROOM_UNDER_REPAIR)
        r.state = ROOM_REPAIR_CALLED;
}

int squared_cells(int a, int b)
{
    // Squared distances are enough for comparing, so no root is taken.
    const int dx = cell_column(a) - cell_column(b), dy = cell_row(a) - cell_row(b);
    return dx * dx + dy * dy;
}

// Stage 0.
void look_for_work(uint16_t handyman, Thing& t)
{
    if (simulation_hooks().check_staff_resignation(handyman))
        return;
    Rodadezi* h = hospital_of(t);
    if (!h)
        return;
    // The handyman goes to rest when flagged or tired past the hospital's threshold, but only if
    // sending it succeeds; otherwise work goes on.
    if (((t.staff.staff_flags & STAFF_FLAG_TO_REST) ||
         t.staff.tiredness > static_cast<int>(h->policy_rest_threshold)) &&
        simulation_hooks().send_staff_to_staff_room(handyman))
        return;
    // Inside a room: the first used machine found in the room's chain is put on the repair list,
    // then a job in this room is taken or the handyman leaves. Either way nothing else is tried
    // this call.
    if (Room* r = room_of(static_cast<int>(t.room))) {
        // A used machine in the room goes on the list first.
        int index = r->first_object;
        for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
            const Thing* o = thing_record(index);
            if (!o)
                break;
            const ObjectType* type = object_type(o->sub_kind);
            if (o->kind == THING_OBJECT && type && type->machine_flag && o->object.uses > 0) {
                if (Rodadezi* owner = rodadezi_record(o->owner))
                    update_job_list(owner->repair_jobs, static_cast<uint16_t>(index), PRIORITY_USED_MACHINE);
                break;
            }
            index = o->object.next_object;
        }
        if (take_job(h->repair_jobs, handyman, static_cast<uint16_t>(t.room), 0)) {
            t.step_count = JOB_IN_MACHINE_ROOM;
            mark_repair_called(*r);
        } else {
            t.state = STATE_STAFF_LEAVE_ROOM;
        }
        return;
    }
    // Outside a room, any pending repair job is tried before the scored tasks.
    if (highest_job_priority(h->repair_jobs) != 0 && take_repair_job(handyman))
        return;

    // The task done least against its priority is tried first.
    const uint32_t scores[TASKS] = {
        static_cast<uint32_t>(t.staff.jobs_swept) * 100u / (t.staff.handyman_priority[0] + 1u),
        static_cast<uint32_t>(t.staff.jobs_watered) * 1000u / (t.staff.handyman_priority[1] + 1u),
        static_cast<uint32_t>(t.staff.jobs_repaired) * 2000u / (t.staff.handyman_priority[2] + 1u),
    };
    bool tried[TASKS] = {};
    for (int round = 0; round < TASKS; ++round) {
        int task = -1;
        // The lowest untried score wins; a tie goes to the earlier task, since the test is strict.
        for (int k = 0; k < TASKS; ++k)
            if (!tried[k] && (task < 0 || scores[k] < scores[task]))
                task = k;
        if (scores[task] >= SCORE_NOT_TRIED)
            break;
        tried[task] = true;
        const int set_off = task == TASK_LITTER   ? take_litter_job(handyman)
                            : task == TASK_PLANTS ? take_plant_job(handyman)
                                                  : take_repair_job(handyman);
        if (set_off)
            return;
    }

    // With no task set off, the handyman wanders by -7 to 7 cells on each axis, into a cell of its
    // own that it can walk to; otherwise it stays idle and tries again next call.
    const int dx = static_cast<int>(game_random() % (2 * WANDER_REACH + 1)) - WANDER_REACH;
    const int dy = static_cast<int>(game_random() % (2 * WANDER_REACH + 1)) - WANDER_REACH;
    const int goal = cell_beside(t, dx, dy);
    const MapCell* c = map_cell(goal);
    if (c && c->owner_bits == owner_bit(t) && can_walk_to(handyman, goal)) {
        t.fail_state = STATE_HANDYMAN;
        run_entry(handyman, ENTRY_WALK, goal);
    }
}

// Stage 5: the handyman has reached the plant.
void reach_plant(uint16_t handyman, Thing& t)
{
    const uint16_t plant = t.target;
    Thing* p = thing_record(plant);
    // The job comes off the owner's list before any test, so even a failed visit drops it.
    if (p && p->kind == THING_OBJECT)
        if (Rodadezi* owner = rodadezi_record(p->owner))
            remove_job(owner->plant_jobs, plant);
    if (!p || p->object.busy == 1 || p->kind != THING_OBJECT || p->sub_kind != OBJECT_PLANT ||
        p->state != STATE_OBJECT_PLANT || !beside_plant_use_edge(handyman, plant)) {
        t.state = STATE_STAFF_LEAVE_ROOM;
        return;
    }
    // Marking the plant busy makes a second handyman's test above fail.
    p->object.busy = 1;
    t.facing = static_cast<uint8_t>(direction_to_thing(plant, handyman));
    t.fail_state = STATE_STAFF_LEAVE_ROOM;
    t.step_count = JOB_WATERING;
    run_entry(handyman, ENTRY_HANDYMAN_WATER);
    // A negative after_frame, read as signed, starts from 0.
    if (static_cast<int16_t>(p->object.after_frame) < 0)
        p->object.after_frame = 0;
    show_start_row(plant, static_cast<uint32_t>(check_anim_frame(ANIM_PLANT_WATERED, plant)));
    // The watered animation is advanced PLANT_DRY_FRAMES frames less one for each PLANT_WATER_STEP
    // of water missing; a negative count advances none.
    const int steps = PLANT_DRY_FRAMES - (PLANT_WATER_FULL - plant_water(plant)) / PLANT_WATER_STEP;
    for (int i = 0; i < steps; ++i)
        step_frame(*p);
    p->state = STATE_PLANT_WATERED;
}

// Stage 6: every other tick the plant shows its next frame, until its
// watering is complete.
void water_plant(uint16_t handyman, Thing& t)
{
    // Odd ticks are skipped, so the frames advance on even ticks only.
    if (game_clock().tick & 1)
        return;
    const uint16_t plant = t.target;
    Thing* p = thing_record(plant);
    if (!p || p->kind != THING_OBJECT || p->sub_kind != OBJECT_PLANT) {
        t.step_count = JOB_IDLE;
        return;
    }
    step_frame(*p);
    if (!frame_completes_cycle(p->frame))
        return;
    p->object.busy = 0;
    show_start_row(plant, static_cast<uint32_t>(check_anim_frame(ANIM_PLANT, plant)));
    p->state = STATE_OBJECT_PLANT;
    ObjectState& s = object_state();
    const bool local = is_local_player(p->owner);
    if (local) {
        const int water = plant_water(plant);
        // The total gains PLANT_TOTAL_STEP less (2 * water + 80) / 16, so water 0 loses 5. It
        // stays between 0 and PLANT_TOTAL_STEP per local plant.
        const int32_t total = s.plant_total + PLANT_TOTAL_STEP - (2 * water + 80) / 16;
        s.plant_total = std::clamp<int32_t>(total, 0, PLANT_TOTAL_STEP * s.local_plants);
    }
    p->object.after_frame = static_cast<uint16_t>(PLANT_WATER_FULL);
    t.step_count = JOB_IDLE;
    t.staff.jobs_watered = static_cast<uint16_t>(t.staff.jobs_watered + 1);
    t.return_state = STATE_HANDYMAN;
    // The leave-room entry is queued behind the watered one, and the script runs only when
    // queueing the first entry returned true.
    const bool started = queue_script_entry(handyman, ENTRY_HANDYMAN_WATERED, 0);
    if (const Room* r = room_of(static_cast<int>(t.room)))
        queue_script_entry(handyman, ENTRY_OUT_OF_ROOM, r->door_cell_2);
    if (started)
        run_staff_script(handyman);
    // The local count of dry plants never goes below 0.
    if (local && s.local_dry_plants > 0)
        --s.local_dry_plants;
}

// Stage 8: in the room of the machine.
void enter_machine_room(uint16_t handyman, Thing& t)
{
    Room* r = room_of(static_cast<int>(t.room));
    Rodadezi* h = hospital_of(t);
    if (!r || !h) {
        t.step_count = JOB_IDLE;
        return;
    }
    // With the room under repair, the handyman goes to the machine whose job it holds.
    if (r->state == ROOM_UNDER_REPAIR) {
        t.step_count = JOB_AT_MACHINE;
        t.fail_state = STATE_STAFF_LEAVE_ROOM;
        t.target = find_job_of_handyman(h->repair_jobs, handyman);
        run_entry(handyman, ENTRY_HANDYMAN_TO_MACHINE);
        return;
    }
    const int room = static_cast<int>(t.room);
    // The room turns under repair only once no nurse, doctor or staff of kind 4 is left; the next
    // call then takes the branch above.
    if (!find_person_in_room(room, THING_STAFF, STAFF_KIND_DOCTOR) &&
        !find_person_in_room(room, THING_STAFF, STAFF_KIND_NURSE) &&
        !find_person_in_room(room, THING_STAFF, STAFF_KIND_FIFTH)) {
        r->state = ROOM_UNDER_REPAIR;
        return;
    }
    // Somebody still works there: the handyman steps about until they go.
    if (r->width == 0 || r->height == 0)
        return;
    // A random cell in the room's rectangle is picked; the handyman's own cell or one it cannot
    // reach is skipped until the next call.
    const int dy = static_cast<int>(game_random() % r->height);
    const int dx = static_cast<int>(game_random() % r->width);
    const int x = cell_column(r->top_left_cell) + dx, y = cell_row(r->top_left_cell) + dy;
    if (!on_map(x, y) || cell_index(x, y) == thing_cell(t) || !can_walk_to(handyman, cell_index(x, y)))
        return;
    t.fail_state = STATE_HANDYMAN;
    run_entry(handyman, ENTRY_WALK, cell_index(x, y));
}

// Stage 9: at the machine.
void start_repair(uint16_t handyman, Thing& t)
{
    Thing* m = thing_record(t.target);
    if (!m || m->kind != THING_OBJECT) {
        t.step_count = JOB_REPAIRED;
        return;
    }
    clear_status_icon(t.target, ICON_REPAIR);
    const ObjectType* type = object_type(m->sub_kind);
    // A sequence is played only for a machine with a nonzero machine number.
    if (type && type->machine_number != 0)
        start_random_sequence(handyman, type->machine_number, STATE_HANDYMAN);
    // One of the three smoke slots, chosen at random, is cleared.
    m->object.smoke[game_random() % 3] = 0;
    t.step_count = JOB_REPAIRED;
}

// Stage 10: the repair is done.
void finish_repair(uint16_t handyman, Thing& t)
{
    const uint16_t machine = t.target;
    Thing* m = thing_record(machine);
    if (m && m->kind == THING_OBJECT) {
        if (Rodadezi* h = hospital_of(t))
            remove_job(h->repair_jobs, machine);
        // While the strength is above 2, it drops by one with a chance of uses in strength:
        // strength 10 with 4 uses drops for 4 of the 10 values.
        if (m->object.strength > 2 && static_cast<int64_t>(game_random() % static_cast<uint32_t>(m->object.strength)) <
                                          m->object.uses)
            --m->object.strength;
        m->object.uses = 0;
        m->object.damage_frame = 0;
        for (uint8_t& smoke : m->object.smoke)
            smoke = 0;
    }
    t.fail_state = STATE_STAFF_LEAVE_ROOM;
    t.step_count = JOB_IDLE;
    t.staff.jobs_repaired = static_cast<uint16_t>(t.staff.jobs_repaired + 1);
    if (Room* r = room_of(static_cast<int>(t.room))) {
        // The room is ready again, and the handyman leaves through its door_cell_2.
        r->state = ROOM_READY;
        run_entry(handyman, ENTRY_OUT_OF_ROOM, r->door_cell_2);
    }
}

} // namespace

void handyman_state(uint16_t handyman)
{
    Thing* t = handyman_thing(handyman);
    if (!t)
        return;
    switch (t->step_count) {
    case JOB_IDLE:
        look_for_work(handyman, *t);
        break;
    case JOB_TO_LITTER: {
        const int here = thing_cell(*t);
        // Back to idle when the walk ended anywhere but its destination.
        if (here != cell_index(t->dest_x, t->dest_y)) { // the walk was cut short
            t->step_count = JOB_IDLE;
            break;
        }
        // The remembered cell is forgotten once it is reached.
        if (t->staff.litter_cell_1 == here)
            t->staff.litter_cell_1 = 0;
        // Facing north or east sweeps facing east; any other facing sweeps facing south.
        t->facing = t->facing == DIR_NORTH || t->facing == DIR_EAST ? DIR_EAST : DIR_SOUTH;
        t->step_count = JOB_SWEPT;
        run_entry(handyman, ENTRY_HANDYMAN_SWEEP);
        break;
    }
    case JOB_SWEPT:
        if (const int here = thing_cell(*t); here >= 0)
            remove_litter(here, t->owner);
        t->step_count = JOB_IDLE;
        t->staff.jobs_swept = static_cast<uint16_t>(t->staff.jobs_swept + 1);
        run_entry(handyman, ENTRY_HANDYMAN_SWEPT);
        break;
    case JOB_IN_PLANT_ROOM:
        if (Rodadezi* h = hospital_of(*t))
            t->target = find_job_of_handyman(h->plant_jobs, handyman);
        t->step_count = JOB_AT_PLANT;
        t->fail_state = STATE_STAFF_LEAVE_ROOM;
        run_entry(handyman, ENTRY_BESIDE_TARGET);
        break;
    case JOB_AT_PLANT:
        reach_plant(handyman, *t);
        break;
    case JOB_WATERING:
        water_plant(handyman, *t);
        break;
    case JOB_IN_MACHINE_ROOM:
        enter_machine_room(handyman, *t);
        break;
    case JOB_AT_MACHINE:
        start_repair(handyman, *t);
        break;
    case JOB_REPAIRED:
        finish_repair(handyman, *t);
        break;
    default: // 1, 7 and past 10: nothing
        break;
    }
}

int take_litter_job(uint16_t handyman)
{
    Thing* t = handyman_thing(handyman);
    if (!t)
        return 0;
    int goal = -1;
    // The handyman's own cell comes first, then its eight neighbours, in SWEEP_ORDER.
    for (const auto& d : SWEEP_ORDER) {
        const int cell = cell_beside(*t, d[0], d[1]);
        if (cell >= 0 && sweepable(cell)) {
            goal = cell;
            break;
        }
    }
    // 0 marks an empty slot. The second remembered cell moves up whether or not the first was
    // still sweepable; a first cell swept meanwhile leaves goal -1 and returns 0.
    if (goal < 0 && t->staff.litter_cell_1 != 0) {
        if (sweepable(t->staff.litter_cell_1))
            goal = t->staff.litter_cell_1;
        t->staff.litter_cell_1 = t->staff.litter_cell_2;
        t->staff.litter_cell_2 = 0;
    }
    if (goal < 0)
        return 0;
    t->return_state = STATE_HANDYMAN;
    t->fail_state = STATE_HANDYMAN;
    queue_script_entry(handyman, ENTRY_WALK, goal);
    run_staff_script(handyman);
    t->step_count = JOB_TO_LITTER;
    return 1;
}

int take_plant_job(uint16_t handyman)
{
    Thing* t = handyman_thing(handyman);
    Rodadezi* h = t ? hospital_of(*t) : nullptr;
    if (!h)
        return 0;
    const uint16_t plant = take_job(h->plant_jobs, handyman, 0, 0);
    const Thing* p = thing_record(plant);
    if (!p)
        return 0;
    // A plant in a room is reached through the room's door, and its target is found at the next
    // stage; a plant outside rooms is walked to at once.
    if (const Room* r = room_of(p->object.room)) {
        t->room_on_way = p->object.room;
        queue_script_entry(handyman, ENTRY_INTO_ROOM, r->door_cell);
        t->step_count = JOB_IN_PLANT_ROOM;
    } else {
        queue_script_entry(handyman, ENTRY_BESIDE_TARGET, 0);
        t->target = plant;
        t->step_count = JOB_AT_PLANT;
    }
    t->return_state = STATE_HANDYMAN;
    t->fail_state = STATE_STAFF_LEAVE_ROOM;
    run_staff_script(handyman);
    return 1;
}

int take_repair_job(uint16_t handyman)
{
    Thing* t = handyman_thing(handyman);
    Rodadezi* h = t ? hospital_of(*t) : nullptr;
    if (!h)
        return 0;
    // Only jobs at this priority or above are taken, so a handyman with a higher repair priority
    // takes less urgent jobs.
    const int least = (REPAIR_PRIORITY_SCALE - t->staff.handyman_priority[2]) * 3 / 4;
    const Thing* m = thing_record(take_job(h->repair_jobs, handyman, 0, least));
    if (!m)
        return 0;
    Room* r = room_of(m->object.room);
    if (!r) // a machine outside rooms: its job stays held, nothing starts
        return 0;
    queue_script_entry(handyman, ENTRY_INTO_ROOM, r->door_cell);
    t->return_state = STATE_HANDYMAN;
    t->step_count = JOB_IN_MACHINE_ROOM;
    t->fail_state = STATE_STAFF_LEAVE_ROOM;
    t->room_on_way = m->object.room;
    run_staff_script(handyman);
    // The room shows a repair called only once the walk has been queued.
    mark_repair_called(*r);
    return 1;
}

void note_nearby_litter(uint16_t handyman)
{
    Thing* t = handyman_thing(handyman);
    if (!t)
        return;
    // Offsets run from -reach to reach - 1: a skill of 950 gives reach 1, so offsets of -1 or 0.
    const int reach = std::max(1, SIGHT_MOST - t->staff.skill / 100);
    const int dx = static_cast<int>(game_random() % static_cast<uint32_t>(2 * reach)) - reach;
    const int dy = static_cast<int>(game_random() % static_cast<uint32_t>(2 * reach)) - reach;
    const int cell = cell_beside(*t, dx, dy);
    const MapCell* c = map_cell(cell);
    // A cell already remembered is not taken twice.
    if (!c || !sweepable(cell) || c->owner_bits != owner_bit(*t) || cell == t->staff.litter_cell_1 ||
        cell == t->staff.litter_cell_2)
        return;
    const int here = thing_cell(*t);
    const int distance = squared_cells(cell, here);
    // A nearer cell takes the first slot and pushes the old first down to the second; one nearer
    // only than the second replaces it. An empty slot holds 0, so its distance is measured to cell
    // 0.
    if (distance < squared_cells(t->staff.litter_cell_1, here)) {
        t->staff.litter_cell_2 = t->staff.litter_cell_1;
        t->staff.litter_cell_1 = static_cast<uint16_t>(cell);
    } else if (distance < squared_cells(t->staff.litter_cell_2, here)) {
        t->staff.litter_cell_2 = static_cast<uint16_t>(cell);
    }
}
