// Staff at rest in the staff room, walking about in a room, and the room's
// two staff places that a post needs.
#include "game/core/random.h"
#include "game/core/ticks.h"
#include "game/sim/level_tables.h"
#include "game/sim/script_entries.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/sim/training.h"
#include "game/world/animation.h"
#include "game/world/handyman.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/scripts.h"
#include "game/world/things.h"

namespace {

// On a door cell, a colleague's cell or an object's use cell, he moves only on ticks divisible by
// 47; elsewhere he may move on any tick.
constexpr uint32_t WALK_ABOUT_TICKS = 47;
constexpr int OBJECT_ARCADE = 10;
constexpr int OBJECT_SNOOKER = 57;
constexpr int OBJECT_SOFA = 19;

// An object of the room has the cell as one of its use cells.
bool on_use_cell(const Room& r, int cell)
{
    for (int o = r.first_object, guard = 0; o > 0 && guard < MAX_THINGS; ++guard) {
        const Thing* object = thing_record(o);
        // The chain is walked until a record that is not an object, which ends the search with
        // false.
        if (!object || (object->kind != THING_OBJECT && object->kind != THING_ANIMATED_OBJECT))
            return false;
        for (size_t i = 0; i < sizeof object->object.use_cells / sizeof object->object.use_cells[0]; ++i)
            if (object->object.use_cells[i] == cell)
                return true;
        o = object->object.next_object;
    }
    return false;
}

// Another staff member stands on the cell.
bool colleague_on(uint16_t staff, int cell)
{
    // Any staff record on the cell other than his own counts.
    return search_cell(cell, [staff](const Thing& o) { return o.kind == THING_STAFF && &o != thing_record(staff); }) !=
           0;
}

// Rested: back to work as his kind goes. A researcher goes back to the
// machines of a research room first, when the player has one for him: the
// machine-duty state sends him here to rest, and this is his way back.
void back_to_work(uint16_t staff, Thing& t)
{
    // Rest halves discontent, rounding towards zero: 90 becomes 45 and -3 becomes -1.
    t.staff.discontent = static_cast<int16_t>(t.staff.discontent / 2);
    switch (t.sub_kind) {
    // Doctors and the fifth kind try the research room, then flagged work seeking, then a staff
    // call, in that order, and leave the room only when all three fail.
    case STAFF_DOCTOR:
    case STAFF_FIFTH:
        if (!send_researcher_to_research_room(staff) && !seek_work_if_flagged(staff) && !staff_answer_call(staff))
            staff_leave_room(staff);
        break;
    case STAFF_NURSE:
        if (!send_doctor_to_gp_office(staff))
            staff_leave_room(staff);
        break;
    default:
        t.state = STAFF_STATE_LEAVE_ROOM;
        break;
    }
    // His walking speed is set again after rest, whichever way he goes back.
    set_staff_walk_speed(staff);
}

} // namespace

// Claims a place as well as checking for one: he keeps a slot he already holds, takes slot 1 if it
// is empty, and takes slot 2 only in an operating theatre. Any other case answers false.
bool staff_post_free(uint16_t staff)
{
    const Thing* t = duty_staff(staff);
    Room* r = t ? person_room(*t) : nullptr;
    if (!r)
        return false;
    if (r->staff_slot_1 == staff || r->staff_slot_2 == staff)
        return true;
    if (r->staff_slot_1 == 0) {
        r->staff_slot_1 = staff;
        return true;
    }
    if (r->kind == ROOM_KIND_OPERATING_THEATRE && r->staff_slot_2 == 0) {
        r->staff_slot_2 = staff;
        return true;
    }
    return false;
}

bool room_has_staff_pair(uint16_t room)
{
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (!r)
        return false;
    const Thing* a = duty_staff(r->staff_slot_1);
    const Thing* b = duty_staff(r->staff_slot_2);
    // Both slot holders must be staff records and must be in this room now; a slot held by someone
    // who has walked out does not count.
    return a && b && a->room == room && b->room == room;
}

void staff_walk_about(uint16_t staff, uint8_t state)
{
    Thing* t = duty_staff(staff);
    const Room* r = t ? person_room(*t) : nullptr;
    if (!r || r->width == 0 || r->height == 0)
        return;
    const int here = thing_cell(*t);
    if (game_clock().tick % WALK_ABOUT_TICKS != 0 &&
        (here == r->door_cell_2 || colleague_on(staff, here) || on_use_cell(*r, here)))
        return;
    // The column is drawn before the row, each inside the room's width and height from its
    // top-left cell.
    const int x = cell_column(r->top_left_cell) + static_cast<int>(game_random() % r->width);
    const int y = cell_row(r->top_left_cell) + static_cast<int>(game_random() % r->height);
    if (!on_map(x, y))
        return;
    const int cell = cell_index(x, y);
    // He stays put on the drawn cell if it is his own or cannot be reached; after the walk, and on
    // a failed instruction, he is in `state`.
    if (cell != here && can_walk_to(staff, cell))
        run_duty_entry(staff, ENTRY_WALK, cell, state, state);
}

void staff_rest_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t || !animation_ended(*t))
        return;
    // Acts only on animation ends. With wait 3 the first two ends just count down and the third
    // goes on; with wait 0 every end goes on.
    if (t->wait > 0 && --t->wait > 0)
        return;
    const GlobalValues& g = level_tables().gbv;
    // Recovery is RestSofa after a sofa rest and RestStanding after anything else.
    recover_tiredness(staff, t->last_entry == ENTRY_STAFF_REST_SOFA ? g.RestSofa : g.RestStanding);
    if (t->staff.staff_flags & STAFF_FLAG_STOP) {
        // A stop request clears all four low flag bits, not just the stop bit, before he leaves.
        t->staff.staff_flags = static_cast<uint8_t>(t->staff.staff_flags & ~STAFF_FLAGS_LOW);
        staff_leave_room(staff);
        return;
    }
    t->staff.staff_flags = static_cast<uint8_t>(t->staff.staff_flags & ~STAFF_FLAG_REST);
    if (t->staff.tiredness <= 0) {
        back_to_work(staff, *t);
        return;
    }
    const Room* r = person_room(*t);
    // While the room is awaiting clearing or being built he gets no new activity and stays as he
    // is.
    if (!r || r->awaiting_clear || r->state == ROOM_BUILDING)
        return;
    // A draw of 1 tries the arcade and 2 the snooker table; every other draw, and a 1 or 2 whose
    // object is busy or was the last used, falls to the sofa. So after a sofa rest, draws other
    // than 1 or 2 make him walk about.
    const int draw = static_cast<int>(game_random() % 10);
    if (draw == 1 && t->last_entry != ENTRY_STAFF_REST_OBJECT_10 &&
        object_near_person(staff, OBJECT_ARCADE, NEAR_FREE) != 0) {
        run_duty_entry(staff, ENTRY_STAFF_REST_OBJECT_10, 0, STAFF_RESTING, STAFF_RESTING);
    } else if (draw == 2 && t->last_entry != ENTRY_STAFF_REST_OBJECT_57 &&
               object_near_person(staff, OBJECT_SNOOKER, NEAR_FREE) != 0) {
        run_duty_entry(staff, ENTRY_STAFF_REST_OBJECT_57, 0, STAFF_RESTING, STAFF_RESTING);
    } else if (t->last_entry != ENTRY_STAFF_REST_SOFA && object_near_person(staff, OBJECT_SOFA, NEAR_FREE) != 0) {
        run_duty_entry(staff, ENTRY_STAFF_REST_SOFA, 0, STAFF_RESTING, STAFF_RESTING);
    } else {
        staff_walk_about(staff, STAFF_RESTING);
    }
}
