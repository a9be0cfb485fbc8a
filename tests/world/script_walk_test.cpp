// People running assembled scripts on a small map, tick by tick, as the
// game runs them with its walking states: walking to a cell, playing an
// animation to the end of its cycle, passing a door, and taking their
// return state when the entry ends.
#include <gtest/gtest.h>

#include "tests/world/script_fixture.h"

namespace {

struct ScriptWalkTest : ScriptTest {
    // Ticks until the person is in the state (at most `limit`); the ticks taken.
    static int tick_until_state(uint16_t p, int state, int limit)
    {
        for (int n = 0; n < limit; ++n) {
            if (thing_record(p)->state == state)
                return n;
            tick();
        }
        return -1;
    }
};

TEST_F(ScriptWalkTest, AStaffMemberWalksRoundAWallWaitsForAnAnimationCycleAndTakesItsReturnState)
{
    west_wall(25, 10, 30); // between the start and the target, open north of row 10
    load_staff("entry 10\n walk\n animate 11\n nothing\n");
    const uint16_t s = person(THING_STAFF, 1, 20, 20);
    thing_record(s)->return_state = 40;
    // A rested consultant: the upkeep's walking speed gives him a frame
    // every tick.
    thing_record(s)->staff.skill = 1000;
    ASSERT_EQ(start(s, 10, cell_index(30, 25)), 1);
    EXPECT_EQ(run_staff_script(s), SCRIPT_RAN);
    EXPECT_EQ(thing_record(s)->state, 18);

    ASSERT_GT(tick_until_state(s, STATE_STAFF_ANIMATE, 2000), 0) << "never arrived";
    EXPECT_EQ(cell_of(s), cell_index(30, 25));
    EXPECT_EQ(animation_of(s), person_column_animation(s, 11));

    // The whole cycle plays out, each of its frames shown, before the script
    // goes on; the person stays on the cycle's last frame.
    int animating = 0;
    std::vector<uint16_t> shown = {val(thing_record(s)->frame)};
    while (thing_record(s)->state == STATE_STAFF_ANIMATE && animating < 100) {
        tick();
        ++animating;
        if (shown.back() != thing_record(s)->frame)
            shown.push_back(val(thing_record(s)->frame));
    }
    EXPECT_EQ(animating, CYCLE);
    ASSERT_EQ(shown.size(), static_cast<size_t>(CYCLE));
    for (int i = 0; i < CYCLE; ++i)
        EXPECT_EQ(shown[static_cast<size_t>(i)], shown[0] + i);
    EXPECT_EQ(thing_record(s)->state, 40);
    EXPECT_EQ(thing_record(s)->return_state, 0);
    EXPECT_EQ(val(thing_record(s)->script_pc), 0);
    EXPECT_EQ(cell_of(s), cell_index(30, 25));
}

TEST_F(ScriptWalkTest, TheDataSetsWalkEntryTakesAStaffMemberToItsDestination)
{
    load_staff(data_source("staff.txt"));
    const uint16_t s = person(THING_STAFF, 2, 40, 40);
    thing_record(s)->return_state = 52;
    start(s, 190, cell_index(44, 37));
    run_staff_script(s);
    ASSERT_GE(tick_until_state(s, 52, 1000), 0);
    EXPECT_EQ(cell_of(s), cell_index(44, 37));
}

TEST_F(ScriptWalkTest, ThePatientsEntryOutOfARoomTakesItThroughTheDoor)
{
    load_patient(data_source("patient.txt"));
    Room& r = make_room(1, 12, 0, 10, 10, 4, 4);
    r.door_cell = static_cast<uint16_t>(cell_index(12, 14));
    r.door_cell_2 = static_cast<uint16_t>(cell_index(12, 13));
    const uint16_t door = object(THING_ANIMATED_OBJECT, 3, 12, 14, {cell_index(12, 14), 0, 0, cell_index(12, 13)});
    thing_record(door)->facing = DIR_SOUTH;
    thing_record(door)->object.room = 1;
    const uint16_t p = person(THING_PATIENT, 4, 10, 11);
    thing_record(p)->room = 1;
    thing_record(p)->return_state = 38;
    start(p, 90, r.door_cell_2);
    run_patient_script(p);

    ASSERT_GT(tick_until_state(p, STATE_PATIENT_ANIMATE, 1000), 0);
    EXPECT_EQ(val(thing_record(p)->target), door);
    EXPECT_EQ(animation_of(p), person_column_animation(p, COLUMN_PATIENT_SINGLE_DOOR));
    EXPECT_EQ(thing_record(p)->facing, DIR_SOUTH);
    ASSERT_GE(tick_until_state(p, 38, 10), 0);
    EXPECT_EQ(cell_of(p), cell_index(12, 14));
    EXPECT_EQ(thing_record(door)->state, 2);
}

} // namespace
