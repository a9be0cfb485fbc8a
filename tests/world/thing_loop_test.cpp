/*
 * Runs the per-tick thing loop through a script fixture and checks what it does in one tick. Each
 * thing goes to a handler chosen by its kind and state, in record index order. The loop keeps
 * running counts of updated things and of debris. Animated objects and in-use objects step their
 * frames, and bad frame lookups are logged. Staff applicants move from the map onto the hire list
 * and later leave it. The file-level seen list collects the indices that handlers pass in, and
 * each test clears it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/dev_log.h"
#include "game/core/players.h"
#include "game/world/simulation_hooks.h"
#include "game/world/animation.h"
#include "game/world/object_states.h"
#include "tests/world/script_fixture.h"

namespace {

// The shell's tool of carrying a staff member (game/display/cursor.h).
constexpr uint16_t TOOL_CARRY_STAFF = 3;

// Which things the handlers saw, in order.
std::vector<int> seen;
// Handler stub that only records which thing index it was called with.
void note_thing(uint16_t thing) { seen.push_back(thing); }

struct ThingLoopTest : ScriptTest {
    void SetUp() override
    {
        ScriptTest::SetUp();
        // seen is a global, so without this a test would also see indices noted by the test before
        // it.
        seen.clear();
    }
};

TEST_F(ThingLoopTest, EveryKindGoesToItsHandlerInIndexOrderAndOnlyCountedKindsCount)
{
    // counted is whether the kind adds to things_updated; only THING_EFFECT does not.
    const struct {
        int kind;
        bool counted;
    } kinds[] = {
        {THING_RAT, true}, {THING_PATIENT, true}, {THING_EFFECT, false}, {THING_VIP, true},
        {THING_STAFF, true}, {THING_DEATH_FIGURE, true}, {THING_HELICOPTER, true}, {THING_INSPECTOR, true},
        {THING_OBJECT, true}, {THING_FLOATING_NUMBER, true}, {THING_DEBRIS, true}, {THING_ANIMATED_OBJECT, true},
    };
    std::vector<int> expected;
    int counted = 0;
    for (const auto& k : kinds) {
        const uint16_t t = put_thing(k.kind, 5, 5);
        // Every thing gets the same state 90, so a single handler slot per kind is replaced and no
        // other state handler runs.
        thing_record(t)->state = 90;
        set_thing_handler(k.kind, 90, note_thing);
        // At state 90 these four kinds are updated without their state handler being called, so
        // they are left out of the expected order while still adding to the count.
        if (k.kind != THING_EFFECT && k.kind != THING_DEBRIS && k.kind != THING_FLOATING_NUMBER &&
            k.kind != THING_ANIMATED_OBJECT)
            expected.push_back(t);
        // A bool adds 0 or 1.
        counted += k.counted;
    }
    tick();
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(thing_loop_state().things_updated, counted);
}

// A handler that creates a thing further on and deletes the next one.
uint16_t created = 0;
// Called for each rat in state 90, and it creates and deletes only on its first call.
void create_and_delete(uint16_t thing)
{
    note_thing(thing);
    // Without this guard every newly made rat would make another one, so the tick would never run
    // out of things.
    if (created)
        return;
    // With rats 1 to 3 in use, the new record is 4, which lies past the thing being updated.
    created = allocate_thing(0);
    Thing* t = thing_record(created);
    t->kind = THING_RAT;
    t->state = 90;
    // On the first call, with thing 1, this deletes rat 2 before the loop reaches it.
    delete_thing(thing + 1);
}

TEST_F(ThingLoopTest, AThingDeletedEarlierInTheTickIsSkippedAndOneCreatedLaterIsUpdated)
{
    // created is a global and must be reset, because the guard in create_and_delete reads it.
    created = 0;
    set_thing_handler(THING_RAT, 90, create_and_delete);
    for (int i = 0; i < 3; ++i)
        thing_record(put_thing(THING_RAT, 3, 3))->state = 90;
    tick();
    EXPECT_EQ(created, 4);
    // Rat 2 is skipped because it was deleted before its turn, and rat 4 is updated in the same
    // tick it was made.
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
}

TEST_F(ThingLoopTest, AnAnimatedObjectStepsItsFrameOnTicksThatAreMultiplesOfItsFrameTicks)
{
    const uint16_t door = put_thing(THING_ANIMATED_OBJECT, 4, 4);
    Thing* d = thing_record(door);
    d->frame_ticks = 3;
    start_animation(door, 1016);
    const uint16_t first = d->frame;
    std::vector<int> steps;
    // Frame changes are recorded by loop pass. With frame_ticks 3 they fall on passes 0, 3 and 6,
    // so the test expects the frame to step on ticks that are multiples of 3.
    for (int n = 0; n < 9; ++n) {
        const uint16_t before = d->frame;
        tick();
        if (d->frame != before)
            steps.push_back(n);
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(val(d->frame), first); // three steps round its three-frame cycle
}

TEST_F(ThingLoopTest, ASwingingDoorGoesToItsHandlerInsteadOfSteppingItsFrame)
{
    // These default handlers are checked before the state-16 slot is replaced below.
    EXPECT_EQ(thing_handler(THING_ANIMATED_OBJECT, 16), door_swing_state);
    EXPECT_EQ(thing_handler(THING_OBJECT, 2), object_idle_state);
    const uint16_t door = put_thing(THING_ANIMATED_OBJECT, 4, 4);
    thing_record(door)->state = 16;
    start_animation(door, 1016);
    const uint16_t frame = thing_record(door)->frame;
    set_thing_handler(THING_ANIMATED_OBJECT, 16, note_thing);
    tick();
    EXPECT_EQ(seen, std::vector<int>{door});
    // The frame is unchanged, so a door in state 16 goes only to its handler and not through the
    // frame step.
    EXPECT_EQ(val(thing_record(door)->frame), frame);
}

TEST_F(ThingLoopTest, DebrisIsCountedWithTheLargestCountKept)
{
    // With the debris update made a no-op, all three particles survive the first tick, so the
    // count after the deletion is exact.
    simulation_hooks().update_debris = [](uint16_t) {}; // the particles stay
    for (int i = 0; i < 3; ++i)
        put_thing(THING_DEBRIS, 2, 2);
    tick();
    delete_thing(1);
    tick();
    // debris holds the current count (2), while debris_most keeps the largest count seen (3) after
    // the count falls.
    EXPECT_EQ(thing_loop_state().debris, 2);
    EXPECT_EQ(thing_loop_state().debris_most, 3);
}

TEST_F(ThingLoopTest, AnObjectInUseStepsItsSecondFrameChainEveryTick)
{
    const uint16_t machine = put_thing(THING_OBJECT, 6, 6);
    Thing* m = thing_record(machine);
    m->state = 4;
    m->frame_ticks = 5;
    // The first frame of animation 1016 is used as the start of the object's second frame chain.
    const uint16_t smoke = anim_start(1016)->frame;
    m->object.damage_frame = smoke;
    tick();
    // In state 4 the chain steps once in this tick, although frame_ticks is 5.
    EXPECT_EQ(val(m->object.damage_frame), smoke + 1);
    m->object.damage_frame = 0;
    tick();
    // A chain frame of 0 means no chain, and it stays 0.
    EXPECT_EQ(val(m->object.damage_frame), 0);
}

TEST_F(ThingLoopTest, HandlersCanBeSetOnlyForKindsTheLoopKnows)
{
    // Kinds 3 and 26 and state 256 are outside what the table accepts, so these three calls store
    // nothing.
    set_thing_handler(3, 2, note_thing);
    set_thing_handler(26, 2, note_thing);
    set_thing_handler(THING_RAT, 256, note_thing);
    EXPECT_EQ(thing_handler(3, 2), nullptr);
    EXPECT_EQ(thing_handler(26, 2), nullptr);
    EXPECT_EQ(thing_handler(THING_RAT, 256), nullptr);
    set_thing_handler(THING_RAT, 8, note_thing); // rats have no state 8
    EXPECT_EQ(thing_handler(THING_RAT, 8), note_thing);
    // The reset removes set handlers and brings back the defaults, as the staff state 14 check
    // shows.
    thing_handlers_reset();
    EXPECT_EQ(thing_handler(THING_RAT, 8), nullptr);
    EXPECT_EQ(thing_handler(THING_STAFF, 14), staff_animate_then_script);
}

TEST_F(ThingLoopTest, ANineThousandNineHundredNinetyNineLookupIsNotedAndShowsAnimationZero)
{
    const uint16_t p = person(THING_PATIENT, 0, 3, 3);
    // A valid frame number comes back as it is and adds no note.
    EXPECT_EQ(check_anim_frame(2600, p), 2600);
    EXPECT_EQ(dev_log_state().notes, 0u);
    // Lookup 9999 returns frame 0 and adds a note naming the person's record index, 1.
    EXPECT_EQ(check_anim_frame(9999, p), 0);
    EXPECT_STREQ(dev_log_state().last, "NOTE: Invalid Frame Lookup. Peep 1\n");
    start_person_column(p, 130); // a column the table leaves empty
    // The empty column adds a second note and leaves the person on animation 0.
    EXPECT_EQ(dev_log_state().notes, 2u);
    EXPECT_EQ(animation_of(p), 0);
}

// The hire list.
struct HireListTest : ThingLoopTest {
    uint16_t applicant = 0;
    void SetUp() override
    {
        ThingLoopTest::SetUp();
        // A staff person of sub-kind 1 on cell (7,7), waiting for the tick that moves it to the
        // hire list.
        applicant = person(THING_STAFF, 1, 7, 7);
        thing_record(applicant)->state = STATE_STAFF_NEW_ARRIVAL;
        player_state().local_player = 0;
    }
};

TEST_F(HireListTest, ANewArrivalLeavesTheMapForTheHireList)
{
    game_clock().tick = 0x12345;
    tick();
    const Thing& t = *thing_record(applicant);
    EXPECT_EQ(t.state, STATE_STAFF_ON_HIRE_LIST);
    // Only the low 16 bits of the clock are stored, so 0x12345 becomes 0x2345.
    EXPECT_EQ(val(t.staff.arrival_tick), 0x2345);
    // The applicant is removed from its cell list but keeps its kind, so its record stays in use.
    EXPECT_EQ(cell(7, 7).first_thing, 0);
    EXPECT_EQ(t.kind, THING_STAFF);
}

TEST_F(HireListTest, AnApplicantLeavesOnlyOnceTheTickIsPastItsTime)
{
    const struct {
        bool network;
        bool carried;
        bool leaves;
        // The tool the interface should have after the applicant's check.
        uint16_t tool_after; // the pointer's tool
    } cases[] = {
        {false, false, true, TOOL_CARRY_STAFF},
        {false, true, false, TOOL_CARRY_STAFF}, // stays until it is put down
        {true, false, true, TOOL_CARRY_STAFF},
        {true, true, true, 0},                  // the pointer lets go of it
    };
    for (const auto& c : cases) {
        player_state().player_count = c.network ? 2 : 1;
        interface_record().tool_mode = TOOL_CARRY_STAFF;
        Thing& t = *thing_record(applicant);
        // A case in which the applicant left freed its record (THING_FREE), so its kind and state
        // are put back.
        t.kind = THING_STAFF; // again, after the case before cleared it
        t.state = STATE_STAFF_ON_HIRE_LIST;
        t.staff.leave_hire_list_tick = 100;
        // Record 0 is the local player's, as set in SetUp. Its held thing marks the applicant as
        // carried by the pointer.
        Rodadezi& local = *rodadezi_record(0);
        local.held_thing = c.carried ? applicant : 0;
        local.held_thing_cell = c.carried ? 300 : 0;
        // The first tick runs with the clock equal to leave_hire_list_tick, and the applicant must
        // stay. It leaves only on the next tick, when the clock is past that value.
        game_clock().tick = 100;
        tick();
        EXPECT_EQ(t.kind, THING_STAFF) << "not yet past";
        tick();
        EXPECT_EQ(t.kind, c.leaves ? THING_FREE : THING_STAFF) << c.network << c.carried;
        // held_thing keeps the applicant only in the case where it is carried and stays, which is
        // the single-player case. In a network game a carried applicant still leaves, and the
        // pointer is cleared.
        EXPECT_EQ(val(local.held_thing), c.carried && !c.leaves ? applicant : 0) << c.network << c.carried;
        EXPECT_EQ(val(interface_record().tool_mode), c.tool_after) << c.network << c.carried;
    }
}

} // namespace
