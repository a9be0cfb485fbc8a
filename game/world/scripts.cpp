/*
 * Runs each person's action script one byte at a time against the staff or patient instruction
 * table. run_script loops run_instruction while rows chain, drawing on a work budget and a nesting
 * depth kept in script_run_state, which nested runs share. It then runs the person's own update
 * once for each OP_UPDATE_NOW row that ran. run_instruction checks the row's precondition, sets
 * its state, hands the row to run_script_op, and then advance and end_entry move script_pc on or
 * start the next queued entry. A person holds its entry queue as script_pc, next_entry and
 * third_entry, with pending_entry taking the lead in queue_script_entry. The thing-loop handlers
 * at the end run the script again once an animation cycle ends or a partner reaches a given state.
 */
#include "game/world/scripts.h"

#include <cstring>

#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/world/animation.h"
#include "game/world/jobs.h"
#include "game/world/map.h"
#include "game/world/objects.h"
#include "game/world/person_animations.h"
#include "game/world/routing.h"
#include "game/world/script_ops.h"
#include "game/world/script_tables.h"
#include "game/world/simulation_hooks.h"
#include "game/world/thing_loop.h"
#include "game/world/things.h"
#include "library/datatable.h"

namespace {

constexpr uint8_t STAFF_KIND_HANDYMAN = 2;
constexpr uint8_t STAFF_KIND_RECEPTIONIST = 3;

// A script that keeps chaining (rows that continue, entries that start each
// other) is cut off and goes on at the person's next turn. The work of one
// turn, from the outermost call on, is bounded as a whole: the instructions
// of every call it leads to (a partner's script, the person's own update and
// the scripts that runs) and the updates the calls ask for draw on one
// budget, so no script file makes a turn's work grow with the depth of its
// nesting. Interpreters that start each other nest at most MAX_NESTING deep.
// A script that ends its entries reaches neither limit.
constexpr int MAX_WORK_PER_TURN = 1000;
constexpr int MAX_NESTING = 8;

// A table paired with its file; size is 0 when no file is loaded, so run_instruction's bound check
// sends every entry down the failure path.
struct Interpreter {
    const ScriptInstruction* rows;
    int row_count;
    const uint8_t* file;
    uint32_t size;
    bool staff;
};

// Reads script_files on each call, so script_files_reset takes effect at the next run.
Interpreter interpreter(bool staff)
{
    const ScriptFiles& files = script_files();
    if (staff)
        return {STAFF_INSTRUCTIONS.data(), STAFF_INSTRUCTION_COUNT, files.staff, files.staff ? files.staff_size : 0, true};
    return {PATIENT_INSTRUCTIONS.data(), PATIENT_INSTRUCTION_COUNT, files.patient,
            files.patient ? files.patient_size : 0, false};
}

// A position past the file reads as 0, which callers treat as the end of the entry.
uint8_t byte_at(const Interpreter& in, uint32_t position) { return position < in.size ? in.file[position] : 0; }

// For example, x = 3 and y = 2 give 2 * MAP_SIZE + 3; set_queued_destination splits a cell back
// with % and /.
int destination_cell(uint8_t x, uint8_t y) { return y * MAP_SIZE + x; }

// After an instruction: its repeats, then the move to the next byte.
void advance(Thing& t, const ScriptInstruction& row)
{
    // For repeat = 3, the first run sets repeat_count to 3 without moving on. The next three runs
    // count it down to 0 and move on at the last, so there are four runs in all. For repeat = -4,
    // repeat_count becomes a random 1..4.
    if (row.repeat == 0) {
        ++t.script_pc;
    } else if (t.repeat_count != 0) {
        if (--t.repeat_count == 0)
            ++t.script_pc;
    } else if (row.repeat > 0) {
        t.repeat_count = static_cast<uint8_t>(row.repeat);
    } else {
        // 1 .. -repeat more runs after this one: 2 .. -repeat + 1 in all.
        t.repeat_count = static_cast<uint8_t>(game_random() % static_cast<uint32_t>(-row.repeat) + 1);
    }
}

// The entry has ended: the next queued entry starts, or the person takes
// its return state. True when an entry started and the interpreter goes on.
bool end_entry(uint16_t person, Thing& t)
{
    // script_pc must be 0 before the queue moves, so queue_script_entry sees the person idle and
    // starts the entry now rather than queueing it again.
    t.script_pc = 0;
    if (t.next_entry == 0) {
        if (t.return_state != 0) {
            t.state = t.return_state;
            t.return_state = 0;
        }
        return false;
    }
    const int entry = t.next_entry;
    const int cell = destination_cell(t.next_dest_x, t.next_dest_y);
    // The third slot moves up into the next slot and is emptied.
    t.next_entry = t.third_entry;
    t.next_dest_x = t.third_dest_x;
    t.next_dest_y = t.third_dest_y;
    t.third_entry = 0;
    t.third_dest_x = 0;
    t.third_dest_y = 0;
    return queue_script_entry(person, entry, cell) != 0;
}

// One instruction. `again` is set when the next one runs at once, and
// `updates` counts the rows that ask for the person's update after them.
int run_instruction(uint16_t person, const Interpreter& in, bool& again, int& updates)
{
    again = false;
    Thing* t = thing_record(person);
    // script_pc 0 means no entry is running.
    if (!t || !is_person(*t) || t->script_pc == 0)
        return SCRIPT_IDLE;
    if (t->script_pc >= in.size) { // an entry or a jump past the file
        script_failed(person, in.staff);
        return SCRIPT_FAILED;
    }
    const uint8_t code = in.file[t->script_pc];
    // A 0 byte ends the entry without running anything.
    if (code == 0) {
        t->script_pc = 0;
        return SCRIPT_IDLE;
    }
    if (code >= in.row_count) {
        script_failed(person, in.staff);
        return SCRIPT_FAILED;
    }
    const ScriptInstruction& row = in.rows[code];
    uint16_t found = 0;
    // A row with a precondition needs a free object of that kind near the person; the object found
    // is passed on to the operation.
    if (row.precondition != 0) {
        found = find_free_object_near(person, row.precondition);
        if (!found) {
            script_failed(person, in.staff);
            return SCRIPT_FAILED;
        }
    }
    // The state is set before the operation runs, so the operation can still change it.
    if (row.state != 0)
        t->state = static_cast<uint8_t>(row.state);
    const int result = run_script_op({person, in.staff, &row, found, in.file, in.size});
    if (result != SCRIPT_RAN)
        return result;
    // The person is no longer a person, so there is no script position left to advance.
    if (!is_person(*t)) // the operation took the person away
        return SCRIPT_RAN;
    advance(*t, row);
    // Chaining goes on past an entry's end only when end_entry started a queued entry.
    if (t->script_pc == 0 || byte_at(in, t->script_pc) == 0)
        again = end_entry(person, *t);
    else
        again = row.chain != 0;
    if (row.op == OP_UPDATE_NOW)
        ++updates;
    return SCRIPT_RAN;
}

int run_script(int person, bool staff)
{
    const Thing* t = thing_record(person);
    if (!t || !is_person(*t))
        return SCRIPT_IDLE;
    int& nesting = script_run_state().nesting;
    int& work_left = script_run_state().work_left;
    // Only the outermost call refills the budget, so nested calls spend what remains of the same
    // turn.
    if (nesting == 0)
        work_left = MAX_WORK_PER_TURN;
    // script_pc is left as it was, so the person resumes from there on a later call.
    if (nesting >= MAX_NESTING || work_left <= 0)
        return SCRIPT_RAN; // runs when the person's own turn comes
    ++nesting;
    const Interpreter in = interpreter(staff);
    const uint16_t index = static_cast<uint16_t>(person);
    int result = SCRIPT_IDLE;
    int updates = 0;
    // Each instruction costs one unit. The result reported is that of the first instruction only:
    // a chain whose first row runs and whose second fails still returns SCRIPT_RAN.
    for (int n = 0; work_left > 0; ++n) {
        --work_left;
        bool again;
        const int r = run_instruction(index, in, again, updates);
        if (n == 0)
            result = r;
        if (r != SCRIPT_RAN || !again)
            break;
    }
    // update_things(person, person + 1) covers this person alone. Each update costs a unit and can
    // run this person's script again one level deeper.
    for (int i = 0; i < updates && work_left > 0; ++i) {
        --work_left;
        update_things(person, person + 1);
    }
    --nesting;
    return result;
}

bool is_handyman(const Thing& t) { return t.kind == THING_STAFF && t.sub_kind == STAFF_KIND_HANDYMAN; }

// True when the thing is an object or animated object whose user field holds this person.
bool uses_object(int person, const Thing& object)
{
    return (object.kind == THING_OBJECT || object.kind == THING_ANIMATED_OBJECT) && object.object.user == person;
}

// When a frame step is due and the next frame would complete the cycle, it returns true without
// stepping, so the script runs in place of that step.
bool frame_step_runs_script(uint16_t person)
{
    Thing* t = thing_record(person);
    if (!t || !frame_step_due(*t))
        return false;
    if (next_frame_completes_cycle(*t))
        return true;
    step_frame(*t);
    return false;
}

// Unlike frame_step_runs_script, this steps the frame first and then tests whether the new frame
// completes the cycle.
bool retry_cycle_complete(uint16_t person)
{
    Thing* t = thing_record(person);
    if (!t || !frame_step_due(*t))
        return false;
    step_frame(*t);
    return frame_completes_cycle(t->frame);
}

} // namespace

ScriptFiles& script_files()
{
    static ScriptFiles files;
    return files;
}

void script_files_reset() { script_files() = ScriptFiles{}; }

ScriptRunState& script_run_state()
{
    static ScriptRunState state;
    return state;
}

// memchr looks for a 0 byte anywhere from last_entry to the end. For example, size 1231 with a 0
// byte at 1230 and last_entry 1230 passes. A file no longer than last_entry never passes.
int check_script_file(const char* name, const uint8_t* file, uint32_t size, uint32_t last_entry)
{
    if (file && size > last_entry && std::memchr(file + last_entry, 0, size - last_entry))
        return 1;
    GaDataFileRefused(name, "its %u bytes do not hold the entry at byte %u, which the game starts, with its end",
                      static_cast<unsigned>(size), static_cast<unsigned>(last_entry));
    return 0;
}

void script_run_state_reset() { script_run_state() = ScriptRunState{}; }

int run_staff_script(int person) { return run_script(person, true); }

int run_patient_script(int person) { return run_script(person, false); }

// The 0 returned for other kinds has the same value as SCRIPT_FAILED.
int run_person_script(int person)
{
    const Thing* t = thing_record(person);
    if (!t)
        return 0;
    if (t->kind == THING_PATIENT)
        return run_patient_script(person);
    if (t->kind == THING_STAFF)
        return run_staff_script(person);
    return 0;
}

void script_failed(uint16_t person, bool staff)
{
    Thing* t = thing_record(person);
    if (!t)
        return;
    // With no fail_state, script_pc is kept, so the retry handler runs the same instruction again.
    if (t->fail_state == 0) {
        t->state = staff ? STATE_STAFF_RETRY : STATE_PATIENT_RETRY;
        return;
    }
    t->state = t->fail_state;
    drop_script_entries(*t);
    t->last_entry = 0;
    start_stand_animation(person);
    // A handyman's plant and repair jobs in his owner's record are released so that other staff
    // can take them.
    if (staff && is_handyman(*t))
        if (Rodadezi* hospital = rodadezi_record(t->owner)) {
            release_jobs_of_handyman(hospital->plant_jobs, person);
            release_jobs_of_handyman(hospital->repair_jobs, person);
        }
}

int queue_script_entry(int person, int entry, int cell)
{
    Thing* t = thing_record(person);
    if (!t)
        return 0;
    const uint16_t e = static_cast<uint16_t>(entry);
    // A pending entry the script set for itself starts now, and the entry given here waits behind
    // it in the first free queue slot.
    if (t->script_pc == 0 && t->pending_entry != 0) {
        // The entry the script set for itself comes first.
        t->script_pc = t->pending_entry;
        t->pending_entry = 0;
        t->last_entry = e;
        if (t->next_entry == 0) {
            t->next_entry = e;
            set_queued_destination(person, cell);
        } else {
            t->third_entry = e;
            set_third_destination(person, cell);
        }
        return 1;
    }
    // The person is idle, so the entry starts now and a non-zero cell starts the walk at once.
    if (t->script_pc == 0) {
        t->last_entry = e;
        t->script_pc = e;
        if (cell != 0)
            set_route_destination(person, cell);
        return 1;
    }
    if (t->next_entry == 0) {
        t->last_entry = e;
        t->next_entry = e;
        if (cell != 0)
            set_queued_destination(person, cell);
    } else {
        t->third_entry = e;
        if (cell != 0)
            set_third_destination(person, cell);
    }
    return 0;
}

void set_route_destination(int person, int cell)
{
    Thing* t = thing_record(person);
    if (!t || !cell_on_map(cell))
        return;
    t->dest_x = static_cast<uint8_t>(cell_column(cell));
    t->dest_y = static_cast<uint8_t>(cell_row(cell));
    // The timer is cleared before restart_route, so the new walk starts from its beginning.
    t->timer = 0;
    restart_route(person);
}

void set_queued_destination(int person, int cell)
{
    if (Thing* t = thing_record(person)) {
        // There is no map check here, and cell 0 gives column 0 and row 0.
        t->next_dest_x = static_cast<uint8_t>(cell % MAP_SIZE);
        t->next_dest_y = static_cast<uint8_t>(cell / MAP_SIZE);
    }
}

void set_third_destination(int person, int cell)
{
    if (Thing* t = thing_record(person)) {
        t->third_dest_x = static_cast<uint8_t>(cell % MAP_SIZE);
        t->third_dest_y = static_cast<uint8_t>(cell / MAP_SIZE);
    }
}

// return_state, fail_state and last_entry are kept; reset_person_script clears the first two
// itself.
void drop_script_entries(Thing& t)
{
    t.script_pc = 0;
    t.next_entry = 0;
    t.third_entry = 0;
    t.pending_entry = 0;
}

void reset_person_script(int person)
{
    Thing* t = thing_record(person);
    if (!t)
        return;
    drop_script_entries(*t);
    t->return_state = 0;
    t->fail_state = 0;
    // The cell part (high byte) of each coordinate is kept and the low byte is set to 0x80. For
    // example, x = 0x0512 becomes 0x0580.
    move_thing(person, static_cast<uint16_t>((t->x & 0xFF00) | 0x80), static_cast<uint16_t>((t->y & 0xFF00) | 0x80));
    t->timer = 0;
    const Thing* target = thing_record(t->target);
    if (!target || !uses_object(person, *target))
        return;
    const bool staff = t->kind == THING_STAFF;
    // Which leaving entry to run depends on whether the object is a door (animated object) and
    // whether the person is staff.
    const int entry = target->kind == THING_ANIMATED_OBJECT ? (staff ? ENTRY_STAFF_LEAVE_DOOR : ENTRY_LEAVE_DOOR)
                                                             : (staff ? ENTRY_STAFF_LEAVE_OBJECT : ENTRY_PATIENT_LEAVE_OBJECT);
    const bool patient_object = !staff && target->kind == THING_OBJECT;
    if (queue_script_entry(person, entry, 0))
        run_person_script(person);
    // A patient that leaves a plain object is given back the standard walking speed and frame
    // rate.
    if (patient_object && t->kind == THING_PATIENT) {
        t->speed = PATIENT_SPEED;
        t->frame_ticks = PATIENT_FRAME_TICKS;
    }
}

void abandon_complex(int person)
{
    Thing* t = thing_record(person);
    if (!t || !is_person(*t))
        return;
    const uint16_t x = t->x;
    const uint16_t y = t->y;
    const bool staff = t->kind == THING_STAFF;
    if (staff && t->sub_kind == STAFF_KIND_RECEPTIONIST) {
        queue_script_entry(person, ENTRY_RECEPTIONIST_ABANDON, 0);
        // The receptionist's room is cleared before the room is read below, so the check against
        // it compares with 0.
        t->room = 0;
    } else {
        queue_script_entry(person, ENTRY_ABANDON, 0);
    }
    const uint32_t room = t->room;
    // The abandon entry is played through in this call, up to 12 steps. The person is placed at
    // the centre of its destination cell before each step, and the loop stops at the first step
    // that does not report SCRIPT_RAN.
    for (int i = 0; i < 12; ++i) {
        move_thing(person, static_cast<uint16_t>(t->dest_x << 8 | 0x80), static_cast<uint16_t>(t->dest_y << 8 | 0x80));
        if (run_person_script(person) != SCRIPT_RAN)
            break;
    }
    const Thing* target = thing_record(t->target);
    // When the person uses no object and has not changed room, it is put back where it was before
    // the steps ran.
    if (!(target && uses_object(person, *target)) && t->room == room)
        move_thing(person, x, y);
    if (staff) {
        const Thing* partner = thing_record(t->partner);
        // A patient partner whose health has run out is dying: it is left
        // to its death, which moving it on would break off for good.
        const bool dying = partner && partner->kind == THING_PATIENT && partner->patient.health <= 0;
        if (partner && is_person(*partner) && !dying) {
            // apart is worked out before leave_current_room runs on the partner.
            const bool apart = t->room == 0 || t->room != partner->room;
            simulation_hooks().leave_current_room(t->partner);
            if (apart)
                simulation_hooks().send_patient_to_reception(t->partner);
        }
    }
    // This runs even when fail_state is 0.
    t->state = t->fail_state;
    start_stand_animation(person);
}

void detach_person(int person)
{
    const Thing* t = thing_record(person);
    if (!t)
        return;
    if (t->kind == THING_PATIENT)
        simulation_hooks().leave_current_room(static_cast<uint16_t>(person));
    else if (t->kind == THING_STAFF)
        simulation_hooks().detach_staff_from_work(static_cast<uint16_t>(person));
}

void staff_animate_then_script(uint16_t person)
{
    if (frame_step_runs_script(person))
        run_staff_script(person);
}

void patient_animate_then_script(uint16_t person)
{
    if (frame_step_runs_script(person))
        run_patient_script(person);
}

// The script runs again only once a frame step completes the animation cycle.
void staff_retry_complex(uint16_t person)
{
    if (retry_cycle_complete(person))
        run_staff_script(person);
}

void patient_retry_complex(uint16_t person)
{
    if (retry_cycle_complete(person))
        run_patient_script(person);
}

// The staff script runs again only once the partner is in STATE_PARTNER_READY.
void staff_wait_partner(uint16_t person)
{
    const Thing* t = thing_record(person);
    const Thing* partner = t ? thing_record(t->partner) : nullptr;
    if (partner && partner->state == STATE_PARTNER_READY)
        run_staff_script(person);
}

void patient_wait_partner(uint16_t person)
{
    Thing* t = thing_record(person);
    Thing* partner = t ? thing_record(t->partner) : nullptr;
    if (!partner || partner->state != STATE_PATIENT_PARTNER_WAITS)
        return;
    // The return state is restored before the script runs, so the run can set its own state. The
    // partner is then put in the retry state.
    t->state = t->return_state;
    t->return_state = 0;
    run_patient_script(person);
    partner->state = STATE_PATIENT_RETRY;
    // The partner's own look shows in the person's second set of layers.
    for (int i = 0; i < 5; ++i)
        t->layers[5 + i] = partner->layers[i];
    const Thing* target = thing_record(t->target);
    for (int i = 10; i < 13; ++i)
        t->layers[i] = target ? thing_layer(*target, i) : 0;
}
