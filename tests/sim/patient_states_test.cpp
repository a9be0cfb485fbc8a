/*
 * Drives single patient handlers on a bare world: the needs step, local heat, litter and random
 * draws, room entry, leaving the world, transfers and waiting for a cure. Each test builds
 * patients and objects with the fixture's helpers and then calls one handler directly. The fixture
 * swaps three interface hooks for counters in the shared Counts value, gives player 0's record
 * type 1 and puts the clock at tick 1000. Level tables are reset in both SetUp and TearDown, so
 * values a test writes do not reach the next test. Several tests tear the world down and set it up
 * again inside their loop, so each case gets a fresh map.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/level_tables.h"
#include "game/sim/needs.h"
#include "game/sim/patient_tables.h"
#include "game/sim/patients.h"
#include "game/sim/sim_topics.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/queues.h"
#include "game/world/rooms.h"
#include "game/world/staff_calls.h"
#include "game/world/scripts.h"
#include "game/world/status_icons.h"
#include "game/world/thing_pass.h"
#include "game/world/things.h"
#include "tests/world/world_fixture.h"

namespace {

// Tallies of the interface hook calls made during a test. They are reset in SetUp and, in some
// tests, before each case, so a case sees only its own calls.
struct Counts {
    int left;
    int advisor;
    int bench;
};
// Kept at file scope so the captureless lambdas installed as hooks can reach it.
Counts counts;

struct PatientStatesTest : WorldTest {
    void SetUp() override
    {
        WorldTest::SetUp();
        reset_every_sim_topic();
        level_tables_reset();
        counts = Counts{};
        // Each hook only counts. The bench hook adds the signed change it is given, so a rise and
        // a fall cancel.
        interface_hooks().count_patient_left = [] { ++counts.left; };
        interface_hooks().post_advisor_event = [](int, int) { ++counts.advisor; };
        interface_hooks().change_bench_shortage = [](int d) { counts.bench += d; };
        // Type 1 is the value the reputation fixture uses for a human player.
        rodadezi_record(0)->player_type = 1;
        // Tick 1000 leaves room below it for the ages and waits that tests subtract from the
        // clock.
        game_clock().tick = 1000;
    }
    void TearDown() override
    {
        level_tables_reset();
        WorldTest::TearDown();
    }
    // Creates a patient in the given cell with fixed needs and mood values that each test starts
    // from. For example, the warmth test measures its happiness change from the 50 set here. The
    // state defaults to waiting.
    static uint16_t patient_at(int x, int y, uint8_t state = PATIENT_WAIT)
    {
        const uint16_t p = put_thing(THING_PATIENT, x, y);
        Thing& t = *thing_record(p);
        t.state = state;
        t.patient.health = 500;
        t.patient.refreshment = 100;
        t.happiness = 50;
        t.warmth = 50;
        t.speed = 32;
        t.frame_ticks = 1;
        return p;
    }
    // Puts an object of the given kind in a cell and pushes it onto the front of that player's
    // per-kind list, linking the old head back to it. The new object's own prev link is left as
    // created.
    static uint16_t object_at(int kind, int x, int y, int player = 0)
    {
        const uint16_t o = put_thing(THING_OBJECT, x, y);
        Thing& t = *thing_record(o);
        t.sub_kind = static_cast<uint8_t>(kind);
        const uint16_t first = list_head(player, kind);
        t.object.next_of_kind = first;
        // The back-link is written only when thing_record returns a record for the old head.
        if (Thing* f = thing_record(first))
            f->object.prev_of_kind = o;
        set_list_head(player, kind, o);
        return o;
    }
    // The needs step runs at the next call.
    static void needs_due(uint16_t p)
    {
        // The needs tick is 16 bits wide, so the clock minus one is truncated the same way. One
        // tick in the past makes the step due.
        thing_record(p)->next_needs_tick = static_cast<uint16_t>(game_clock().tick - 1);
    }
    // How many draws of game_random lie between two seeds (-1 beyond 20).
    static int draws_between(uint32_t from, uint32_t to)
    {
        // from is a copy: it is stepped forward until it equals to, and the number of steps is the
        // number of draws the code under test took. The 21 tries cover 0 to 20 draws.
        for (int n = 0; n <= 20; ++n) {
            if (from == to)
                return n;
            random_step(from);
        }
        return -1;
    }
};

// An entry queued behind one still under way waits for it to end; the
// state that drives the running entry (its walk, or its retry at a busy
// door) is kept, or the patient would stand between steps for good.
TEST_F(PatientStatesTest, AnEntryQueuedBehindARunningOneKeepsItsDrivingState)
{
    // Each listed state drives a running entry. The loop checks that queuing a new entry leaves
    // each of them untouched.
    const uint8_t states[] = {PATIENT_WALK, STATE_PATIENT_RETRY, PATIENT_SCRIPT_ANIM};
    for (const uint8_t state : states) {
        SCOPED_TRACE(+state);
        const uint16_t p = patient_at(20, 20, state);
        Thing& t = *thing_record(p);
        t.script_pc = 91; // the way out of a room, at its door
        // Queues script entry 470 towards cell (30, 30). The current entry has not ended, so the
        // new one is only stored as next, together with its destination.
        queue_and_run(p, 470, cell_index(30, 30));
        EXPECT_EQ(+t.state, +state);
        EXPECT_EQ(+t.script_pc, 91);
        EXPECT_EQ(+t.next_entry, 470) << "the new entry follows";
        EXPECT_EQ(+t.next_dest_x, 30);
    }
}

TEST_F(PatientStatesTest, WaitingUpToLeaveMaxStaysAndOneMoreGoesHome)
{
    // A patient leaves only once waiting_time is strictly above LeaveMax: 300 stays and 301
    // leaves.
    level_tables().gbv.LeaveMax = 300;
    const struct {
        int waited;
        bool leaves;
    } cases[] = {{299, false}, {300, false}, {301, true}, {1000, true}};
    for (const auto& c : cases) {
        counts = Counts{};
        const uint16_t p = patient_at(20, 20);
        Thing& t = *thing_record(p);
        t.next_needs_tick = static_cast<uint16_t>(game_clock().tick + 100); // no needs step now
        t.patient.waiting_time = static_cast<uint16_t>(c.waited);
        t.sub_kind = 9; // sits, drinks and uses toilets never
        t.timer = 1;
        patient_wait_state(p);
        EXPECT_EQ((t.patient.diagnosis_flags & DIAGNOSIS_GAVE_UP) != 0, c.leaves) << c.waited;
        EXPECT_EQ(+counts.left, c.leaves ? 1 : 0) << c.waited;
        if (c.leaves) {
            EXPECT_EQ(std::abs(t.icon), ICON_PATIENT_GOING_HOME);
            EXPECT_EQ(+t.return_state, PATIENT_VANISH) << "its way out ends in leaving the world";
        } else {
            EXPECT_EQ(+t.state, PATIENT_WAIT);
        }
        // Deleted so that the next case starts with a new record in the same cell.
        delete_thing(p);
    }
}

TEST_F(PatientStatesTest, AnInspectorsVerdictSendsAWaitingPatientHome)
{
    level_tables().gbv.LeaveMax = 300;
    const uint16_t p = patient_at(20, 20);
    Thing& t = *thing_record(p);
    t.next_needs_tick = static_cast<uint16_t>(game_clock().tick + 100);
    // The must-leave flag alone makes the patient give up, although its waiting time was never
    // raised towards LeaveMax.
    t.patient.diagnosis_flags = DIAGNOSIS_MUST_LEAVE;
    t.timer = 1;
    patient_wait_state(p);
    EXPECT_TRUE(t.patient.diagnosis_flags & DIAGNOSIS_GAVE_UP);
}

TEST_F(PatientStatesTest, LocalHeatFromRadiatorsAndRooms)
{
    // The expected values follow the heating level times 10, divided by the sum of the x and y
    // distances, with integer division. Heating 5 with a radiator one tile off on each axis gives
    // 50 / 2 = 25, and heating 8 at eight tiles on each axis gives 80 / 16 = 5. A radiator at
    // distance 0, or nine tiles off on one axis, adds nothing.
    const struct {
        const char* what;
        int heating;
        bool in_room;
        int radiator_dx, radiator_dy; // outside rooms; 99 none
        int heat;
    } cases[] = {
        {"no heating, beside a radiator", 0, false, 1, 0, 0},
        {"no heating, a room with radiators", 0, true, 99, 99, 0},
        {"a radiator two tiles away", 5, false, 1, 1, 25},
        {"a radiator on the patient's own tile", 5, false, 0, 0, 0},
        {"a radiator past eight tiles", 5, false, 9, 0, 0},
        {"a radiator eight tiles away on both axes", 8, false, 8, 8, 5},
        {"a room of 4 x 5 with two radiators", 1, true, 99, 99, 125},
    };
    for (const auto& c : cases) {
        // The world is rebuilt for each case so that radiators and rooms from earlier cases are
        // gone. reset_every_sim_topic repeats what the fixture's SetUp does after
        // WorldTest::SetUp.
        WorldTest::TearDown();
        WorldTest::SetUp();
        reset_every_sim_topic();
        rodadezi_record(0)->heating_level = static_cast<uint8_t>(c.heating);
        const uint16_t p = patient_at(30, 30, PATIENT_WALK);
        if (c.radiator_dx != 99)
            object_at(44, 30 + c.radiator_dx, 30 + c.radiator_dy);
        if (c.in_room) {
            // Room 5 spans a 4 x 5 area from (28, 28), which holds the patient at (30, 30). The
            // expected 125 belongs to heating 1, two heaters and this area.
            Room& r = make_room(5, 12, 0, 28, 28, 4, 5);
            r.heater_count = 2;
            // The patient is entered into the room explicitly. In the room cases there is no
            // radiator object, so any heat comes from heater_count.
            enter_room(5, p);
        }
        EXPECT_EQ(local_heat(p), c.heat) << c.what;
        // The second check repeats the first with a pass open, where local_heat reads the warmth
        // kept for the pass. Both readings must agree.
        const ThingPass pass;
        EXPECT_EQ(local_heat(p), c.heat) << c.what << ", during a thing pass";
    }
}

// The corridor warmth kept during a thing pass: the sum of the radiators'
// shares, those in rooms and beyond the reach left out, near the map's edge
// and for a patient off the map as the radiators give it; a radiator put
// down and a heating level changed between passes count from the next pass.
TEST_F(PatientStatesTest, CorridorWarmthDuringAPassFollowsTheRadiatorsFromPassToPass)
{
    rodadezi_record(0)->heating_level = 6;
    make_room(5, 12, 0, 0, 0, 4, 4);
    const uint16_t in_room = object_at(44, 2, 1);
    // This radiator lies inside room 5, two tiles from the edge patient, and is left out of that
    // patient's corridor warmth.
    thing_record(in_room)->object.room = 5;
    object_at(44, 2, 2);   // 60 / 1 at (2, 3)
    object_at(44, 5, 6);   // 60 / 6 at (2, 3)
    object_at(44, 10, 4);  // 60 / 9 at (2, 3)
    object_at(44, 11, 3);  // beyond the reach of (2, 3)
    object_at(44, 2, 3, 1); // another hospital's
    object_at(44, 125, 3); // 60 / 5 for the patient off the map
    const uint16_t edge = patient_at(2, 3, PATIENT_WALK);
    const uint16_t far = patient_at(60, 60, PATIENT_WALK);
    const uint16_t off = patient_at(20, 20, PATIENT_WALK);
    // Positions are in 1/256 of a tile: 130 * 256 is tile 130, past the map, and 3 * 256 is row 3,
    // five tiles from the radiator at (125, 3).
    thing_record(off)->x = 130 * 256; // past the map's last column
    thing_record(off)->y = 3 * 256;
    // 60 / 1 + 60 / 6 + 60 / 9 with integer division.
    const int edge_heat = 60 + 10 + 6;
    EXPECT_EQ(local_heat(edge), edge_heat);
    {
        const ThingPass pass;
        EXPECT_EQ(local_heat(edge), edge_heat);
        // No radiator is yet within reach of (60, 60).
        EXPECT_EQ(local_heat(far), 0);
        EXPECT_EQ(local_heat(off), 12);
    }
    // The radiator is added and the heating lowered after the first pass has closed. The new pass
    // sees both: 30 / 1 + 30 / 6 + 30 / 9 = 38 at the edge, 30 / 2 = 15 for far and 30 / 5 = 6 off
    // the map.
    object_at(44, 60, 62);
    rodadezi_record(0)->heating_level = 3;
    const ThingPass pass;
    EXPECT_EQ(local_heat(edge), 30 + 5 + 3);
    EXPECT_EQ(local_heat(far), 15);
    EXPECT_EQ(local_heat(off), 6);
}

TEST_F(PatientStatesTest, ARoomWithoutWidthOrHeightAddsNoHeat)
{
    rodadezi_record(0)->heating_level = 5;
    const uint16_t p = patient_at(30, 30, PATIENT_WALK);
    // Width 0 with three heaters and heating 5 still gives 0.
    Room& r = make_room(5, 12, 0, 28, 28, 0, 5);
    r.heater_count = 3;
    enter_room(5, p);
    EXPECT_EQ(local_heat(p), 0);
}

TEST_F(PatientStatesTest, WarmthOfExactly80Or20IsComfortable)
{
    const struct {
        int warmth;  // before the warmth step moves it by one
        int heating; // 0: no heat; 10: a radiator beside the patient
        int happiness_change;
        int icon;
        int nausea;
    } cases[] = {
        {81, 0, +1, 0, 0},             // 80 after the step
        {82, 0, -1, ICON_TOO_HOT, 1},  // 81
        {19, 10, +1, 0, 0},            // 20
        {18, 10, -1, ICON_TOO_COLD, 0} // 19
    };
    for (const auto& c : cases) {
        WorldTest::TearDown();
        WorldTest::SetUp();
        reset_every_sim_topic();
        // ModifyFreq 10 sets the gap to the next needs step, which the last check of each case
        // reads.
        level_tables().gbv.ModifyFreq = 10;
        // The clock is put back at 1000 for each case, as the fixture's SetUp does.
        game_clock().tick = 1000;
        rodadezi_record(0)->heating_level = static_cast<uint8_t>(c.heating);
        const uint16_t p = patient_at(30, 30, PATIENT_WALK);
        // A radiator beside the patient. With heating 10 its share is 100 / 1, and warmth rises by
        // one in the step. With heating 0 it gives nothing, and warmth falls by one.
        object_at(44, 31, 30);
        Thing& t = *thing_record(p);
        t.warmth = static_cast<int16_t>(c.warmth);
        needs_due(p);
        update_patient_needs(p);
        // Comfortable warmth raises happiness by one from 50. At 81 or 19 happiness drops by one
        // and the matching icon shows, and only the hot case adds nausea.
        EXPECT_EQ(t.happiness - 50, c.happiness_change) << c.warmth;
        EXPECT_EQ(std::abs(t.icon), c.icon) << c.warmth;
        EXPECT_EQ(+t.patient.nausea, c.nausea) << c.warmth;
        // waiting_time counts needs steps, and exactly one has run.
        EXPECT_EQ(+t.patient.waiting_time, 1);
        EXPECT_EQ(+t.next_needs_tick, static_cast<uint16_t>(game_clock().tick + 10));
    }
}

TEST_F(PatientStatesTest, NeedsStepRunsOncePerModifyFreqAndNotInRooms)
{
    level_tables().gbv.ModifyFreq = 10;
    const uint16_t p = patient_at(30, 30, PATIENT_WALK);
    Thing& t = *thing_record(p);
    needs_due(p);
    update_patient_needs(p);
    // The second call in the same tick is not due.
    update_patient_needs(p);
    EXPECT_EQ(+t.patient.waiting_time, 1) << "not due again before ModifyFreq ticks";
    // 11 ticks later, the step that was set 10 ticks ahead is past due.
    game_clock().tick += 11;
    update_patient_needs(p);
    EXPECT_EQ(+t.patient.waiting_time, 2);
    // The new room's area includes (30, 30). The patient is never entered into it, yet the step is
    // skipped on the room's cell.
    make_room(5, 12, 0, 28, 28, 4, 5);
    game_clock().tick += 11;
    update_patient_needs(p);
    EXPECT_EQ(+t.patient.waiting_time, 2) << "a room's cell";
}

TEST_F(PatientStatesTest, LitterRandom0DropsOnlyOnceTheUrgePassesLitterDrop)
{
    GlobalValues& g = level_tables().gbv;
    g.LitterRandom = 0;
    g.LitterDrop = 10;
    g.VomitLimit = 100;
    g.BowelOverflows = 100;
    g.LeaveMax = 100;
    // With LitterRandom 0, an urge of 10 never drops litter in 300 tries while 11 does, so the
    // urge must exceed LitterDrop.
    for (int urge : {10, 11}) {
        const uint16_t p = patient_at(40, 40, PATIENT_WALK);
        cell(40, 40).owner_bits = 1;
        // Cleared for each case so that any litter bit seen comes from this patient.
        cell(40, 40).tile_bits = 0;
        Thing& t = *thing_record(p);
        bool dropped = false;
        for (int i = 0; i < 300 && !dropped; ++i) {
            // The urge is set back before every try, so each try starts from the same value
            // whatever the last one did.
            t.patient.litter_urge = static_cast<uint16_t>(urge);
            EXPECT_EQ(try_idle_action(p), 0);
            dropped = (cell(40, 40).tile_bits & TILE_LITTER_MASK) != 0;
        }
        EXPECT_EQ(dropped, urge > 10) << urge;
        if (dropped) {
            // Dropping litter empties the urge.
            EXPECT_EQ(+t.patient.litter_urge, 0);
        }
        delete_thing(p);
    }
}

TEST_F(PatientStatesTest, VomitAndWetDrawsAreTakenOnlyWhenTheirTestsPass)
{
    GlobalValues& g = level_tables().gbv;
    g.VomitLimit = 20;
    g.BowelOverflows = 30;
    g.LitterRandom = 0;
    g.LitterDrop = 1000;
    // A seed whose first three draws act on nothing: no vomit, no wetting,
    // no idle action.
    uint32_t seed = 1;
    for (;; ++seed) {
        random_state().main_seed = seed;
        const uint32_t a = game_random(), b = game_random(), c = game_random();
        // a % 5 and b % 5 fail the vomit and wetting chances, and the three % 200 checks keep any
        // draw from starting an idle action, whichever position the handler reads them in.
        if (a % 5 && b % 5 && a % 200 && b % 200 && c % 200)
            break;
    }
    const struct {
        int nausea, bowel, draws;
    } cases[] = {{19, 29, 1}, {20, 29, 2}, {19, 30, 2}, {20, 30, 3}};
    for (const auto& c : cases) {
        const uint16_t p = patient_at(40, 40, PATIENT_WALK);
        Thing& t = *thing_record(p);
        t.patient.nausea = static_cast<int16_t>(c.nausea);
        t.patient.bowel = static_cast<int16_t>(c.bowel);
        // The same seed is used in each case, so the draw counts differ only by which tests
        // passed.
        random_state().main_seed = seed;
        EXPECT_EQ(try_idle_action(p), 0);
        EXPECT_EQ(draws_between(seed, random_state().main_seed), c.draws) << c.nausea << " " << c.bowel;
        delete_thing(p);
    }
    // A vomit that acts takes no wet draw after it.
    uint32_t vomit_seed = 1;
    for (;; ++vomit_seed) {
        random_state().main_seed = vomit_seed;
        // A first draw that is a multiple of 5 makes the vomit act.
        if (game_random() % 5 == 0)
            break;
    }
    const uint16_t p = patient_at(40, 40, PATIENT_WALK);
    Thing& t = *thing_record(p);
    t.patient.nausea = 20;
    t.patient.bowel = 30;
    random_state().main_seed = vomit_seed;
    // Both limits are reached, yet only one draw is taken, so the wet test never runs after a
    // vomit that acts. Nausea falls from 20 to 5, and the walk state is saved to resume.
    EXPECT_EQ(try_idle_action(p), 1);
    EXPECT_EQ(draws_between(vomit_seed, random_state().main_seed), 1);
    EXPECT_EQ(+t.state, PATIENT_ONE_OFF_ACTION);
    EXPECT_EQ(+t.patient.nausea, 5);
    EXPECT_TRUE(t.patient.care_flags & CARE_LEAVES_VOMIT);
    EXPECT_EQ(+t.saved_state, PATIENT_WALK);
}

TEST_F(PatientStatesTest, AOneOffActionGivesBackStateFrameAndMirrorAndLeavesItsLitter)
{
    const struct {
        uint8_t care;
        int litter;
    } cases[] = {{CARE_LEAVES_VOMIT, LITTER_VOMIT}, {CARE_LEAVES_PUDDLE, LITTER_PUDDLE}, {0, 0}};
    for (const auto& c : cases) {
        const uint16_t p = patient_at(40, 40, PATIENT_WAIT);
        cell(40, 40).owner_bits = 1;
        cell(40, 40).tile_bits = 0;
        Thing& t = *thing_record(p);
        // Values the action must restore when it ends.
        t.frame = 1234;
        t.mirrored = 1;
        t.patient.care_flags = c.care;
        start_object_action(p, ACTION_VOMIT);
        EXPECT_EQ(+t.state, PATIENT_ONE_OFF_ACTION);
        // At most 50 ticks. The clock advances with each call so that the action's timing can run
        // out.
        for (int i = 0; i < 50 && t.state == PATIENT_ONE_OFF_ACTION; ++i) {
            patient_one_off_action_state(p);
            ++game_clock().tick;
        }
        EXPECT_EQ(+t.state, PATIENT_WAIT);
        EXPECT_EQ(+t.frame, 1234);
        EXPECT_EQ(+t.mirrored, 1);
        EXPECT_EQ(t.patient.care_flags & (CARE_LEAVES_VOMIT | CARE_LEAVES_PUDDLE), 0);
        EXPECT_EQ(cell(40, 40).tile_bits & TILE_LITTER_MASK, c.litter);
        delete_thing(p);
    }
}

TEST_F(PatientStatesTest, ALingeringPatientGoesHomeWhenItsCountdownEnds)
{
    const uint16_t p = patient_at(20, 20, PATIENT_LINGER);
    Thing& t = *thing_record(p);
    // A countdown of 3: the first two calls keep the patient lingering, and the third ends it with
    // a way home.
    t.wait = 3;
    patient_linger_state(p);
    patient_linger_state(p);
    EXPECT_EQ(+t.state, PATIENT_LINGER);
    patient_linger_state(p);
    EXPECT_NE(+t.state, PATIENT_LINGER);
    EXPECT_EQ(+t.return_state, PATIENT_VANISH);
}

TEST_F(PatientStatesTest, AModelThatCannotDrinkNeverGoesForADrink)
{
    for (int model = 0; model < PERSON_MODELS; ++model)
        EXPECT_EQ(model_can(model, CAN_DRINK), !(model == 9 || model == 10 || model == 14)) << model;
    const uint16_t p = patient_at(20, 20);
    Thing& t = *thing_record(p);
    t.sub_kind = 9;
    t.patient.refreshment = 0;
    // The needs tick is put 100 ticks ahead and LeaveMax is raised, so neither the needs step nor
    // leaving can act during the five calls.
    t.next_needs_tick = static_cast<uint16_t>(game_clock().tick + 100);
    level_tables().gbv.LeaveMax = 1000;
    for (int i = 0; i < 5; ++i) {
        t.timer = 1;
        patient_wait_state(p);
        EXPECT_EQ(+t.state, PATIENT_WAIT);
        // script_pc staying 0 shows that no script, a walk to a drink included, was started.
        EXPECT_EQ(+t.script_pc, 0);
    }
}

TEST_F(PatientStatesTest, TurnEndsOnA16TickBoundaryAfter1To16Ticks)
{
    // 3200 is a multiple of 16, so start is the offset into a 16-tick block. Offset 0 ends on the
    // first call, and offset 1 runs 16 calls, from 3201 to 3216.
    for (uint32_t start = 0; start < 16; ++start) {
        const uint16_t p = patient_at(20, 20, PATIENT_TURN);
        Thing& t = *thing_record(p);
        t.fail_state = PATIENT_WAIT;
        game_clock().tick = 3200 + start;
        int ticks = 0;
        while (t.state == PATIENT_TURN && ticks < 40) {
            person_turn_state(p);
            ++ticks;
            ++game_clock().tick;
        }
        EXPECT_EQ(+t.state, PATIENT_WAIT);
        EXPECT_TRUE(ticks >= 1 && ticks <= 16) << start;
        // The clock was advanced after the last call, so tick - 1 is the tick on which the turn
        // ended.
        EXPECT_EQ((game_clock().tick - 1) % 16, 0u) << start;
        delete_thing(p);
    }
}

TEST_F(PatientStatesTest, ARoomCompleted499TicksAgoSendsToReceptionAt500ItParks)
{
    for (int age : {499, 500}) {
        counts = Counts{};
        // Room 6 is made again in each case over 50 to 53 on both axes, so the destination (51,
        // 51) lies inside it.
        Room& r = make_room(6, 12, 0, 50, 50, 4, 4);
        // At age 499 the patient is not parked and no advisor event is posted. At 500 it parks,
        // keeps its walk state and destination, and one event is posted.
        r.built_tick = static_cast<int32_t>(game_clock().tick) - age;
        const uint16_t p = patient_at(45, 45, PATIENT_WALK);
        Thing& t = *thing_record(p);
        t.dest_x = 51;
        t.dest_y = 51;
        check_person_in_new_room(p);
        if (age < 500) {
            EXPECT_NE(+t.state, PATIENT_PARKED);
            EXPECT_EQ(+counts.advisor, 0);
        } else {
            EXPECT_EQ(+t.state, PATIENT_PARKED);
            EXPECT_EQ(+t.saved_state, PATIENT_WALK);
            EXPECT_EQ(+t.saved_dest_x, 51);
            EXPECT_EQ(+counts.advisor, 1);
        }
        delete_thing(p);
    }
    // With 20 or 24 as return state the patient simply takes it.
    const uint16_t p = patient_at(45, 45, PATIENT_WALK);
    // With a waiting return state and a destination outside room 6, the patient takes that state
    // at once.
    thing_record(p)->return_state = PATIENT_WAIT;
    thing_record(p)->dest_x = 10;
    check_person_in_new_room(p);
    EXPECT_EQ(+thing_record(p)->state, PATIENT_WAIT);
}

// A patient waiting to be called in stands on the door of a walk-in room
// (a staff room): it walks in only when that is the room it queues for, or
// when it queues for none; queuing for the ward next door it waits on.
TEST_F(PatientStatesTest, OnlyTheRoomItQueuesForTakesAWaitingPatientIn)
{
    constexpr int WARD = 9, STAFF_ROOM = 25;
    Room& ward = make_room(6, WARD, 0, 40, 41, 6, 6);
    // Each door cell is on row 40, just above its room's area, which starts at row 41. The patient
    // stands on the staff room's door at (51, 40).
    ward.door_cell = static_cast<uint16_t>(cell_index(41, 40));
    Room& staff_room = make_room(7, STAFF_ROOM, 0, 50, 41, 4, 4);
    staff_room.door_cell = static_cast<uint16_t>(cell_index(51, 40));
    const struct {
        uint16_t queued_for;
        bool walks_in;
    } cases[] = {{6, false}, {7, true}, {0, true}};
    for (const auto& c : cases) {
        const uint16_t p = patient_at(51, 40, PATIENT_ENTER_ROOM);
        Thing& t = *thing_record(p);
        t.patient.queue_room = c.queued_for;
        patient_enter_room_state(p);
        if (c.walks_in) {
            EXPECT_NE(+t.state, PATIENT_WANDER) << "queued for room " << c.queued_for;
            // last_entry 50 is the entry recorded when the patient walks in. Wandering shows that
            // it stayed out.
            EXPECT_EQ(+t.last_entry, 50) << "queued for room " << c.queued_for;
        } else {
            EXPECT_EQ(+t.state, PATIENT_WANDER) << "queued for room " << c.queued_for;
            EXPECT_NE(+t.last_entry, 50) << "queued for room " << c.queued_for;
        }
        t.patient.queue_room = 0;
        delete_thing(p);
    }
}

TEST_F(PatientStatesTest, SteppingAsideAndSensingAtTheMapCornersStayOnTheMap)
{
    // Together with needs_due, this makes the needs step run on every round of the inner loop.
    level_tables().gbv.ModifyFreq = 1;
    for (int x : {0, MAP_SIZE - 1})
        for (int y : {0, MAP_SIZE - 1}) {
            const uint16_t p = patient_at(x, y);
            const uint16_t other = put_thing(THING_PATIENT, x, y); // comes before the patient
            // Confirms that p has a thing before it in its cell's list, so the corner cell holds
            // two patients when the steps run.
            ASSERT_NE(+thing_record(p)->prev_in_cell, 0);
            cell(x, y).tile_bits = 1;
            for (int i = 0; i < 20; ++i) {
                step_aside(p);
                needs_due(p);
                update_patient_needs(p);
                litter_step(p);
                const Thing& t = *thing_record(p);
                // Twenty rounds of stepping aside, sensing and littering at each corner must never
                // pick a destination off the map.
                EXPECT_TRUE(on_map(t.dest_x, t.dest_y));
            }
            delete_thing(other);
            delete_thing(p);
        }
    // cell_step returns -1 when the step leaves the map: above row 0, past index 127 without
    // wrapping, and below the last row. Inside the map, one diagonal step adds one on each axis.
    EXPECT_EQ(cell_step(0, -1, 0), -1);
    EXPECT_EQ(cell_step(127, 1, 0), -1) << "no wrap to the next row";
    EXPECT_EQ(cell_step(cell_index(127, 127), 0, 1), -1);
    EXPECT_EQ(cell_step(cell_index(5, 5), 1, 1), cell_index(6, 6));
}

TEST_F(PatientStatesTest, LeaveWorldLeavesNoLinkToTheFreedRecord)
{
    Room& r = make_room(7, 12, 0, 60, 60, 4, 4);
    // A queue limit of 10 leaves room for all three patients.
    r.queue_limit = 10;
    const uint16_t a = patient_at(61, 61);
    const uint16_t b = patient_at(62, 61);
    const uint16_t c = patient_at(63, 61);
    for (uint16_t p : {a, b, c}) {
        enter_room(7, p);
        // Each patient joins the room's occupants and the back of its queue. Entering adds at the
        // front of the occupant list, so that list reads c, b, a.
        join_queue_back(p, 7);
    }
    Rodadezi& h = *rodadezi_record(0);
    // A vaccination list a, b, c, starting at the hospital record.
    h.first_vaccination = a;
    thing_record(a)->patient.vaccination_next = b;
    thing_record(b)->patient.vaccination_next = c;
    // Removing the middle patient must relink every list around it.
    leave_world(b);
    EXPECT_EQ(+thing_record(b)->kind, THING_FREE);
    EXPECT_EQ(+thing_record(a)->patient.vaccination_next, c);
    std::vector<int> occupants;
    for (int i = r.first_occupant; i != 0; i = thing_record(i)->next_in_room)
        occupants.push_back(i);
    EXPECT_EQ(occupants, (std::vector<int>{c, a}));
    for (int i = r.queue_head; i != 0; i = thing_record(i)->patient.queue_next)
        EXPECT_NE(i, b);
    EXPECT_EQ(+r.queue_length, 2);
    EXPECT_EQ(+r.patient_count, 3) << "counts entries, not who is inside";
    // Removing the head moves each list head on to c and clears c's back-link.
    leave_world(a);
    EXPECT_EQ(+h.first_vaccination, c);
    EXPECT_EQ(+r.first_occupant, c);
    EXPECT_EQ(+thing_record(c)->prev_in_room, 0);
}

TEST_F(PatientStatesTest, SentHomeByThePlayerSetsDiagnosisFlag0x80AndKeepsTheCareByte)
{
    const uint16_t p = patient_at(20, 20);
    thing_record(p)->patient.care_flags = CARE_CONTAGIOUS | CARE_EMERGENCY;
    // Only the sent-home bit is written to diagnosis_flags. The care flags set before are kept.
    mark_sent_home(p);
    EXPECT_EQ(+thing_record(p)->patient.diagnosis_flags, DIAGNOSIS_SENT_HOME);
    EXPECT_EQ(+thing_record(p)->patient.care_flags, CARE_CONTAGIOUS | CARE_EMERGENCY);
}

TEST_F(PatientStatesTest, CountedOnceInTheReputationStatistics)
{
    const uint16_t p = patient_at(20, 20);
    count_patient_once(p);
    EXPECT_EQ(+thing_record(p)->patient.outcome_flags, OUTCOME_COUNTED);
    // Sending home after counting leaves outcome_flags as they were, so the patient is counted
    // once. It also shows the going-home icon.
    send_patient_home(p);
    EXPECT_EQ(+thing_record(p)->patient.outcome_flags, OUTCOME_COUNTED);
    EXPECT_EQ(std::abs(thing_record(p)->icon), ICON_PATIENT_GOING_HOME);
}

TEST_F(PatientStatesTest, TransferredPatientsStartAgainAtTheOtherHospitalButEmergenciesStay)
{
    Room& r = make_room(7, 12, 0, 60, 60, 4, 4);
    r.queue_limit = 10;
    const uint16_t p = patient_at(50, 50);
    Thing& t = *thing_record(p);
    // The patient is queued without entering the room and heads the vaccination list, so the
    // transfer must unlink it from both.
    join_queue_back(p, 7);
    rodadezi_record(0)->first_vaccination = p;
    t.patient.care_flags = CARE_CONTAGIOUS;
    t.patient.contagion = 3;
    t.patient.known_disease = 20;
    t.patient.step = 20;
    t.patient.visited_rooms[0] = 37;
    // Moved to player 1: the old hospital's links are dropped, contagion is set to 100, and
    // progress starts again at step 1, with known_disease 1 and no rooms visited.
    transfer_patient(p, 1);
    EXPECT_EQ(+t.owner, 1);
    EXPECT_EQ(+t.patient.outcome_flags, OUTCOME_TRANSFERRED);
    EXPECT_EQ(t.patient.care_flags & CARE_CONTAGIOUS, 0);
    EXPECT_EQ(+t.patient.contagion, 100);
    EXPECT_EQ(+t.patient.known_disease, 1);
    EXPECT_EQ(+t.patient.step, 1);
    EXPECT_EQ(+t.patient.visited_rooms[0], 0);
    EXPECT_EQ(+rodadezi_record(0)->first_vaccination, 0);
    EXPECT_EQ(+r.queue_head, 0);
    EXPECT_EQ(+r.queue_length, 0);

    const uint16_t e = patient_at(51, 50);
    thing_record(e)->patient.care_flags = CARE_EMERGENCY;
    thing_record(e)->patient.step = 20;
    // An emergency is not transferred: its owner and step stay as they were.
    transfer_patient(e, 1);
    EXPECT_EQ(+thing_record(e)->owner, 0);
    EXPECT_EQ(+thing_record(e)->patient.step, 20);
}

TEST_F(PatientStatesTest, ActionModelsNameModelsOfTheTable)
{
    const uint16_t p = patient_at(20, 20);
    Thing& t = *thing_record(p);
    t.sub_kind = 2;
    // Action 0 gives 0. Action 1 returns 1 and switches model 2 to the model in row 1, column 2,
    // keeping 2 in saved_model.
    EXPECT_EQ(change_person_model(p, 0), 0);
    EXPECT_EQ(change_person_model(p, 1), 1);
    EXPECT_EQ(+t.sub_kind, ACTION_MODELS[1][2]);
    EXPECT_EQ(+t.patient.saved_model, 2);
    // An action index equal to ACTION_MODEL_ROWS is past the table and gives 0.
    EXPECT_EQ(change_person_model(p, ACTION_MODEL_ROWS), 0) << "an action past the table";
    // Every entry is -1 or a model index below PERSON_MODELS.
    for (const auto& row : ACTION_MODELS)
        for (int8_t m : row)
            EXPECT_TRUE(m >= -1 && m < PERSON_MODELS);
}

TEST_F(PatientStatesTest, WaitingForACureEndsWhenTheTreatmentCanBeGivenOrAfter1500Ticks)
{
    // Condition 20 is treated in room kind 12. A room of that kind is listed for player 0 only in
    // the treatable cases.
    level_tables().expertise[20].room_kind = 12;
    const struct {
        const char* what;
        uint8_t care;
        bool treatable;
        int waited;
        uint8_t state;       // PATIENT_CHOOSE_ROOM, or 0 when it goes home
        int sent_home_count; // the disease's count
    } cases[] = {
        {"told to wait, treatable now", CARE_WAITING | CARE_WAITS_FOR_PLAYER, true, 10, PATIENT_CHOOSE_ROOM, 0},
        {"told to wait, 1500 ticks without a cure", CARE_WAITING, false, 1500, 0, 1},
        {"told to wait, 1499 ticks", CARE_WAITING, false, 1499, PATIENT_WAIT_FOR_CURE, 0},
        {"not told to wait, treatable now", 0, true, 10, 0, 0},
    };
    for (const auto& c : cases) {
        Rodadezi& h = *rodadezi_record(0);
        h.diseases[20].treatable = c.treatable;
        h.diseases[20].sent_home = 0;
        set_list_head(0, LIST_FIRST_ROOM + 12, c.treatable ? 5 : 0);
        const uint16_t p = patient_at(20, 20, PATIENT_WAIT_FOR_CURE);
        Thing& t = *thing_record(p);
        t.patient.disease = 20;
        t.patient.step = 20;
        t.patient.care_flags = c.care;
        // wait holds the low 16 bits of the tick on which the wait began. Subtracting in 16 bits
        // keeps the age right across a wrap, so the handler sees exactly waited ticks.
        t.wait = static_cast<int16_t>(static_cast<uint16_t>(game_clock().tick_low - c.waited));
        t.timer = 1;
        patient_wait_for_cure_state(p);
        // The waiting flags stay only while the patient keeps waiting. Going on to choose a room
        // and going home both clear them.
        EXPECT_EQ(t.patient.care_flags & (CARE_WAITING | CARE_WAITS_FOR_PLAYER),
                  c.state == PATIENT_WAIT_FOR_CURE ? c.care : 0)
            << c.what;
        if (c.state == 0) {
            EXPECT_TRUE(t.patient.outcome_flags & OUTCOME_GAVE_UP) << c.what;
            EXPECT_EQ(+t.return_state, PATIENT_VANISH) << c.what;
        } else {
            EXPECT_EQ(+t.state, c.state) << c.what;
        }
        // Only giving up after 1500 ticks counts in the condition's sent_home. A patient never
        // told to wait goes home without adding to it.
        EXPECT_EQ(+h.diseases[20].sent_home, c.sent_home_count) << c.what;
        delete_thing(p);
    }
}

} // namespace
