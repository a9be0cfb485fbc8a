// The staff work table: what each staff kind does in each kind of room.
#include "game/sim/staff.h"
#include "game/world/rooms.h"
#include "game/world/things.h"

namespace {

// States by StaffKind: nurse, doctor, handyman, receptionist, kind 4.
// Whoever has no work in a room may not be put down there and leaves it
// (54); handymen keep to their
// duties (60) wherever they are put down, and rest in a staff room.
constexpr uint16_t LEAVE = STAFF_WORK_NONE;
constexpr uint16_t IDLE = STAFF_STATE_IDLE;
constexpr uint16_t HANDYMAN = 60;
constexpr uint16_t REST = STAFF_STATE_RESTING;
constexpr uint16_t STAFF_WORK_TABLE[STAFF_WORK_ROWS][STAFF_KINDS] = {
    {IDLE, IDLE, HANDYMAN, 12, IDLE},       // 0 outside rooms: a receptionist looks for a desk
    {LEAVE, 6, HANDYMAN, LEAVE, 6},         // 1 the GP's office: the doctor takes his post
    {LEAVE, 36, HANDYMAN, LEAVE, 36},       // 2 doctors' rooms with a queue
    {LEAVE, 62, HANDYMAN, LEAVE, 62},       // 3 research: the machines
    {50, LEAVE, HANDYMAN, LEAVE, LEAVE},    // 4 the ward's nurse
    {REST, REST, REST, REST, REST},         // 5 the staff room
    {LEAVE, LEAVE, HANDYMAN, LEAVE, LEAVE}, // 6 rooms without staff
    {36, LEAVE, HANDYMAN, LEAVE, LEAVE},    // 7 nurses' rooms with a queue
    {LEAVE, 36, HANDYMAN, LEAVE, 36},       // 8 the operating theatre
    {LEAVE, 70, HANDYMAN, LEAVE, 70},       // 9 training
    {LEAVE, LEAVE, HANDYMAN, LEAVE, LEAVE}, // 10 the wreck
};

} // namespace

uint16_t staff_work_table(int column, int staff_kind)
{
    if (column < 0 || column >= STAFF_WORK_ROWS || staff_kind < 0 || staff_kind >= STAFF_KINDS)
        return 0;
    return STAFF_WORK_TABLE[column][staff_kind];
}

uint16_t staff_duty_state_for_room(int room_kind, uint16_t staff)
{
    const Thing* t = thing_record(staff);
    const RoomType* type = room_type(room_kind);
    if (!t || !type || room_kind < 0)
        return 0;
    if (t->sub_kind == STAFF_DOCTOR && type->staff_mask != 0 && (type->staff_mask & t->staff.qualifications) == 0)
        return STAFF_STATE_LEAVE_ROOM;
    const uint16_t state = staff_work_table(type->staff_column, t->sub_kind);
    return state == STAFF_WORK_NONE ? STAFF_STATE_LEAVE_ROOM : state;
}

uint16_t staff_work_cell(int room_kind, uint16_t staff) { return staff_duty_state_for_room(room_kind, staff); }
