// How staff set off: to a staff room, to a room that called, out of a
// room, and what a walk into a room just built does.
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/ticks.h"
#include "game/sim/research.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/world/animation.h"
#include "game/world/handyman.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/person_animations.h"
#include "game/world/rooms.h"
#include "game/world/scripts.h"
#include "game/world/staff_calls.h"
#include "game/world/staff_wander.h"
#include "game/world/things.h"
#include "game/world/walk_states.h"

namespace {

// The kind of room send_staff_to_staff_room searches for; it has the same value as
// ROOM_KIND_STAFF_ROOM.
constexpr uint8_t ROOM_STAFF_ROOM = 25;
// The script entry for a walk to a room that posted a staff call; staff_answer_call uses it in
// place of ENTRY_INTO_ROOM.
constexpr int ENTRY_TO_CALLING_ROOM = 330;
// A room built fewer ticks ago than this counts as new in check_staff_in_new_room.
constexpr uint32_t NEW_ROOM_TICKS = 500;

// Null unless the record exists and is a staff member, so every function below returns early for
// any other index.
Thing* staff_record(uint16_t staff)
{
    Thing* t = thing_record(staff);
    return t && t->kind == THING_STAFF ? t : nullptr;
}

const Room* room_of(const Thing& t) { return t.room != 0 ? room_record(static_cast<int>(t.room)) : nullptr; }

} // namespace

bool walk_out_and_on(uint16_t staff, Thing& t, const SetOff& how)
{
    if (how.scripted_at_once)
        t.state = 0;
    t.return_state = how.after;
    t.fail_state = how.on_failure;
    bool started = false;
    if (const Room* r = room_of(t))
        started = queue_script_entry(staff, ENTRY_OUT_OF_ROOM, room_way_out(*r)) != 0;
    // The onward entry alone is enough to count as started, even when he is outside a room or the
    // way out could not be queued.
    if (how.entry != 0 && queue_script_entry(staff, how.entry, how.cell) != 0)
        started = true;
    if (!started)
        return false;
    t.state = 0; // the script drives him
    run_staff_script(staff);
    return true;
}

int send_staff_to_staff_room(uint16_t staff)
{
    Thing* t = staff_record(staff);
    if (!t)
        return 0;
    // Only the nearest staff room is looked at; if another owner has it, he does not go to rest
    // and 0 is returned.
    const uint16_t room = find_nearest_room_of_kind(staff, ROOM_STAFF_ROOM);
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (!r || r->owner != t->owner)
        return 0;
    // A receptionist gives up his desk's reception room before he leaves it.
    if (t->sub_kind == STAFF_RECEPTIONIST)
        release_reception_room(staff);
    release_staff_work(staff);
    // The rest state counts animations down from this countdown before it
    // rests him: a call to a patient leaves it at 200, which held a doctor
    // standing idle in the staff room for a month. His rest starts afresh.
    t->wait = 0;
    // room_on_way is the destination that check_staff_in_new_room reads when he walks in.
    t->room_on_way = room;
    // The answer is 1 once he is set off, whatever walk_out_and_on returns; a failed walk keeps
    // his current fail_state.
    walk_out_and_on(staff, *t,
                    {.entry = ENTRY_INTO_ROOM, .cell = r->door_cell, .after = STAFF_STATE_RESTING,
                     .on_failure = t->fail_state});
    return 1;
}

// Only staff with the researcher qualification bit go. choose_research_room picks the room; on
// arrival he takes machine duty, and a failed walk sends him to the leave-room state.
int send_researcher_to_research_room(uint16_t staff)
{
    Thing* t = staff_record(staff);
    if (!t || !(t->staff.qualifications & QUALIFIED_RESEARCHER))
        return 0;
    const uint16_t room = choose_research_room(staff);
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (!r)
        return 0;
    release_staff_work(staff);
    t->room_on_way = room;
    walk_out_and_on(staff, *t,
                    {.entry = ENTRY_INTO_ROOM, .cell = r->door_cell, .after = STAFF_MACHINE_DUTY,
                     .on_failure = STAFF_STATE_LEAVE_ROOM});
    return 1;
}

int staff_answer_call(uint16_t staff)
{
    Thing* t = staff_record(staff);
    if (!t)
        return 0;
    const uint16_t room = take_nearest_staff_call(staff);
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    // No call, or a call from the room he is already in, sets nothing and answers 0.
    if (!r || room == t->room)
        return 0;
    release_staff_work(staff);
    t->room_on_way = room;
    walk_out_and_on(staff, *t,
                    {.entry = ENTRY_TO_CALLING_ROOM, .cell = r->door_cell,
                     .after = static_cast<uint8_t>(staff_duty_state_for_room(r->kind, staff)),
                     .on_failure = t->fail_state});
    return 1;
}

// Outside a room he goes straight to idle. Inside one, he is scripted out and ends idle; state is
// set to 0 before the queue, so if the entry cannot be queued he stays in state 0.
void staff_leave_room(uint16_t staff)
{
    Thing* t = staff_record(staff);
    if (!t)
        return;
    const Room* r = room_of(*t);
    if (!r) {
        t->state = STAFF_STATE_IDLE;
        return;
    }
    release_staff_work(staff);
    t->state = 0;
    t->return_state = STAFF_STATE_IDLE;
    if (queue_script_entry(staff, ENTRY_OUT_OF_ROOM, room_way_out(*r)))
        run_staff_script(staff);
}

// Example: a room built at tick 1000 and reached at tick 1300 gives 300, under 500, so he walks
// out again. At tick 1600 it gives 600, so he is parked instead, with his state and destination
// saved, and the local player's advisor gets the way-blocked event.
void check_staff_in_new_room(uint16_t staff)
{
    Thing* t = staff_record(staff);
    if (!t)
        return;
    const Room* r = t->room_on_way != 0 ? room_record(t->room_on_way) : nullptr;
    if (r && r->kind != 0 && game_clock().tick - static_cast<uint32_t>(r->built_tick) < NEW_ROOM_TICKS) {
        staff_leave_room(staff);
        return;
    }
    t->saved_state = t->state;
    t->saved_dest_x = t->dest_x;
    t->saved_dest_y = t->dest_y;
    t->state = STAFF_STATE_PARKED;
    if (is_local_player(t->owner))
        interface_hooks().post_advisor_event(ADVISOR_WAY_BLOCKED, 1);
}

void staff_idle_state(uint16_t staff)
{
    Thing* t = staff_record(staff);
    if (!t)
        return;
    // A negative cell means he is off the map; his earlier saved destination is then kept.
    const int cell = thing_cell(*t);
    if (cell >= 0) {
        t->saved_dest_x = static_cast<uint8_t>(cell_column(cell));
        t->saved_dest_y = static_cast<uint8_t>(cell_row(cell));
    }
    t->state = STAFF_STATE_WANDER;
    t->step_count = WANDER_DECIDE;
    start_stand_animation(staff);
}

// The frame steps when due. Every tick the timer counts down, and when it reaches zero it is
// refilled with one cell's ticks at his speed and he turns to a random facing from 0 to 3.
void staff_walk_state(uint16_t staff)
{
    Thing* t = staff_record(staff);
    if (!t)
        return;
    if (frame_step_due(*t))
        step_frame(*t);
    if (--t->timer > 0)
        return;
    t->timer = ticks_per_cell(t->speed);
    t->facing = static_cast<uint8_t>(game_random() & 3);
    start_walk_animation(staff);
}
