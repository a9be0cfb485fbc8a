/*
 * Tests the action-sequence table on one staff member placed at tile (20, 20). SetUp indexes the
 * sequences, so each test can look up where a sequence starts. Starting a sequence puts the staff
 * member in the sequence state, steps through its animations tick by tick and then hands over the
 * state passed in. A random start takes exactly one draw from the main seed, and rows 0 and 15 and
 * sequence 16 change neither state nor seed.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/world/script_fixture.h"

namespace {

struct ActionSequenceTest : ScriptTest {
    uint16_t staff = 0;
    void SetUp() override
    {
        ScriptTest::SetUp();
        index_action_sequences();
        staff = person(THING_STAFF, 2, 20, 20);
    }
};

TEST_F(ActionSequenceTest, EachSequenceStartsAfterItsMark)
{
    for (int k = 1; k <= ACTION_SEQUENCE_COUNT; ++k) {
        const int start = action_sequence_state().starts[k];
        EXPECT_EQ(action_sequence_entry(start - 1), -1) << k;
        EXPECT_GT(action_sequence_entry(start), 0) << k;
    }
    EXPECT_EQ(action_sequence_entry(action_sequence_state().starts[1]), 1773);
    EXPECT_EQ(action_sequence_entry(action_sequence_state().starts[15]), 330);
    // Sequence 15 holds a single animation, followed by -2 rather than a -1 mark.
    EXPECT_EQ(action_sequence_entry(action_sequence_state().starts[15] + 1), -2);
}

TEST_F(ActionSequenceTest, AStaffMemberPlaysEachAnimationToItsCycleAndThenTakesTheStateAfter)
{
    thing_record(staff)->facing = DIR_EAST;
    start_action_sequence(staff, 1, 40);
    EXPECT_EQ(thing_record(staff)->state, STATE_STAFF_SEQUENCE);
    std::vector<int> shown;
    // Capped at 40 ticks so that a sequence that never ends fails the test instead of hanging;
    // each animation is recorded once per change.
    for (int n = 0; n < 40 && thing_record(staff)->state == STATE_STAFF_SEQUENCE; ++n) {
        if (shown.empty() || shown.back() != animation_of(staff))
            shown.push_back(animation_of(staff));
        tick();
    }
    EXPECT_EQ(shown, (std::vector<int>{1773, 1775, 1777}));
    EXPECT_EQ(thing_record(staff)->state, 40);
    // The last frame keeps the facing that was set before the start.
    EXPECT_EQ(frame_owner[thing_record(staff)->frame].second, DIR_EAST);
}

TEST_F(ActionSequenceTest, ARandomSequenceComesFromItsRowWithOneDraw)
{
    std::set<int> seen;
    thing_record(staff)->facing = DIR_NORTH;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        random_state().main_seed = seed;
        start_random_sequence(staff, 5, 40);
        // Advancing a copy of the seed by one step gives the value after exactly one draw.
        uint32_t expected = seed;
        random_step(expected);
        EXPECT_EQ(random_state().main_seed, expected);
        seen.insert(animation_of(staff));
    }
    EXPECT_EQ(seen, (std::set<int>{1749, 1742})); // sequences 4 and 9
}

TEST_F(ActionSequenceTest, AnEmptyRowStartsNothingAndDrawsNothing)
{
    const uint32_t seed = random_state().main_seed;
    thing_record(staff)->state = 52;
    start_random_sequence(staff, 0, 40);
    start_random_sequence(staff, 15, 40);
    start_action_sequence(staff, 16, 40);
    EXPECT_EQ(random_state().main_seed, seed);
    EXPECT_EQ(thing_record(staff)->state, 52);
}

} // namespace
