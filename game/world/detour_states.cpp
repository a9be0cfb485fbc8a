/*
 * Runs three per-tick person states for blocked ways. A person on blueprint floor steps one cell
 * at a time towards its saved destination, and takes back its saved state once it is off the
 * blueprint or has arrived. A boxed-in person alternates a stand pause with a try: it routes to
 * its saved destination once that is reachable, and otherwise steps in a random open direction. A
 * patient's waiting grows with each failed try until it gives up and goes home. A patient waiting
 * in a room walks out once no staff member there is partnered with it.
 */
#include "game/world/detour_states.h"

#include <cstdlib>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/world/animation.h"
#include "game/world/map.h"
#include "game/world/person_animations.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/scripts.h"
#include "game/world/simulation_hooks.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"
#include "game/world/walk_states.h"

namespace {

constexpr int ENTRY_LEAVE_ROOM = 90;

// A cell's walk in the direction.
void set_off(uint16_t person, Thing& t, int direction)
{
    t.timer = ticks_per_cell(t.speed);
    walk_towards(person, direction);
}

// The patient has waited long enough: it goes home with icon 7.
void give_up(uint16_t patient, Thing& t)
{
    t.patient.waiting_time = 0;
    // The walk that boxed it in is over: the way home starts a fresh script
    // (else the entries queued behind the unfinished walk would never run).
    drop_script_entries(t);
    set_status_icon(patient, ICON_GOING_HOME);
    simulation_hooks().send_patient_home(patient);
    // Counted once per patient, and only for the local player's patients. The flag set below stops
    // later calls from counting again and makes goes_home true.
    if (!(t.patient.diagnosis_flags & DIAGNOSIS_GAVE_UP) && is_local_player(t.owner))
        simulation_hooks().count_patient_gave_up(t.owner);
    t.patient.diagnosis_flags = static_cast<uint8_t>(t.patient.diagnosis_flags | DIAGNOSIS_GAVE_UP);
}

bool goes_home(const Thing& t) { return t.kind == THING_PATIENT && (t.patient.diagnosis_flags & DIAGNOSIS_GAVE_UP); }

} // namespace

void person_leave_blueprint_state(uint16_t person)
{
    Thing* p = thing_record(person);
    // Nothing happens while the person is still crossing a cell.
    if (!p || !is_person(*p) || walk_timer_runs(person))
        return;
    Thing& t = *p;
    // Positions keep 8 fraction bits, so the shift gives the cell column and row.
    const int x = t.x >> 8, y = t.y >> 8;
    if (!on_blueprint_floor(thing_cell(t)) || (x == t.saved_dest_x && y == t.saved_dest_y)) {
        t.state = t.saved_state;
        return;
    }
    const int along_columns = x < t.saved_dest_x ? DIR_EAST : DIR_WEST;
    const int along_rows = y < t.saved_dest_y ? DIR_SOUTH : DIR_NORTH;
    int direction;
    if (x == t.saved_dest_x) {
        direction = along_rows;
    } else if (y == t.saved_dest_y) {
        direction = along_columns;
    } else {
        // Off a straight line, a coin toss picks which axis to try first. The other axis is taken
        // when the first step's cell is off the map or not blueprint floor. Example: at (10,5)
        // heading for (12,8), either east or south is tried first.
        const bool columns_first = game_random() % 1000 < 500;
        const int first = columns_first ? along_columns : along_rows;
        const int other = columns_first ? along_rows : along_columns;
        const int nx = x + DIRECTION_DX[first], ny = y + DIRECTION_DY[first];
        direction = on_map(nx, ny) && on_blueprint_floor(cell_index(nx, ny)) ? first : other;
    }
    set_off(person, t, direction);
}

void person_boxed_in_state(uint16_t person)
{
    Thing* p = thing_record(person);
    if (!p || !is_person(*p) || walk_timer_runs(person))
        return;
    Thing& t = *p;
    // A pause comes before each try: a person still facing a way stands for 100 ticks, and the
    // next call makes the try.
    if (t.facing != FACING_NONE) {
        t.timer = BOXED_IN_PAUSE;
        start_stand_animation(person);
        t.facing = FACING_NONE;
        return;
    }
    const int here = thing_cell(t);
    const int saved = cell_index(t.saved_dest_x, t.saved_dest_y);
    // A patient that has given up skips the route check and keeps wandering.
    if (!goes_home(t) && cell_is_reachable(here, saved)) {
        t.state = t.saved_state;
        set_route_destination(person, saved);
        return;
    }
    if (t.kind == THING_PATIENT) {
        t.patient.waiting_time = static_cast<uint16_t>(t.patient.waiting_time + BOXED_IN_WAITING_STEP);
        // The waiting is compared as signed. Example: with a limit of 60 and waiting starting at
        // 0, failed tries bring it to 15, 30, 45, 60 and then 75, so the patient gives up on the
        // fifth.
        if (static_cast<int16_t>(t.patient.waiting_time) > simulation_hooks().level_leave_max()) {
            give_up(person, t);
            return;
        }
    }
    // The direction is random in 0..3. When a wall blocks it, the person stays put and tries again
    // on a later call.
    const int direction = static_cast<int>(game_random() & 3);
    if (!wall_blocked(t.x >> 8, t.y >> 8, direction))
        set_off(person, t, direction);
}

void patient_wait_for_staff_state(uint16_t patient)
{
    Thing* p = thing_record(patient);
    const Room* r = p && p->kind == THING_PATIENT && room_index_ok(static_cast<int>(p->room))
                        ? room_record(static_cast<int>(p->room))
                        : nullptr;
    if (!r)
        return;
    int index = r->first_occupant;
    // The occupant list is walked at most once round the thing table and stops at the first index
    // of 0 or below.
    for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
        const Thing* o = thing_record(index);
        if (!o)
            break;
        // A staff member still partnered with the patient keeps it waiting.
        if (o->kind == THING_STAFF && o->partner == patient)
            return;
        index = o->next_in_room;
    }
    p->return_state = STATE_CHOOSE_ROOM;
    // The patient's script runs only when the leave entry is queued.
    if (queue_script_entry(patient, ENTRY_LEAVE_ROOM, r->door_cell_2))
        run_patient_script(patient);
}
