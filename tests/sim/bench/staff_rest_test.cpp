// A staff member who rests in the staff room goes back to work: a nurse
// from the pharmacy walks out of the staff room through its door, is idle
// outside it, and answers her room's call.
#include "game/core/command_codes.h"
#include "game/core/rodadezi.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/world/rooms.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

constexpr int ROOM_PHARMACY = 11;
constexpr int ROOM_STAFF_ROOM = 25;

struct StaffRestBench : SimBench {};

TEST_F(StaffRestBench, ARestedNurseGoesOutOfTheStaffRoomAndBackToHerRoomsCall)
{
    start(BenchLevel::staffed(2, 0, 0, 0, {}));
    without_rivals();
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    const uint16_t pharmacy = build_room(0, ROOM_PHARMACY, 6, 0, 9, 3);
    const uint16_t staff_room = build_room(0, ROOM_STAFF_ROOM, 12, 0, 15, 3);
    const uint16_t nurse = hire(0, STAFF_NURSE, room_cell(0, 7, 1));
    run(20);
    ASSERT_EQ(+thing_record(nurse)->room, pharmacy);
    rodadezi_record(0)->policy_rest_threshold = 500;
    thing_record(nurse)->staff.tiredness = 600;
    thing_record(nurse)->staff.staff_flags |= STAFF_FLAG_REST; // she asks to rest

    bool rested = false, outside_seen = false, back = false;
    for (int f = 0; f < 20000 && !back; ++f) {
        frame();
        const Thing& t = *thing_record(nurse);
        if (!rested && t.room == staff_room && t.state == STAFF_STATE_RESTING) {
            rested = true;
            // Her room calls for a nurse while she rests.
            ASSERT_EQ(post_staff_call(QUALIFIED_NURSE, pharmacy, 1, 1, 0), 1);
        }
        if (rested && !outside_seen && t.room == 0 && t.staff.tiredness == 0) {
            outside_seen = true;
            EXPECT_EQ(thing_cell(t), room_record(staff_room)->door_cell)
                << "out of the staff room she stands outside its door";
        }
        back = outside_seen && t.room == pharmacy;
    }
    EXPECT_TRUE(rested) << "she rested in the staff room";
    EXPECT_TRUE(outside_seen) << "she came out rested";
    ASSERT_TRUE(back) << "she answered her room's call";
    EXPECT_EQ(+thing_record(nurse)->state, STAFF_ROOM_DUTY);
}

} // namespace
