/*
 * Tests the per-tick handlers for placed objects and the wear of machines, driving each handler by
 * hand instead of running the simulation. Each test installs the animations it needs through the
 * fixture's anims list, places objects, sets the game clock with at_tick and then makes one
 * handler call per tick. The frame, state, timer and object fields are checked after each call.
 * The Wear fixture keeps one strength-12 machine of kind 13 whose smoke animation is installed, so
 * the tests can set use counts and smoke puffs directly. seed_after predicts the random seed that
 * a given number of draws should leave.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "game/core/ticks.h"
#include "game/world/simulation_hooks.h"
#include "game/world/furnishing.h"
#include "game/world/object_states.h"
#include "game/world/object_wear.h"
#include "game/world/status_icons.h"
#include "tests/world/object_fixture.h"

namespace {

// Writes the tick straight into the game clock, so a handler called next sees exactly this tick;
// every handler call in these tests is preceded by one.
struct ObjectStates : ObjectTest {
    void at_tick(uint32_t tick) { game_clock().tick = tick; }
};

TEST_F(ObjectStates, AnObjectAtRestStepsItsFramesAndItsSmokeOnlyInItsTicks)
{
    const uint16_t first = anims.add(24, 3);
    const uint16_t smoke = anims.add(2000, 2, false);
    anims.install();
    const uint16_t desk = place_object(here(10, 10), 1, 0, 0);
    ASSERT_EQ(+thing(desk).frame, first);
    // Gives the desk a damage animation, so the idle handler has a second frame to advance
    // alongside the main one.
    thing(desk).object.damage_frame = smoke;
    at_tick(3); // frame_ticks 2: not a step
    object_idle_state(desk);
    EXPECT_EQ(+thing(desk).frame, first);
    // In these tests the frame steps at ticks 0, 2 and 4 but not at 1 or 3, so this call advances
    // both frames.
    at_tick(4);
    object_idle_state(desk);
    EXPECT_EQ(+thing(desk).frame, first + 1);
    EXPECT_EQ(+thing(desk).object.damage_frame, smoke + 1);
}

TEST_F(ObjectStates, AOneShotAnimationEndsOnItsAfterFrameOrRemovesTheObject)
{
    const uint16_t first = anims.add(1275, 2, false);
    anims.install();
    const uint16_t a = place_object(here(10, 10), OBJECT_TEMPORARY, 0, 0);
    const uint16_t b = place_object(here(12, 10), OBJECT_TEMPORARY, 0, 0);
    ASSERT_EQ(+thing(a).state, STATE_OBJECT_PLAY_ONCE);
    // Object a names a frame and mirroring to show once its animation ends; b asks to be removed
    // instead.
    thing(a).object.after_frame = 77;
    thing(a).object.after_mirror = 1;
    thing(b).object.remove_at_end = 1;
    at_tick(0);
    object_play_once_state(a);
    object_play_once_state(b);
    EXPECT_EQ(+thing(a).frame, first + 1) << "both frames show";
    EXPECT_EQ(+thing(b).kind, THING_OBJECT);
    // Tick 2 is the step after the last frame, so a ends its animation and b is freed.
    at_tick(2); // the next frame step
    object_play_once_state(a);
    object_play_once_state(b);
    EXPECT_EQ(+thing(a).frame, 77);
    EXPECT_EQ(+thing(a).mirrored, 1);
    EXPECT_EQ(+thing(a).object.after_frame, 0);
    EXPECT_EQ(+thing(b).kind, THING_FREE);
    // Keeps the check on frame 77 meaningful: a value equal to first could not tell the after
    // frame from the animation.
    EXPECT_NE(first, 77);
}

TEST_F(ObjectStates, ASwingingDoorComesToRestOnTheRestAnimationOfItsKind)
{
    // This animation is added but its index is not kept; the swing and rest indices come after it.
    anims.add(52, 1);
    const uint16_t swing = anims.add(1016, 2);
    const uint16_t rest = anims.add(998, 1);
    const uint16_t rest_2 = anims.add(1003, 1);
    anims.install();
    placement_state().place_orientation = 0;
    ASSERT_EQ(place_door_object(here(10, 10), OBJECT_DOOR), 1);
    ASSERT_EQ(place_door_object(here(12, 10), OBJECT_DOUBLE_DOOR_2), 1);
    // The same swing is run for both door kinds; only the rest animation they land on differs.
    for (int x : {10, 12}) {
        const uint16_t door = find_thing_of_kind_on_cell(here(x, 10), THING_ANIMATED_OBJECT);
        Thing& t = thing(door);
        t.state = STATE_DOOR_SWING;
        t.frame = swing;
        t.object.busy = 1;
        at_tick(0);
        door_swing_state(door);
        EXPECT_EQ(+t.frame, swing + 1) << "every frame of the swing shows";
        EXPECT_EQ(+t.state, STATE_DOOR_SWING);
        at_tick(2); // the next frame step
        door_swing_state(door);
        EXPECT_EQ(+t.state, 2);
        EXPECT_EQ(+t.object.busy, 0);
        EXPECT_EQ(+t.frame, x == 10 ? rest : rest_2);
    }
}

TEST_F(ObjectStates, AnAutomaticDoorStepsThroughItsStatesInOrder)
{
    const uint16_t open = anims.add(154, 3);
    const uint16_t close = anims.add(162, 3);
    anims.install();
    const uint16_t door = place_object(here(10, 10), OBJECT_AUTO_DOOR_2, 0, 0);
    ASSERT_NE(door, 0);
    Thing& t = thing(door);
    ASSERT_EQ(+t.state, STATE_AUTO_DOOR_CLOSED);
    ASSERT_EQ(+t.frame, open);
    // Dispatches on the door's current state at each call, so the test follows the door through
    // its state changes with no help from outside.
    auto step = [&](uint32_t tick) {
        at_tick(tick);
        object_state_handler(THING_OBJECT, t.state)(door);
    };

    step(0);
    EXPECT_EQ(+t.state, STATE_AUTO_DOOR_CLOSED) << "nobody there";
    // Standing on the in-use cell at (10,9) is what the closed door reacts to at the next call.
    const uint16_t visitor = put_thing(THING_PATIENT, 10, 9); // its in-use cell
    step(1);
    EXPECT_EQ(+t.state, STATE_AUTO_DOOR_OPENING);
    step(1); // not a frame step
    EXPECT_EQ(+t.frame, open);
    step(2);
    EXPECT_EQ(+t.frame, open + 1);
    step(4);
    EXPECT_EQ(+t.frame, open + 2);
    EXPECT_EQ(+t.state, STATE_AUTO_DOOR_OPENING);
    // Tick 6 would step past the third frame, so the door turns open, stays on the last frame and
    // starts its open timer.
    step(6);
    EXPECT_EQ(+t.state, STATE_AUTO_DOOR_OPEN) << "stays on the last frame";
    EXPECT_EQ(+t.frame, open + 2);
    EXPECT_EQ(+t.timer, AUTO_DOOR_OPEN_TICKS);
    // The visitor is still there through tick 99, so the open timer never runs out.
    for (uint32_t tick = 7; tick < 100; ++tick)
        step(tick);
    EXPECT_EQ(+t.state, STATE_AUTO_DOOR_OPEN) << "someone waiting keeps it open";

    delete_thing(visitor);
    // The timer counts handler calls, not ticks: N-1 calls after the visitor leaves keep it open
    // and the Nth call, at tick 150, starts it closing.
    for (int n = 1; n < AUTO_DOOR_OPEN_TICKS; ++n)
        step(100 + n);
    EXPECT_EQ(+t.state, STATE_AUTO_DOOR_OPEN);
    step(150);
    EXPECT_EQ(+t.state, STATE_AUTO_DOOR_CLOSING) << "50 ticks after the last person left";
    EXPECT_EQ(+t.frame, close);
    step(152);
    EXPECT_EQ(+t.frame, close + 1);

    // Someone arrives while it closes: it opens again from where it stood.
    const uint16_t late = put_thing(THING_STAFF, 10, 10);
    // Reopening continues from the matching opening frame, so close + 1 becomes open + 1 and the
    // door does not jump back to fully closed.
    step(153);
    EXPECT_EQ(+t.state, STATE_AUTO_DOOR_OPENING);
    EXPECT_EQ(+t.frame, open + 1);
    delete_thing(late);

    // Puts the door back into closing by hand to test the end of the close, now that nobody stands
    // in the way.
    t.state = STATE_AUTO_DOOR_CLOSING;
    t.frame = close + 1;
    step(154);
    EXPECT_EQ(+t.frame, close + 2);
    EXPECT_EQ(+t.state, STATE_AUTO_DOOR_CLOSING);
    step(156);
    // Once the close is finished the frame returns to the first open frame, ready for the next
    // opening.
    EXPECT_EQ(+t.state, STATE_AUTO_DOOR_CLOSED);
    EXPECT_EQ(+t.frame, open);
}

TEST_F(ObjectStates, TheWideAutomaticDoorWatchesTheCellsBesideIt)
{
    const uint16_t door = place_object(here(10, 10), OBJECT_AUTO_DOOR, 0, 0);
    ASSERT_NE(door, 0);
    const uint16_t p = put_thing(THING_PATIENT, 10, 9);
    EXPECT_EQ(person_at_auto_door(door), 0);
    // 11 * 256 + 128 is the centre of column 11: positions are 256 units per cell, with 128 as the
    // cell's middle.
    move_thing(p, 11 * 256 + 128, 9 * 256 + 128);
    EXPECT_EQ(person_at_auto_door(door), 1);
    // Only people count: the same thing turned into a rat no longer holds the door.
    thing(p).kind = THING_RAT;
    EXPECT_EQ(person_at_auto_door(door), 0);
}

TEST_F(ObjectStates, TheBurningObjectBurnsThroughEightStagesAndLeavesLitter)
{
    std::vector<uint16_t> stage_frames;
    // Eight one-frame, non-looping animations, one per burn stage.
    for (int stage = 0; stage < 8; ++stage)
        stage_frames.push_back(anims.add(2495 + stage, 1, false));
    anims.install();
    const uint16_t bin = place_object(here(10, 10), OBJECT_BURNER, 0, 0);
    ASSERT_NE(bin, 0);
    Thing& t = thing(bin);
    EXPECT_EQ(+t.frame, stage_frames[0]);
    // 47 calls at ticks 1 to 47 leave stage 0 in place; the stage changes at tick 48.
    for (uint32_t tick = 1; tick < 48; ++tick) {
        at_tick(tick);
        burning_state(bin);
    }
    EXPECT_EQ(+t.object.burn_stage, 0);
    EXPECT_EQ(+t.object.burn_stage_ticks, 2);
    at_tick(48);
    burning_state(bin);
    EXPECT_EQ(+t.object.burn_stage, 1);
    EXPECT_EQ(+t.frame, stage_frames[1]);
    // Stages last 48 ticks, so eight of them end at 8 * 48 = 384 = 16 * 24, with stage 7 still
    // burning at tick 383.
    for (uint32_t tick = 49; tick < 16 * 24; ++tick) {
        at_tick(tick);
        burning_state(bin);
    }
    EXPECT_EQ(+t.object.burn_stage, 7);
    at_tick(16 * 24);
    burning_state(bin);
    EXPECT_EQ(+thing(bin).kind, THING_FREE);
    // The burnt object's cell flags are cleared, and player 0's litter level rises.
    EXPECT_EQ(+cell(10, 10).flags, 0);
    EXPECT_GT(+rodadezi_record(0)->litter_level, 0);
}

TEST_F(ObjectStates, LitterIsScatteredOutsideRoomsAndObjectsAndNeverPastTheMap)
{
    make_room(1, 7, 0, 11, 0, 20, 30); // everything east of column 10
    // Kind 7 at (9,10) covers its own cell and its use cell (10,11) is not checked; the test keeps
    // litter off (9,10) and (9,11).
    ASSERT_NE(place_object(here(9, 10), 7, 0, 0), 0);
    // Three seeds give three different scatters; each must obey the same limits.
    for (uint32_t seed : {1u, 77u, 12345u}) {
        random_state().main_seed = seed;
        // Clears every tile's bits first, so any litter found afterwards came from this scatter.
        for (int y = 0; y < OWN_AREA; ++y)
            for (int x = 0; x < OWN_AREA; ++x)
                cell(x, y).tile_bits = 0;
        scatter_litter(here(10, 10), 0);
        int littered = 0;
        for (int y = 0; y < OWN_AREA; ++y)
            for (int x = 0; x < OWN_AREA; ++x)
                if (cell(x, y).tile_bits & TILE_LITTER_MASK) {
                    ++littered;
                    EXPECT_LE(x, 10) << "inside the room";
                    EXPECT_FALSE(x == 9 && (y == 10 || y == 11)) << "on the machine";
                    EXPECT_LE(std::abs(y - 10), 10);
                    const int kind = cell(x, y).tile_bits & TILE_LITTER_MASK;
                    EXPECT_GE(kind, 1);
                    EXPECT_LE(kind, 3);
                }
        EXPECT_GT(littered, 0);
        EXPECT_LE(littered, LITTER_CELLS);
    }
    // In the map's corner the rings reach past its edges.
    scatter_litter(here(0, 0), 0);
    // These two calls have no expectation: they only have to run at the first and last cell
    // without writing past the map.
    scatter_litter(here(127, 127), 0);
}

// Kind 13 starts at strength 12, which sets all the wear thresholds tested below.
struct Wear : ObjectTest {
    uint16_t machine = 0;
    uint16_t smoke_frame = 0;

    void SetUp() override
    {
        ObjectTest::SetUp();
        smoke_frame = anims.add(object_type(13)->damage_anim, 2, false);
        anims.install();
        machine = place_object(here(10, 10), 13, 0, 0);
        ASSERT_NE(machine, 0);
        ASSERT_EQ(+thing(machine).object.strength, 12);
    }
    // Counts how many of the three smoke slots are lit.
    int puffs() const
    {
        int n = 0;
        for (int i = 0; i < 3; ++i)
            n += thing(machine).object.smoke[i] ? 1 : 0;
        return n;
    }
};

// Strength 12: the warning from 9 uses, the hiss from 10 once a puff
// shows, all the smoke from 11, and from 12 a chance of 1 in 19 - uses of
// blowing up, certain from 18.
TEST_F(Wear, WarningSmokeAndTheCertainExplosionStartAtTheirUseCounts)
{
    // Each case gives the use count, the puffs already showing, the random draws the check must
    // consume and the number of puffs after it.
    const struct {
        int uses;
        std::vector<int> showing;
        int draws;
        int puffs_after;
    } cases[] = {
        {8, {}, 0, 0},   {9, {}, 1, 1},  {10, {}, 1, 1},        {10, {1}, 1, 2},       {10, {0, 2}, 0, 2},
        {11, {1}, 0, 3}, {11, {}, 1, 1}, {18, {0, 1, 2}, 0, 3}, {30, {0, 1, 2}, 0, 3},
    };
    // The explosion's own draws are the disasters' to test.
    simulation_hooks().explode_machine = [](uint16_t) {};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.uses << " uses, " << c.showing.size() << " puffs");
        Thing& t = thing(machine);
        t.object.uses = c.uses;
        t.object.damage_frame = 0;
        for (int i = 0; i < 3; ++i)
            t.object.smoke[i] = 0;
        for (int i : c.showing)
            t.object.smoke[i] = 1;
        std::vector<uint32_t> values;
        // Records the seed that c.draws draws should leave and the values drawn, so the check's
        // own use of the generator can be compared with it.
        const uint32_t seed = seed_after(c.draws, &values);
        const int exploded = check_object_wear(machine);
        EXPECT_EQ(random_state().main_seed, seed);
        EXPECT_EQ(puffs(), c.puffs_after);
        EXPECT_EQ(exploded, c.uses >= 18 ? 1 : 0);
        // From 9 uses the smoke animation is set, except with 10 uses and two puffs already
        // showing, where the check draws nothing and adds nothing.
        EXPECT_EQ(+t.object.damage_frame, c.uses >= 9 && !(c.uses == 10 && c.showing.size() == 2) ? smoke_frame : 0);
        if (c.uses == 10 && c.showing == std::vector<int>{1}) {
            // The new puff goes one or two slots past slot 1: an even draw gives (1 + 1 + 0) % 3 =
            // 2 and an odd one gives (1 + 1 + 1) % 3 = 0.
            EXPECT_TRUE(t.object.smoke[(1 + 1 + (values[0] & 1)) % 3]) << "the next puff along";
        }
        if (c.uses == 9) {
            // At 9 uses the first puff's slot is the draw mod 3.
            EXPECT_TRUE(t.object.smoke[values[0] % 3]);
        }
    }
}

TEST_F(Wear, BetweenWornOutAndCertainTheChanceIsOneIn19LessUses)
{
    // With all three puffs lit, only the explosion draw is left; seeds 5 to 11 cover several draw
    // values for each use count.
    for (int uses = 12; uses < 18; ++uses)
        for (uint32_t seed : {5u, 6u, 7u, 8u, 9u, 10u, 11u}) {
            Thing& t = thing(machine);
            t.object.uses = uses;
            for (int i = 0; i < 3; ++i)
                t.object.smoke[i] = 1;
            random_state().main_seed = seed;
            std::vector<uint32_t> values;
            seed_after(1, &values);
            // The chance narrows as uses rise: 12 uses tests draw % 7 and 17 uses tests draw % 2.
            EXPECT_EQ(check_object_wear(machine), values[0] % static_cast<uint32_t>(19 - uses) == 0 ? 1 : 0)
                << uses << " uses, seed " << seed;
        }
}

TEST_F(Wear, UsesCountUpToTwiceTheStrengthAndKindsThatNeverWearAreLeftAlone)
{
    Thing& t = thing(machine);
    t.object.uses = 3;
    count_machine_use(machine);
    EXPECT_EQ(+t.object.uses, 4);
    EXPECT_EQ(puffs(), 0);
    // 24 is twice the strength of 12, where the count stops.
    t.object.uses = 24;
    count_machine_use(machine);
    EXPECT_EQ(+t.object.uses, 24);

    // A research bench neither counts uses nor wears; the unchanged seed shows no draw was made.
    const uint16_t bench = place_object(here(20, 20), OBJECT_RESEARCH, 0, 0);
    ASSERT_NE(bench, 0);
    thing(bench).object.uses = 100;
    const uint32_t seed = random_state().main_seed;
    count_machine_use(bench);
    EXPECT_EQ(check_object_wear(bench), 0);
    EXPECT_EQ(+thing(bench).object.uses, 100);
    EXPECT_EQ(random_state().main_seed, seed);
}

TEST_F(Wear, AReplacedMachineIsNewAtTheOwnersPriceOrNothingChanges)
{
    Rodadezi& h = *rodadezi_record(0);
    // The replacement's strength and price come from the owner's own kind table, not the shared
    // one.
    h.object_kinds[13].strength = 20;
    h.object_kinds[13].price = 700;
    Thing& t = thing(machine);
    t.object.uses = 11;
    t.object.smoke[1] = 1;
    t.object.damage_frame = smoke_frame;
    t.icon = ICON_REPAIR;
    t.icon_count = -1;

    // One short of the price: the replacement is refused and neither uses nor balance change.
    h.balance = 699;
    replace_worn_object(machine);
    EXPECT_EQ(+t.object.uses, 11);
    EXPECT_EQ(+h.balance, 699);

    h.balance = 700;
    replace_worn_object(machine);
    EXPECT_EQ(+h.balance, 0);
    EXPECT_EQ(+t.object.uses, 0);
    EXPECT_EQ(+t.object.strength, 20);
    EXPECT_EQ(+t.object.damage_frame, 0);
    EXPECT_EQ(puffs(), 0);
    EXPECT_EQ(+t.icon, 0);
    // The purchase adds a statement row; its category is checked on the last row.
    const ControlBlock& c = *control_block();
    ASSERT_GT(+c.statement_rows, 0);
    EXPECT_EQ(+c.statement[c.statement_rows - 1].category, 36);

    // A free replacement still needs a balance above 0.
    h.object_kinds[13].price = 0;
    t.object.uses = 5;
    replace_worn_object(machine);
    EXPECT_EQ(+t.object.uses, 5);
}

} // namespace
