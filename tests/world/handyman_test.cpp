// Handymen at work on a small map, tick by tick through the thing loop,
// with the sample data's staff scripts and a plant whose two animations
// (at rest by water level, and being watered) are cycles written by the
// data kit's animation writer.
#include "game/world/handyman.h"

#include <gtest/gtest.h>

#include "game/core/rodadezi.h"
#include "game/world/animation.h"
#include "game/world/jobs.h"
#include "game/world/object_states.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/plants.h"
#include "game/world/walk_states.h"
#include "tests/world/script_fixture.h"

namespace {

// Frame counts of the two cycles built by add_animations. plant_look answers 0 to PLANT_FRAMES - 1
// and watered_look answers 0 to WATERED_FRAMES - 1, so every expected look below must stay under
// these counts.
constexpr int PLANT_FRAMES = 5;   // full, then four drier looks
constexpr int WATERED_FRAMES = 6; // the watering, played to its end

// Fixture for the handyman and plant tests. It hooks add_animations so the plant and watering
// animations have known first frames. It loads the sample staff scripts and gives player 0 every
// cell. It also offers builders for a handyman and a plant, plus a bounded ticking helper. Tests
// read frames back as looks relative to plant_first and watered_first.
struct HandymanTest : ScriptTest {
    // First frame of the resting plant cycle, as returned by add_cycle. It must be filled before
    // any plant is made, since looks subtract it.
    uint16_t plant_first = 0;
    // First frame of the watering cycle; watered_look measures from it.
    uint16_t watered_first = 0;

    void add_animations(datakit::AnimTableBuilder& builder) override
    {
        // Each add_cycle appends frames built from default AnimFrameSpec values and returns the
        // index of the first. The tests never assume what either base is.
        plant_first = builder.add_cycle(std::vector<datakit::AnimFrameSpec>(PLANT_FRAMES));
        watered_first = builder.add_cycle(std::vector<datakit::AnimFrameSpec>(WATERED_FRAMES));
        // Binding the animation ids to the cycles makes plant_frame_for_water and the watering
        // pick frames inside the ranges that plant_look and watered_look recognise.
        builder.set_start(ANIM_PLANT, plant_first);
        builder.set_start(ANIM_PLANT_WATERED, watered_first);
    }

    void SetUp() override
    {
        // The base set-up runs first, so the world exists before staff data is loaded and the map
        // is written.
        ScriptTest::SetUp();
        load_staff(data_source("staff.txt"));
        // Sets owner_bits on all MAP_SIZE x MAP_SIZE cells, so no position a test uses lies on
        // unowned ground.
        for (int x = 0; x < MAP_SIZE; ++x)
            for (int y = 0; y < MAP_SIZE; ++y)
                cell(x, y).owner_bits = 1; // player 0's grounds
    }

    static uint16_t handyman(int column, int row)
    {
        // Puts a staff thing of handyman kind on the cell and sets STATE_HANDYMAN, so the next
        // tick runs the handyman's own state.
        const uint16_t h = person(THING_STAFF, STAFF_KIND_HANDYMAN, column, row);
        Thing& t = *thing_record(h);
        t.state = STATE_HANDYMAN;
        // The three priorities add up to 100. Tests override single slots: RepairTest varies slot
        // 2 as the repair priority, and the wandering test sets slot 0 to 0 while litter beside
        // the handyman stays unswept.
        t.staff.handyman_priority[0] = 33;
        t.staff.handyman_priority[1] = 33;
        t.staff.handyman_priority[2] = 34;
        return h;
    }

    uint16_t plant(int column, int row, int water)
    {
        const uint16_t p = object(THING_OBJECT, OBJECT_PLANT, column, row, {});
        Thing& t = *thing_record(p);
        t.state = STATE_OBJECT_PLANT;
        // The water level is kept in object.after_frame. A negative level wraps in the 16-bit
        // store, so -40 becomes 65496, yet the look table below still expects such a plant to show
        // the driest look, 4.
        t.object.after_frame = static_cast<uint16_t>(water);
        // The frame comes from the water at once, so a new plant shows the right look before its
        // first tick.
        t.frame = plant_frame_for_water(p);
        return p;
    }

    // The step of the plant's chain it shows (-1 for another frame).
    int plant_look(uint16_t p) const
    {
        const int frame = thing_record(p)->frame;
        // A plant being watered has a frame from the other cycle, so plant_look gives -1 until the
        // plant rests again.
        return frame >= plant_first && frame < plant_first + PLANT_FRAMES ? frame - plant_first : -1;
    }
    int watered_look(uint16_t p) const
    {
        const int frame = thing_record(p)->frame;
        return frame >= watered_first && frame < watered_first + WATERED_FRAMES ? frame - watered_first : -1;
    }

    // Ticks until `done` holds (at most `limit`); the ticks taken, -1 never.
    template <typename Done>
    static int tick_until(Done done, int limit)
    {
        // done is checked before each tick. A condition already true returns 0 without ticking,
        // and a result n means exactly n ticks ran. The ASSERT_GE(..., 0) calls turn -1 into a
        // failure.
        for (int n = 0; n < limit; ++n) {
            if (done())
                return n;
            tick();
        }
        return -1;
    }
};

// Two machines in lock-step: the same seed and the same world give the
// same world after a spell of work.
TEST_F(HandymanTest, TheSameSeedGivesTheSameWorkTickForTick)
{
    std::vector<uint8_t> runs[2];
    for (std::vector<uint8_t>& run : runs) {
        // The first run also tears down the world made by the fixture, so both runs start from
        // SetUp alone.
        TearDown(); // a fresh world for each run
        SetUp();
        // Seed and clock are set after SetUp, so nothing SetUp does can change them between the
        // runs.
        random_state().main_seed = 0x1234567;
        game_clock().tick = 2;
        handyman(15, 20);
        handyman(40, 40);
        const uint16_t p = plant(20, 20, 150);
        cell(20, 20).west_edge = MARK_NORTH;
        update_job_list(rodadezi_record(0)->plant_jobs, p, 4);
        // Twelve litter cells: x runs from 10 to 43 in steps of 3, y cycles through 22 to 25, and
        // levels go 1 to 5. For example, i = 4 gives cell (22, 22) at level 5.
        for (int i = 0; i < 12; ++i)
            put_litter(cell_index(10 + 3 * i, 22 + i % 4), 0, 1 + i % 5);
        for (int i = 0; i < 1500; ++i) {
            // tick_div16 is raised on each tick whose number is a multiple of 16, read before
            // tick() advances it. Plants dry only while it is set.
            game_clock().tick_div16 = (game_clock().tick & 15) == 0;
            tick();
        }
        // Snapshot of the first 40 thing records from thing 1 onward, which include both handymen,
        // plus the low byte of the seed. The seed byte differs if the runs drew random numbers
        // differently.
        const uint8_t* things = reinterpret_cast<const uint8_t*>(thing_record(1));
        run.assign(things, things + sizeof(Thing) * 40);
        run.push_back(static_cast<uint8_t>(random_state().main_seed));
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Some sweeping must have happened, or two idle runs would match without showing anything.
    EXPECT_GT(val(thing_record(1)->staff.jobs_swept) + val(thing_record(2)->staff.jobs_swept), 0);
}

TEST_F(HandymanTest, TheFirstLookOfAPlantFollowsItsWater)
{
    struct Case {
        int water;
        int look;
    };
    // Boundaries of the resting look: 400 and 399 both show 0, 320 and 241 show 1, and 80 or
    // lower, negatives included, show 4. 500, above the top, still shows 0.
    const Case cases[] = {{400, 0}, {399, 0}, {320, 1}, {241, 1}, {80, 4}, {0, 4}, {-40, 4}, {500, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(plant_look(plant(30, 30, c.water)), c.look) << c.water;
}

TEST_F(HandymanTest, AHandymanWatersAPlant)
{
    game_clock().tick = 2;
    const uint16_t h = handyman(15, 20);
    const uint16_t p = plant(20, 20, 200);
    cell(20, 20).west_edge = MARK_NORTH + 3; // the use mark the handyman waters across
    ObjectState& s = object_state();
    // Counters seeded so the endings can be worked out: plant_total goes from 10 to 35 and
    // local_dry_plants from 2 to 1 once the watering ends.
    s.local_plants = 1;
    s.plant_total = 10;
    s.local_dry_plants = 2;
    Rodadezi& hospital = *rodadezi_record(0);
    ASSERT_EQ(update_job_list(hospital.plant_jobs, p, 3), 1);

    ASSERT_GE(tick_until([&] { return thing_record(p)->state == STATE_PLANT_WATERED; }, 500), 0);
    // The handyman waters from (19, 20), the cell west of the plant across the marked west edge,
    // and faces east toward it.
    EXPECT_EQ(cell_of(h), cell_index(19, 20));
    EXPECT_EQ(thing_record(h)->facing, DIR_EAST);
    // While being watered the plant is busy and its job is gone from the list, so no other
    // handyman can take it.
    EXPECT_EQ(thing_record(p)->object.busy, 1);
    EXPECT_EQ(job_count(job_list(hospital.plant_jobs)), 0);
    // At 200 the watering starts 4 - 200 / 80 = 2 frames in.
    EXPECT_EQ(watered_look(p), 2);
    EXPECT_EQ(animation_of(h), person_column_animation(h, 12));

    // The watering cycle plays out within 200 more ticks. The plant then rests full at look 0 and
    // is no longer busy.
    ASSERT_GE(tick_until([&] { return thing_record(p)->state == STATE_OBJECT_PLANT; }, 200), 0);
    EXPECT_EQ(thing_record(p)->object.busy, 0);
    EXPECT_EQ(plant_water(p), PLANT_WATER_FULL);
    EXPECT_EQ(plant_look(p), 0);
    EXPECT_EQ(val(thing_record(h)->staff.jobs_watered), 1);
    EXPECT_EQ(thing_record(h)->step_count, JOB_IDLE);
    // 10 + 55 - (2 x 200 + 80) / 16 = 35, within 0..55.
    EXPECT_EQ(val(s.plant_total), 35);
    EXPECT_EQ(val(s.local_dry_plants), 1);
}

TEST_F(HandymanTest, ADriedOutPlantCountsAsEmptyWhenWatered)
{
    game_clock().tick = 2;
    const uint16_t h = handyman(15, 20);
    const uint16_t p = plant(20, 20, -20);
    cell(20, 20).west_edge = MARK_NORTH;
    ObjectState& s = object_state();
    // Two local plants make the total's cap 55 x 2 = 110.
    s.local_plants = 2;
    s.plant_total = 100;
    update_job_list(rodadezi_record(0)->plant_jobs, p, PRIORITY_DRY_PLANT);

    ASSERT_GE(tick_until([&] { return thing_record(p)->state == STATE_PLANT_WATERED; }, 500), 0);
    EXPECT_EQ(watered_look(p), 0); // no steps for an empty plant
    // Waits on the handyman's own count, which rises once the watering is over.
    ASSERT_GE(tick_until([&] { return val(thing_record(h)->staff.jobs_watered) == 1; }, 200), 0);
    // 100 + 55 - 80 / 16 = 150, then held at 55 x 2.
    EXPECT_EQ(val(s.plant_total), 110);
    EXPECT_EQ(plant_water(p), PLANT_WATER_FULL);
}

TEST_F(HandymanTest, AHandymanWithoutAUseMarkBesideThePlantGivesUp)
{
    const uint16_t h = handyman(15, 20);
    const uint16_t p = plant(20, 20, 100);
    update_job_list(rodadezi_record(0)->plant_jobs, p, 4);
    // No use mark is set on the plant's cell, so the wait is for state 54, the value the repair
    // test sees as fail_state.
    ASSERT_GE(tick_until([&] { return thing_record(h)->state == 54; }, 500), 0);
    // Giving up leaves the plant free and at rest, with its job removed from the list.
    EXPECT_EQ(thing_record(p)->object.busy, 0);
    EXPECT_EQ(thing_record(p)->state, STATE_OBJECT_PLANT);
    EXPECT_EQ(job_count(job_list(rodadezi_record(0)->plant_jobs)), 0);
}

TEST_F(HandymanTest, AHandymanSweepsTheLitterBesideHim)
{
    const uint16_t h = handyman(15, 20);
    Rodadezi& hospital = *rodadezi_record(0);
    put_litter(cell_index(15, 21), 0, 2); // south of him
    put_litter(cell_index(16, 20), 0, 3); // east: swept first
    put_litter(cell_index(14, 20), 0, 7); // lasting: never swept
    // litter_level counts littered cells, not amounts: three cells at levels 2, 3 and 7 give 3,
    // not 12. Each sweep lowers it by one.
    ASSERT_EQ(val(hospital.litter_level), 3);

    ASSERT_GE(tick_until([&] { return val(thing_record(h)->staff.jobs_swept) == 1; }, 500), 0);
    // He stands on the cell he swept. The south cell is now diagonal from him, yet it is still the
    // second one swept.
    EXPECT_EQ(cell_of(h), cell_index(16, 20));
    EXPECT_EQ(cell(16, 20).tile_bits & TILE_LITTER_MASK, 0);
    EXPECT_EQ(cell(15, 21).tile_bits & TILE_LITTER_MASK, 2);
    EXPECT_EQ(val(hospital.litter_level), 2);

    ASSERT_GE(tick_until([&] { return val(thing_record(h)->staff.jobs_swept) == 2; }, 500), 0);
    EXPECT_EQ(cell(15, 21).tile_bits & TILE_LITTER_MASK, 0);
    EXPECT_EQ(cell(14, 20).tile_bits & TILE_LITTER_MASK, 7);
    EXPECT_EQ(val(hospital.litter_level), 1);
}

TEST_F(HandymanTest, ARememberedLitterCellIsTheGoalWhenNoneIsBeside)
{
    const uint16_t h = handyman(15, 20);
    put_litter(cell_index(25, 20), 0, 1);
    // Slot 1 remembers a cell with litter and slot 2 a clean, far cell.
    thing_record(h)->staff.litter_cell_1 = static_cast<uint16_t>(cell_index(25, 20));
    thing_record(h)->staff.litter_cell_2 = static_cast<uint16_t>(cell_index(40, 40));
    // Taking the job uses slot 1 as the goal and shifts slot 2 into its place, leaving 0 in slot
    // 2.
    ASSERT_EQ(take_litter_job(h), 1);
    EXPECT_EQ(val(thing_record(h)->staff.litter_cell_1), cell_index(40, 40));
    EXPECT_EQ(val(thing_record(h)->staff.litter_cell_2), 0);
    EXPECT_EQ(thing_record(h)->step_count, JOB_TO_LITTER);
    // The goal is ten cells away, so the wait allows up to 1000 ticks.
    ASSERT_GE(tick_until([&] { return val(thing_record(h)->staff.jobs_swept) == 1; }, 1000), 0);
    EXPECT_EQ(cell(25, 20).tile_bits & TILE_LITTER_MASK, 0);

    // A remembered cell swept by somebody else: nothing to do, and the
    // memory moves on.
    thing_record(h)->step_count = JOB_IDLE;
    thing_record(h)->staff.litter_cell_1 = static_cast<uint16_t>(cell_index(25, 20));
    thing_record(h)->staff.litter_cell_2 = static_cast<uint16_t>(cell_index(40, 40));
    // Cell (25, 20) was swept above, so the job is refused with 0, yet the memory still shifts as
    // when the job was taken.
    EXPECT_EQ(take_litter_job(h), 0);
    EXPECT_EQ(val(thing_record(h)->staff.litter_cell_1), cell_index(40, 40));
    EXPECT_EQ(val(thing_record(h)->staff.litter_cell_2), 0);
    EXPECT_EQ(thing_record(h)->step_count, JOB_IDLE);
}

TEST_F(HandymanTest, AtTheMapsEdgeTheSearchesStayOnTheMap)
{
    const uint16_t h = handyman(0, 0);
    put_litter(cell_index(MAP_SIZE - 1, 0), 0, 1); // one to the "west" across the edge
    // The far corner would border (0, 0) only if both coordinates wrapped.
    put_litter(cell_index(MAP_SIZE - 1, MAP_SIZE - 1), 0, 1);
    EXPECT_EQ(take_litter_job(h), 0);
    for (int i = 0; i < 200; ++i)
        note_nearby_litter(h);
    // After 200 calls both memory slots still read 0, meaning no remembered cell.
    EXPECT_EQ(val(thing_record(h)->staff.litter_cell_1), 0);
    EXPECT_EQ(val(thing_record(h)->staff.litter_cell_2), 0);
}

TEST_F(HandymanTest, NoticedLitterKeepsTheTwoNearestCells)
{
    const uint16_t h = handyman(50, 50);
    thing_record(h)->staff.skill = 900; // looks one cell around
    // Both cells lie inside the one-cell ring around (50, 50).
    const int diagonal = cell_index(49, 49), above = cell_index(50, 49);
    put_litter(diagonal, 0, 1);
    put_litter(above, 0, 1);
    for (int i = 0; i < 400; ++i)
        note_nearby_litter(h);
    // (49, 49) lies 2 away (squared) and (50, 49) 1: the nearer comes first,
    // whichever was seen first.
    EXPECT_EQ(val(thing_record(h)->staff.litter_cell_1), above);
    EXPECT_EQ(val(thing_record(h)->staff.litter_cell_2), diagonal);
}

struct RepairTest : HandymanTest {
    void SetUp() override
    {
        HandymanTest::SetUp();
        // Room 1 covers cells 30 to 33 both ways. Its door cells are (31, 34) and (31, 33), and a
        // handyman leaving after a repair heads for the second.
        Room& r = make_room(1, 12, 0, 30, 30, 4, 4);
        r.door_cell = static_cast<uint16_t>(cell_index(31, 34));
        r.door_cell_2 = static_cast<uint16_t>(cell_index(31, 33));
    }
    static uint16_t machine(int priority)
    {
        const uint16_t m = put_thing(THING_OBJECT, 32, 31);
        thing_record(m)->object.room = 1;
        // The priority goes straight into the job list, so tests can place it on either side of
        // the handyman's threshold.
        update_job_list(rodadezi_record(0)->repair_jobs, m, priority);
        return m;
    }
};

TEST_F(RepairTest, TheRepairPriorityDecidesTheLeastJobTaken)
{
    struct Case {
        int repair_priority;
        int job_priority;
        bool taken;
    };
    // A repair priority of 100 takes even a priority-0 job. At 0 the least job taken is 75, and at
    // 34 it is 49; each pair of cases brackets one threshold.
    const Case cases[] = {
        {100, 0, true}, {0, 74, false}, {0, 75, true}, {0, 255, true}, {34, 48, false}, {34, 49, true},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh world, because a taken job changes the room's state.
        TearDown(); // a fresh world for each case
        SetUp();
        const uint16_t h = handyman(10, 10);
        thing_record(h)->staff.handyman_priority[2] = static_cast<uint8_t>(c.repair_priority);
        machine(c.job_priority);
        EXPECT_EQ(take_repair_job(h), c.taken ? 1 : 0) << c.repair_priority << " " << c.job_priority;
        if (c.taken) {
            EXPECT_EQ(thing_record(h)->step_count, JOB_IN_MACHINE_ROOM);
            EXPECT_EQ(val(thing_record(h)->room_on_way), 1);
            // A taken job calls the repair into room 1; a refused one leaves the room ROOM_READY.
            EXPECT_EQ(room_record(1)->state, ROOM_REPAIR_CALLED);
        } else {
            EXPECT_EQ(room_record(1)->state, ROOM_READY);
        }
    }
}

TEST_F(RepairTest, AMachineOutsideRoomsStaysHeldButNothingStarts)
{
    const uint16_t h = handyman(10, 10);
    // object.room stays 0, so the machine belongs to no room.
    const uint16_t m = put_thing(THING_OBJECT, 12, 12);
    update_job_list(rodadezi_record(0)->repair_jobs, m, 200);
    // take_repair_job answers 0, yet the job stays reserved to him while he remains idle.
    EXPECT_EQ(take_repair_job(h), 0);
    EXPECT_EQ(find_job_of_handyman(rodadezi_record(0)->repair_jobs, h), m);
    EXPECT_EQ(thing_record(h)->step_count, JOB_IDLE);
}

TEST_F(RepairTest, AHandymanInTheRoomWaitsForItsStaffThenRepairs)
{
    const uint16_t h = handyman(31, 32);
    Thing& t = *thing_record(h);
    t.room = 1;
    const uint16_t m = machine(PRIORITY_USED_MACHINE);
    Thing& mt = *thing_record(m);
    // Worn values the repair must reset: 12 uses, a damage frame of 5, and smoke of 9 in each
    // slot, 27 in all.
    mt.object.uses = 12;
    mt.object.strength = 2; // too weak to lose more
    mt.object.damage_frame = 5;
    for (uint8_t& smoke : mt.object.smoke)
        smoke = 9;
    Rodadezi& hospital = *rodadezi_record(0);
    // Reserving the job and setting JOB_IN_MACHINE_ROOM and ROOM_REPAIR_CALLED by hand leaves him
    // where take_repair_job would have.
    ASSERT_EQ(take_job(hospital.repair_jobs, h, 1, 0), m);
    t.step_count = JOB_IN_MACHINE_ROOM;
    room_record(1)->state = ROOM_REPAIR_CALLED;

    // A doctor still at work: the handyman steps aside, the room stays open.
    const uint16_t doctor = put_thing(THING_STAFF, 33, 32);
    thing_record(doctor)->sub_kind = 1;
    // As the room's first occupant, the other staff member keeps the repair from starting during
    // the 30 ticks below.
    room_record(1)->first_occupant = doctor;
    tick(30);
    EXPECT_EQ(room_record(1)->state, ROOM_REPAIR_CALLED);
    EXPECT_EQ(t.step_count, JOB_IN_MACHINE_ROOM);

    // Once the room is clear, he reaches the machine. The room turns ROOM_UNDER_REPAIR, the
    // machine becomes his target, and fail_state is 54.
    room_record(1)->first_occupant = 0;
    ASSERT_GE(tick_until([&] { return t.step_count == JOB_AT_MACHINE; }, 200), 0);
    EXPECT_EQ(room_record(1)->state, ROOM_UNDER_REPAIR);
    EXPECT_EQ(val(t.target), m);
    EXPECT_EQ(t.fail_state, 54);

    ASSERT_GE(tick_until([&] { return t.step_count == JOB_REPAIRED; }, 200), 0);
    // At JOB_REPAIRED the smoke total falls from 27 to 18: one slot of 9 is cleared.
    EXPECT_EQ(mt.object.smoke[0] + mt.object.smoke[1] + mt.object.smoke[2], 18); // one of three cleared

    ASSERT_GE(tick_until([&] { return t.step_count == JOB_IDLE; }, 200), 0);
    EXPECT_EQ(val(t.staff.jobs_repaired), 1);
    // The repair resets uses and the damage frame and clears all smoke, but strength stays at 2.
    EXPECT_EQ(val(mt.object.uses), 0);
    EXPECT_EQ(val(mt.object.strength), 2);
    EXPECT_EQ(val(mt.object.damage_frame), 0);
    EXPECT_EQ(mt.object.smoke[0] + mt.object.smoke[1] + mt.object.smoke[2], 0);
    EXPECT_EQ(room_record(1)->state, ROOM_READY);
    EXPECT_EQ(job_count(job_list(hospital.repair_jobs)), 0);
    EXPECT_EQ(t.state, STATE_STAFF_WALK_TO_WORK); // out of the room
    EXPECT_EQ(t.dest_x, 31);
    EXPECT_EQ(t.dest_y, 33);
}

TEST_F(RepairTest, AnIdleHandymanInARoomListsAUsedMachineOrLeaves)
{
    const uint16_t h = handyman(31, 32);
    thing_record(h)->room = 1;
    const uint16_t m = put_thing(THING_OBJECT, 32, 31);
    Thing& mt = *thing_record(m);
    mt.object.room = 1;
    mt.sub_kind = 0;
    // Takes the first kind from 1 to 61 whose type exists with machine_flag set, so the test needs
    // no fixed kind number.
    for (int kind = 1; kind < 62 && mt.sub_kind == 0; ++kind)
        if (const ObjectType* type = object_type(kind); type && type->machine_flag)
            mt.sub_kind = static_cast<uint8_t>(kind);
    ASSERT_NE(mt.sub_kind, 0) << "no machine kind in the table";
    room_record(1)->first_object = m;

    // With object.uses at 0 there is nothing to repair, and the handyman ends in state 54.
    handyman_state(h); // nothing used: nothing to do here
    EXPECT_EQ(thing_record(h)->state, 54);

    thing_record(h)->state = STATE_HANDYMAN;
    // One use is enough: he lists the machine, holds the entry himself, and calls the repair into
    // the room.
    mt.object.uses = 1;
    handyman_state(h);
    const JobList& list = job_list(rodadezi_record(0)->repair_jobs);
    ASSERT_EQ(job_count(list), 1);
    EXPECT_EQ(list.entries[0].priority, PRIORITY_USED_MACHINE);
    EXPECT_EQ(val(list.entries[0].handyman), h);
    EXPECT_EQ(thing_record(h)->step_count, JOB_IN_MACHINE_ROOM);
    EXPECT_EQ(room_record(1)->state, ROOM_REPAIR_CALLED);
}

TEST_F(HandymanTest, AnIdleHandymanWithHugeCountsWanders)
{
    const uint16_t h = handyman(60, 60);
    Thing& t = *thing_record(h);
    t.staff.jobs_swept = 60000;
    t.staff.jobs_watered = 60000;
    t.staff.jobs_repaired = 60000;
    t.staff.handyman_priority[0] = 0;
    // The litter lies on his own cell and stays at level 1, because with slot 0 at 0 no sweep is
    // tried.
    put_litter(cell_index(60, 60), 0, 1); // beside him, but not tried
    int walked = 0;
    // At most 50 calls to the state, stopping once he sets off walking.
    for (int i = 0; i < 50 && !walked; ++i) {
        handyman_state(h);
        walked = t.state == STATE_STAFF_WALK_TO_WORK;
    }
    EXPECT_TRUE(walked);
    EXPECT_EQ(t.step_count, JOB_IDLE);
    EXPECT_EQ(cell(60, 60).tile_bits & TILE_LITTER_MASK, 1);
}

TEST_F(HandymanTest, APlantDriesAskingForWaterFourTimesThenAgainOnceDry)
{
    // An entrance room whose door reaches the plant's neighbours.
    make_room(1, 1, 0, 10, 10, 2, 2).door_cell = static_cast<uint16_t>(cell_index(10, 12));
    // The entrance room's door leads to the plant's neighbours; the walled-in test below shows
    // that a plant out of reach stays off the list.
    rodadezi_record(0)->entrance_rooms[0] = 1;
    const uint16_t p = plant(20, 20, PLANT_WATER_FULL);
    object_state().local_plants = 1;
    object_state().plant_total = 55;
    JobList& list = job_list(rodadezi_record(0)->plant_jobs);
    std::vector<int> asked; // the priority each time the list changed
    int last_look = 0;
    // drop calls plant_state with tick_div16 raised until the water level has changed once.
    auto drop = [&] {
        const int before = plant_water(p);
        while (plant_water(p) == before) { // it dries on even draws only
            game_clock().tick_div16 = 1;
            plant_state(p);
        }
    };
    while (plant_water(p) > 0) {
        drop();
        // A priority is noted only when the single entry's priority differs from the last one
        // noted, which gives the sequence of asks.
        if (job_count(list) == 1 && (asked.empty() || list.entries[0].priority != asked.back()))
            asked.push_back(list.entries[0].priority);
        // The look never goes back to a wetter frame while the water falls.
        EXPECT_GE(plant_look(p), last_look);
        last_look = plant_look(p);
    }
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(last_look, 4);
    EXPECT_EQ(val(object_state().local_dry_plants), 4);
    // Four look steps from full to 0, each taking 11 off plant_total, so 55 - 44 = 11 is left.
    EXPECT_EQ(val(object_state().plant_total), 55 - 4 * 11);

    // From 0 on down to -40 it asks with priority 10, counts 2 more and
    // starts again from 0.
    int drops = 0;
    do {
        drop();
        ++drops;
    } while (plant_water(p) != 0);
    // 40 drops bring the water back to 0. The entry then has PRIORITY_DRY_PLANT, and
    // local_dry_plants has grown by 2 to 6.
    EXPECT_EQ(drops, 40);
    EXPECT_EQ(list.entries[0].priority, PRIORITY_DRY_PLANT);
    EXPECT_EQ(val(object_state().local_dry_plants), 6);
}

TEST_F(HandymanTest, AnUnreachablePlantNeverEntersTheList)
{
    make_room(1, 1, 0, 10, 10, 2, 2).door_cell = static_cast<uint16_t>(cell_index(10, 12));
    rodadezi_record(0)->entrance_rooms[0] = 1;
    const uint16_t p = plant(20, 20, 81);
    // The wall around (19, 19) to (21, 21) shuts in the plant and every cell beside it.
    wall_box(19, 19, 21, 21); // the plant and its neighbours walled in
    object_state().local_plants = 1;
    object_state().plant_total = 55;
    // Dries from 81 to 80, where the look becomes 4.
    while (plant_water(p) != 80) {
        game_clock().tick_div16 = 1;
        plant_state(p);
    }
    // The list stays empty, but the counters change as for a reachable plant: local_dry_plants is
    // 1 and plant_total is 55 - 11 = 44.
    EXPECT_EQ(job_count(job_list(rodadezi_record(0)->plant_jobs)), 0);
    EXPECT_EQ(plant_look(p), 4);
    EXPECT_EQ(val(object_state().local_dry_plants), 1);
    EXPECT_EQ(val(object_state().plant_total), 44);
}

TEST_F(HandymanTest, APlantDriesOnlyInEverySixteenthTick)
{
    const uint16_t p = plant(20, 20, 300);
    game_clock().tick_div16 = 0;
    for (int i = 0; i < 100; ++i)
        plant_state(p);
    // With tick_div16 clear, 100 calls leave the water at 300.
    EXPECT_EQ(plant_water(p), 300);
}

// The plant reads the cycle-complete flag as every rule of the world does:
// on a cycle of three frames it dries through all three and stays on the
// last, never coming back to the first, whose frame the flag is on.
struct ThreeFramePlantTest : HandymanTest {
    // First frame of the only cycle; ANIM_PLANT_WATERED is not set in this table.
    uint16_t first = 0;
    void add_animations(datakit::AnimTableBuilder& builder) override
    {
        first = builder.add_cycle(std::vector<datakit::AnimFrameSpec>(3));
        builder.set_start(ANIM_PLANT, first);
    }
};

TEST_F(ThreeFramePlantTest, APlantDriesThroughEveryFrameOfItsCycleAndStaysOnTheLast)
{
    const uint16_t p = plant(20, 20, PLANT_WATER_FULL);
    ASSERT_EQ(+thing_record(p)->frame, first);
    // Starts at 0, the look of a full plant, and collects each change in order; a return to frame
    // 0 would add a fourth entry.
    std::vector<int> looks = {0};
    while (plant_water(p) > 0) {
        game_clock().tick_div16 = 1;
        plant_state(p);
        const int look = thing_record(p)->frame - first;
        if (look != looks.back())
            looks.push_back(look);
    }
    EXPECT_EQ(looks, (std::vector<int>{0, 1, 2}));
}

} // namespace
