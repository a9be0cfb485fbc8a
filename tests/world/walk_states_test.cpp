// The walking states, the detours of people whose way is blocked, idle
// staff and the things that float above the map, run through the thing
// loop on small maps.
#include "game/world/walk_states.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/sim/level_tables.h"
#include "game/world/detour_states.h"
#include "game/world/effect_things.h"
#include "game/world/queues.h"
#include "game/world/simulation_hooks.h"
#include "game/world/staff_wander.h"
#include "game/world/status_icons.h"
#include "tests/world/script_fixture.h"

namespace {

struct WalkTest : ScriptTest {
    static uint16_t patient(int column, int row, int state)
    {
        const uint16_t p = person(THING_PATIENT, 0, column, row);
        thing_record(p)->state = static_cast<uint8_t>(state);
        return p;
    }
    static int icon_of(uint16_t thing) { return thing_record(thing)->icon & 0x7F; }
};

TEST_F(WalkTest, AWalkerWithoutSpeedDecidesEveryTickAndStaysPut)
{
    load_patient("entry 10\n walk state=6\n nothing\n");
    const uint16_t p = patient(20, 20, STATE_PATIENT_WALK);
    thing_record(p)->speed = 0;
    start(p, 10, cell_index(25, 20));
    thing_record(p)->state = STATE_PATIENT_WALK;
    thing_record(p)->timer = 0;
    const uint16_t x = thing_record(p)->x, y = thing_record(p)->y;
    for (int i = 0; i < 5; ++i) {
        tick();
        EXPECT_EQ(val(thing_record(p)->timer), 1) << i; // a decision in every tick
    }
    EXPECT_EQ(val(thing_record(p)->x), x);
    EXPECT_EQ(val(thing_record(p)->y), y);
}

TEST_F(WalkTest, APatientWithNothingToDoOnArrivalWaits)
{
    load_patient("entry 10\n walk state=6\n");
    const uint16_t p = patient(20, 20, STATE_PATIENT_WALK);
    start(p, 10, cell_index(22, 20));
    ASSERT_EQ(run_patient_script(p), SCRIPT_RAN);
    ASSERT_EQ(thing_record(p)->state, STATE_PATIENT_WALK);
    int n = 0;
    while (thing_record(p)->state == STATE_PATIENT_WALK && n < 500) {
        tick();
        ++n;
    }
    EXPECT_EQ(thing_record(p)->state, STATE_PATIENT_DELAY);
    EXPECT_EQ(val(thing_record(p)->wait), PATIENT_DELAY_TICKS);
    EXPECT_EQ(cell_of(p), cell_index(22, 20));
}

TEST_F(WalkTest, ABoxedInPatientStandsTriesAgainAndGoesHomeWhenItsPatienceEnds)
{
    level_tables().gbv.LeaveMax = 40;
    wall_box(20, 20, 20, 20); // a single cell, walled in
    const uint16_t p = patient(20, 20, STATE_PATIENT_BOXED_IN);
    Thing& t = *thing_record(p);
    t.saved_state = STATE_PATIENT_WALK;
    t.saved_dest_x = 30;
    t.saved_dest_y = 30;
    t.timer = 1;

    tick(); // the step ends: a stand of 100 ticks without a direction
    EXPECT_EQ(t.facing, FACING_NONE);
    EXPECT_EQ(val(t.timer), BOXED_IN_PAUSE);
    EXPECT_EQ(animation_of(p), person_column_animation(p, 9));
    tick(BOXED_IN_PAUSE - 1);
    EXPECT_EQ(val(t.patient.waiting_time), 0);
    // Each try that finds no way out and no open edge costs 15, tick after
    // tick: 15, 30, 45 > 40.
    tick();
    EXPECT_EQ(val(t.patient.waiting_time), 15);
    tick(2);
    EXPECT_EQ(icon_of(p), ICON_GOING_HOME);
    EXPECT_EQ(val(t.patient.waiting_time), 0);
    EXPECT_TRUE(t.patient.diagnosis_flags & DIAGNOSIS_GAVE_UP);
    EXPECT_EQ(t.return_state, 14) << "on its way out of the world";
    EXPECT_EQ(val(t.x) >> 8, 20);
}

// Boxed in halfway along a walk of its script (the walk to a queue), the
// patient gives up and really sets off home: the unfinished walk does not
// hold back the way out queued behind it.
TEST_F(WalkTest, ABoxedInPatientThatGivesUpMidWalkSetsOffHome)
{
    load_patient(data_source("patient.txt"));
    level_tables().gbv.LeaveMax = 10;
    wall_box(20, 20, 20, 20);
    const uint16_t p = patient(20, 20, STATE_PATIENT_WALK);
    Thing& t = *thing_record(p);
    start(p, 30, cell_index(30, 30)); // to a room's door, into its queue
    ASSERT_EQ(run_patient_script(p), SCRIPT_RAN);
    ASSERT_NE(val(t.script_pc), 0) << "the walk is under way";
    t.saved_state = t.state;
    t.saved_dest_x = 30;
    t.saved_dest_y = 30;
    t.state = STATE_PATIENT_BOXED_IN;
    t.facing = FACING_NONE;
    t.timer = 1;
    tick();
    ASSERT_TRUE(t.patient.diagnosis_flags & DIAGNOSIS_GAVE_UP);
    EXPECT_EQ(val(t.last_entry), 20) << "the way out";
    EXPECT_EQ(val(t.next_entry), 0) << "nothing left waiting behind the old walk";
    EXPECT_EQ(t.state, STATE_PATIENT_WALK) << "walking, not standing for ever";
}

TEST_F(WalkTest, ABoxedInPersonTakesItsWayAgainOnceTheSavedCellCanBeReached)
{
    const uint16_t p = patient(20, 20, STATE_PATIENT_BOXED_IN);
    Thing& t = *thing_record(p);
    t.saved_state = STATE_PATIENT_WALK;
    t.saved_dest_x = 24;
    t.saved_dest_y = 20;
    t.facing = FACING_NONE;
    t.timer = 1;
    tick();
    EXPECT_EQ(t.state, STATE_PATIENT_WALK);
    EXPECT_EQ(t.dest_x, 24);
    EXPECT_EQ(t.dest_y, 20);
    EXPECT_EQ(val(t.patient.waiting_time), 0);
}

TEST_F(WalkTest, ABoxedInPersonWithAnOpenEdgeStepsBeforeItStandsAgain)
{
    wall_box(20, 20, 21, 20); // two cells
    const uint16_t p = patient(20, 20, STATE_PATIENT_BOXED_IN);
    Thing& t = *thing_record(p);
    t.speed = 128; // two ticks a cell
    t.saved_dest_x = 40;
    t.saved_dest_y = 40;
    t.facing = FACING_NONE;
    t.timer = 1;
    level_tables().gbv.LeaveMax = 10000;
    int n = 0;
    while (t.facing == FACING_NONE && n < 200) {
        tick();
        ++n;
    }
    ASSERT_EQ(t.facing, DIR_EAST); // the only open edge
    EXPECT_EQ(val(t.timer), 2);
    tick(2);
    EXPECT_EQ(val(t.x) >> 8, 21);
    EXPECT_EQ(val(t.timer), BOXED_IN_PAUSE);
    EXPECT_EQ(t.facing, FACING_NONE);
}

TEST_F(WalkTest, APersonLeavesABlueprintTowardsItsSavedCell)
{
    const uint16_t p = patient(20, 20, STATE_PATIENT_LEAVE_BLUEPRINT);
    Thing& t = *thing_record(p);
    t.saved_state = 33;
    t.saved_dest_x = 20;
    t.saved_dest_y = 23;
    t.timer = 1;
    t.speed = 64;
    // Not blueprint floor any more: the saved state at once.
    tick();
    EXPECT_EQ(t.state, 33);
}

TEST_F(WalkTest, AFloatingNumberLivesItsLifeFasterInStyleThree)
{
    struct Case {
        int style;
        int life;
        int ticks; // until it goes
    };
    const Case cases[] = {{3, 22, 11}, {3, 23, 12}, {1, 22, 22}, {0, 30, 30}};
    for (const Case& c : cases) {
        const uint16_t cell = static_cast<uint16_t>(cell_index(40, 41));
        ASSERT_EQ(spawn_floating_number(c.style, -250, cell, 7, 2), 7);
        const uint16_t n = static_cast<uint16_t>(map_cell_at(40, 41)->first_thing);
        ASSERT_GT(n, 0);
        Thing& t = *thing_record(n);
        EXPECT_EQ(t.kind, THING_FLOATING_NUMBER);
        EXPECT_EQ(t.draw_variant, VARIANT_FLOATING_NUMBER);
        EXPECT_EQ(t.sub_kind, 7);
        EXPECT_EQ(val(t.number.amount), -250);
        EXPECT_EQ(val(t.number.style), c.style);
        EXPECT_GE(val(t.speed), 22);
        EXPECT_LE(val(t.speed), 30);
        EXPECT_GE(t.frame_ticks, 2);
        EXPECT_LE(t.frame_ticks, 2 + 15);
        EXPECT_EQ(val(t.x), 40 * 256 + 128);
        t.speed = static_cast<uint8_t>(c.life);
        int ticks = 0;
        while (t.kind == THING_FLOATING_NUMBER && ticks < 100) {
            tick();
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks) << c.style << " " << c.life;
        EXPECT_EQ(map_cell_at(40, 41)->first_thing, 0);
    }
}

TEST_F(WalkTest, WithTheTableFullNoNumberOrEffectIsMade)
{
    while (put_thing(THING_OBJECT, 5, 5, RESERVE_FLOATING) != 0) {
    }
    const int before = map_cell_at(40, 40)->first_thing;
    EXPECT_EQ(spawn_floating_number(1, 10, static_cast<uint16_t>(cell_index(40, 40)), 3, 0), 0);
    EXPECT_EQ(create_effect_thing(static_cast<uint16_t>(cell_index(40, 40)), 5, 0, 0), 0);
    EXPECT_EQ(map_cell_at(40, 40)->first_thing, before);
}

TEST_F(WalkTest, AnEffectShowsItsAnimationAtTheCellsCentre)
{
    const uint16_t e = create_effect_thing(static_cast<uint16_t>(cell_index(12, 13)), -4, 2, ANIMATION_VISITOR_WALK);
    ASSERT_GT(e, 0);
    const Thing& t = *thing_record(e);
    EXPECT_EQ(t.kind, THING_EFFECT);
    EXPECT_EQ(t.owner, 2);
    EXPECT_EQ(t.draw_variant, VARIANT_EFFECT);
    EXPECT_EQ(val(t.effect.value), -4);
    EXPECT_EQ(animation_of(e), ANIMATION_VISITOR_WALK);
    EXPECT_EQ(val(t.x), 12 * 256 + 128);
    EXPECT_EQ(val(t.y), 13 * 256 + 128);
}

TEST_F(WalkTest, AWanderLegStartsOnlyOnFreeGroundOfTheOwnersOwn)
{
    struct Case {
        const char* what;
        int dx, dy;
        bool starts;
    };
    const Case cases[] = {
        {"open ground", 3, 0, true},
        {"another owner's", 0, 3, false},
        {"shared ground", 0, -3, false},
        {"an object", -3, 0, false},
        {"in a room", 3, 3, false},
        {"off the map", -60, 0, false},
    };
    for (const Case& c : cases) {
        TearDown(); // a fresh world for each case
        SetUp();
        for (int x = 40; x < 60; ++x)
            for (int y = 40; y < 60; ++y)
                cell(x, y).owner_bits = 1;
        cell(50, 53).owner_bits = 2;
        cell(50, 47).owner_bits = 3;
        cell(47, 50).flags = 1;
        make_room(1, 7, 0, 53, 53, 2, 2);
        const uint16_t s = person(THING_STAFF, 0, 50, 50);
        Thing& t = *thing_record(s);
        t.state = STATE_STAFF_WANDER;
        t.dest_x = 50;
        t.dest_y = 50;
        EXPECT_EQ(wander_step(s, c.dx, c.dy, 3), c.starts ? 1 : 0) << c.what;
        if (c.starts) {
            EXPECT_EQ(t.step_count, 3);
            EXPECT_EQ(t.dest_x, 50 + c.dx);
            EXPECT_EQ(t.dest_y, 50 + c.dy);
            EXPECT_EQ(val(t.timer), 1);
        } else {
            EXPECT_EQ(t.step_count, WANDER_DECIDE) << c.what;
            EXPECT_EQ(t.dest_x, 50) << c.what;
        }
    }
}

TEST_F(WalkTest, IdleStaffPaceInLegsOfThreeCellsOrPause)
{
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y)
            cell(x, y).owner_bits = 1;
    const uint16_t s = person(THING_STAFF, 0, 60, 60);
    Thing& t = *thing_record(s);
    t.state = STATE_STAFF_WANDER;
    t.step_count = WANDER_DECIDE;
    int legs = 0, pauses = 0, straight = 0;
    int last_step = -1;
    for (int i = 0; i < 4000; ++i) {
        const int dest_x = t.dest_x, dest_y = t.dest_y, step = t.step_count;
        tick();
        if (t.dest_x != dest_x || t.dest_y != dest_y) {
            const int dx = t.dest_x - dest_x, dy = t.dest_y - dest_y;
            ++legs;
            if (t.step_count == WANDER_RANDOM) {
                EXPECT_LE(std::abs(dx), 3);
                EXPECT_LE(std::abs(dy), 3);
            } else {
                // Three cells along one axis; the leg names the next one.
                EXPECT_EQ(std::abs(dx) + std::abs(dy), 3);
                EXPECT_TRUE(dx == 0 || dy == 0);
                // 1: south then 3, 2: east then 4, 3: north then 1, 4: west then 2.
                const int next_of[] = {0, 3, 4, 1, 2};
                const int dir_of[][2] = {{0, 0}, {0, -3}, {-3, 0}, {0, 3}, {3, 0}};
                EXPECT_EQ(dx, dir_of[t.step_count][0]);
                EXPECT_EQ(dy, dir_of[t.step_count][1]);
                if (last_step > 0 && next_of[last_step] == t.step_count)
                    ++straight;
            }
        }
        if (t.step_count == WANDER_PAUSE && step != WANDER_PAUSE)
            ++pauses;
        if (t.step_count >= 1 && t.step_count <= 4)
            last_step = t.step_count;
    }
    EXPECT_GT(legs, 20);
    EXPECT_GT(pauses, 0);
    EXPECT_GT(straight, 0);
}

struct QueueWalkTest : WalkTest {
    void SetUp() override
    {
        WalkTest::SetUp();
        load_patient(data_source("patient.txt"));
        for (int row = 0; row < EXPERTISE_ROWS; ++row)
            level_tables().expertise[row] = ExpertiseRow{};
        level_tables().expertise[10].room_kind = 7;
        level_tables().expertise[11].room_kind = 12;
        Room& r = make_room(1, 7, 0, 30, 16, 4, 4);
        r.door_cell = static_cast<uint16_t>(cell_index(31, 20));
        r.door_cell_2 = static_cast<uint16_t>(cell_index(31, 19));
        r.queue_limit = 5;
    }

    // A patient three ticks along its script's walk to room 1's queue.
    uint16_t patient_walking_to_the_queue()
    {
        const uint16_t p = patient(20, 20, STATE_PATIENT_WALK);
        thing_record(p)->patient.step = 10;
        EXPECT_EQ(send_person_to_room(1, p), 1);
        start(p, 30, room_record(1)->door_cell);
        EXPECT_EQ(run_patient_script(p), SCRIPT_RAN);
        tick(3);
        return p;
    }
};

TEST_F(QueueWalkTest, APatientSentToARoomJoinsTheBackOfItsQueue)
{
    const uint16_t p = patient(20, 20, STATE_PATIENT_WALK);
    thing_record(p)->patient.step = 10;
    ASSERT_EQ(send_person_to_room(1, p), 1);
    ASSERT_EQ(room_record(1)->queue_incoming, 1);
    int n = 0;
    while (thing_record(p)->state == STATE_PATIENT_WALK_TO_QUEUE && n < 1000) {
        tick();
        ++n;
    }
    EXPECT_EQ(thing_record(p)->state, STATE_PATIENT_ENTER_ROOM);
    EXPECT_EQ(val(room_record(1)->queue_head), p);
    EXPECT_EQ(room_record(1)->queue_length, 1);
    EXPECT_EQ(room_record(1)->queue_incoming, 0);
    EXPECT_EQ(val(thing_record(p)->room_on_way), 0);
    EXPECT_EQ(val(thing_record(p)->patient.queue_room), 1);
    // Within the join distance of the door (at most 5 cells).
    EXPECT_LE(std::abs((val(thing_record(p)->x) >> 8) - 31), 5);
}

TEST_F(QueueWalkTest, APatientArrivingAtARoomOfTheWrongKindGivesUpItsPlace)
{
    const uint16_t p = patient(20, 20, STATE_PATIENT_WALK);
    thing_record(p)->patient.step = 11; // a room of kind 12
    ASSERT_EQ(send_person_to_room(1, p), 1);
    int n = 0;
    while (val(thing_record(p)->room_on_way) != 0 && n < 1000) {
        tick();
        ++n;
    }
    EXPECT_EQ(val(thing_record(p)->room_on_way), 0);
    EXPECT_EQ(room_record(1)->queue_incoming, 0);
    EXPECT_EQ(room_record(1)->queue_length, 0);
    EXPECT_EQ(val(room_record(1)->queue_head), 0);
    // Sent back: without a reception desk, to an entrance.
    EXPECT_EQ(val(thing_record(p)->last_entry), 20);
}

// A patient sent home from a room's queue leaves the queue, so that the
// room cannot call it in on its way out.
TEST_F(QueueWalkTest, APatientSentHomeFromAQueueLeavesIt)
{
    const uint16_t p = patient(20, 20, STATE_PATIENT_WALK);
    thing_record(p)->patient.step = 10;
    ASSERT_EQ(send_person_to_room(1, p), 1);
    for (int n = 0; thing_record(p)->state == STATE_PATIENT_WALK_TO_QUEUE && n < 1000; ++n)
        tick();
    ASSERT_EQ(val(room_record(1)->queue_head), p);
    simulation_hooks().send_patient_home(p);
    EXPECT_EQ(val(thing_record(p)->patient.queue_room), 0);
    EXPECT_EQ(val(room_record(1)->queue_head), 0);
    EXPECT_EQ(room_record(1)->queue_length, 0);
    EXPECT_EQ(val(thing_record(p)->last_entry), 20) << "on its way out";
}

// Sent to the waiting area halfway along a walk of its script (to a
// room's queue), the patient takes the new way at once: nothing stays
// queued behind the old walk and it does not stand still between steps.
TEST_F(QueueWalkTest, APatientSentToTheWaitingAreaMidWalkTakesTheNewWayAtOnce)
{
    const uint16_t p = patient_walking_to_the_queue();
    ASSERT_NE(val(thing_record(p)->script_pc), 0) << "the walk to the queue is under way";
    simulation_hooks().send_patient_to_reception(p);
    EXPECT_EQ(val(thing_record(p)->next_entry), 0);
    EXPECT_EQ(val(thing_record(p)->last_entry), 20) << "without a desk, to an entrance";
    EXPECT_EQ(thing_record(p)->state, STATE_PATIENT_WALK);
}

// Sent home halfway along a walk of its script (a step aside, or a player's
// answer while it walks), the patient sets off for the way out at once:
// nothing stays queued behind the old walk in a state that never runs it.
TEST_F(QueueWalkTest, APatientSentHomeMidWalkSetsOffAtOnce)
{
    const uint16_t p = patient_walking_to_the_queue();
    ASSERT_NE(val(thing_record(p)->script_pc), 0) << "the walk is under way";
    simulation_hooks().send_patient_home(p);
    EXPECT_EQ(val(thing_record(p)->next_entry), 0);
    EXPECT_EQ(val(thing_record(p)->script_pc) / 10, 2) << "the way out runs now";
    EXPECT_EQ(thing_record(p)->state, STATE_PATIENT_WALK);
}

TEST_F(QueueWalkTest, APatientWaitsInTheRoomUntilNoStaffMemberDealsWithIt)
{
    const uint16_t p = patient(31, 17, STATE_PATIENT_WAIT_FOR_STAFF);
    thing_record(p)->room = 1;
    const uint16_t s = person(THING_STAFF, 1, 32, 17);
    thing_record(s)->partner = p;
    room_record(1)->first_occupant = s;
    tick(3);
    EXPECT_EQ(thing_record(p)->state, STATE_PATIENT_WAIT_FOR_STAFF);

    thing_record(s)->partner = 0;
    tick();
    EXPECT_EQ(thing_record(p)->state, STATE_PATIENT_WALK); // out through the door
    EXPECT_EQ(thing_record(p)->dest_x, 31);
    EXPECT_EQ(thing_record(p)->dest_y, 19);
    EXPECT_EQ(thing_record(p)->return_state, STATE_CHOOSE_ROOM);

    // Outside every room the state does nothing.
    const uint16_t outside = patient(50, 50, STATE_PATIENT_WAIT_FOR_STAFF);
    tick(3);
    EXPECT_EQ(thing_record(outside)->state, STATE_PATIENT_WAIT_FOR_STAFF);
}

} // namespace
