// The announcer: the table, queueing by priority and its conditions,
// speaking one announcement at a time, and the remarks that fill a long
// silence.
#include <gtest/gtest.h>

#include "game/world/sounds.h"
#include "tests/shell/sound_fixture.h"

namespace {

using namespace game_sound_test;

struct AnnouncerTest : GameSoundTest {
    void SetUp() override
    {
        GameSoundTest::SetUp();
        // Samples 1 to 744; the announcer's are 200 ms long.
        Images images = numbered(744, 5);
        for (int n = 501; n <= 744; ++n)
            images[static_cast<size_t>(n - 1)] = tone(200, static_cast<int16_t>(n));
        ASSERT_EQ(start_sound(images), 0);
        // Without this count queue_announcement accepts nothing, as the test of its conditions
        // shows.
        local_hospital().staff_per_kind[3] = 1; // a receptionist
    }

    // Slot offsets in queue order, where 0 marks an empty slot.
    static std::vector<int> queued()
    {
        std::vector<int> out;
        for (const AnnouncementSlot& s : announcer_state().queue)
            out.push_back(s.offset);
        return out;
    }
};

// Rows by their priority: 10 the common one, 1 and 20 the others.
constexpr int LOW = 194;  // priority 1
constexpr int HIGH = 212; // priority 20

TEST(AnnouncementTable, NamesSamples501To744In147RowsWithRemarksFrom700)
{
    int named = 0;
    for (int n = 0; n < ANNOUNCEMENT_COUNT; ++n) {
        const AnnouncementSlot& row = announcement(n);
        // An offset of 0 marks an empty row, which is not counted among the 147.
        if (row.offset == 0)
            continue;
        ++named;
        EXPECT_LE(row.offset, 244) << n;
        if (n >= 138 && n <= 170) {
            EXPECT_GE(row.offset + ANNOUNCEMENT_SAMPLE_BASE, 700) << n;
        }
        const int priority = n == 7 || (n >= 194 && n <= 203) ? 1 : n == 212 ? 20 : 10;
        EXPECT_EQ(row.priority, priority) << n;
    }
    EXPECT_EQ(named, 147);
    EXPECT_EQ(announcement(138).offset + ANNOUNCEMENT_SAMPLE_BASE, 700);
    EXPECT_EQ(announcement(170).offset + ANNOUNCEMENT_SAMPLE_BASE, 744);
    // These rows are all empty. The queueing and remark tests rely on some of them, such as 0, 6
    // and 137.
    for (int n : {0, 6, 25, 26, 29, 31, 32, 67, 83, 85, 89, 96, 99, 103, 116, 118, 123, 130, 137})
        EXPECT_EQ(announcement(n).offset, 0) << n;
}

TEST_F(AnnouncerTest, AFullQueueDropsEqualPrioritiesAndGivesWayToHigherOnes)
{
    for (int n : {8, 9, 10, 11})
        queue_announcement(n);
    const std::vector<int> four = {announcement(8).offset, announcement(9).offset, announcement(10).offset,
                                   announcement(11).offset};
    EXPECT_EQ(queued(), four);
    // With all four slots full and nothing below priority 10, the new row has no slot to take.
    queue_announcement(12); // a fifth of priority 10: dropped
    EXPECT_EQ(queued(), four);
    queue_announcement(HIGH); // priority 20: the last of slots 1 to 3 below it
    EXPECT_EQ(queued(), (std::vector<int>{four[0], four[1], four[2], announcement(HIGH).offset}));
    // Slot 3 already holds priority 20, which is not lower than the new row's, so this one
    // replaces slot 2, the last lower one remaining.
    queue_announcement(HIGH);
    EXPECT_EQ(queued(), (std::vector<int>{four[0], four[1], announcement(HIGH).offset, announcement(HIGH).offset}));

    clear_announcements();
    for (int i = 0; i < 4; ++i)
        queue_announcement(LOW + i);
    // Row 13's priority of 10 beats the 1 of row LOW + 3 in slot 3, which it replaces. Slot 0
    // holds priority 1 too but is kept.
    queue_announcement(13);
    // Slot 0 is never replaced.
    EXPECT_EQ(queued(), (std::vector<int>{announcement(LOW).offset, announcement(LOW + 1).offset,
                                          announcement(LOW + 2).offset, announcement(13).offset}));
}

TEST_F(AnnouncerTest, NothingIsQueuedWithoutAReceptionistWhilePausedOrSwitchedOff)
{
    const struct {
        const char* name;
        void (*change)();
    } cases[] = {
        {"no receptionist", [] { local_hospital().staff_per_kind[3] = 0; }},
        {"paused", [] { game_clock().paused = 1; }},
        {"announcements off", [] { player_details().announcements_on = 0; }},
    };
    for (const auto& c : cases) {
        // Every case restores all three conditions before applying its own, so exactly one of them
        // blocks the queueing.
        clear_announcements();
        local_hospital().staff_per_kind[3] = 1;
        game_clock().paused = 0;
        player_details().announcements_on = 1;
        c.change();
        queue_announcement(8);
        EXPECT_EQ(queued(), (std::vector<int>{0, 0, 0, 0})) << c.name;
    }
    local_hospital().staff_per_kind[3] = 1;
    game_clock().paused = 0;
    player_details().announcements_on = 1;
    // Rows 0, 6 and 137 are empty in the table, and -1 and 219 are refused as well, so the queue
    // stays empty.
    for (int n : {-1, 0, 6, 137, 219})
        queue_announcement(n);
    EXPECT_EQ(queued(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(AnnouncerTest, OneAnnouncementIsSpokenAtATimeOnItsOwnChannel)
{
    player_details().third_volume = 90;
    queue_announcement(8);
    queue_announcement(9);
    // A receptionist leaving does not silence what is queued.
    local_hospital().staff_per_kind[3] = 0;
    // The first step starts row 8 at the third volume and pan 64, then shifts row 9 into slot 0.
    announcer_step();
    const int first = announcement(8).offset + ANNOUNCEMENT_SAMPLE_BASE;
    GaSampleSlot* s = slot_of(SOUND_ANNOUNCER, first);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->volume, 90);
    EXPECT_EQ(s->pan, 64);
    EXPECT_EQ(queued(), (std::vector<int>{announcement(9).offset, 0, 0, 0}));
    // While it speaks, the next one waits.
    for (int i = 0; i < 3; ++i) {
        // 3 × 40 ms is shorter than the 200 ms tone, so row 9 must still be waiting.
        wait_ms(40);
        announcer_step();
    }
    EXPECT_EQ(queued()[0], announcement(9).offset);
    wait_ms(200);
    // It takes one step to see the tone end and clear speaking, and only the step after that
    // starts row 9.
    announcer_step(); // notices the end
    EXPECT_EQ(announcer_state().speaking, 0);
    announcer_step();
    EXPECT_NE(slot_of(SOUND_ANNOUNCER, announcement(9).offset + ANNOUNCEMENT_SAMPLE_BASE), nullptr);
    EXPECT_EQ(queued(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(AnnouncerTest, TheAnnouncerIsSilentInTheRatHuntWhenPausedOrSwitchedOff)
{
    queue_announcement(8);
    for (auto quiet : {+[] { sim_state().rat_hunt = 1; }, +[] { game_clock().paused = 1; },
                       +[] { player_details().announcements_on = 0; }}) {
        quiet();
        // 2100 steps pass the 2001st, where a long silence would otherwise queue a remark. Row 8
        // must still be waiting at the end.
        for (int i = 0; i < 2100; ++i)
            announcer_step();
        EXPECT_EQ(playing_count(), 0);
        EXPECT_EQ(queued()[0], announcement(8).offset);
        sim_state().rat_hunt = 0;
        game_clock().paused = 0;
        player_details().announcements_on = 1;
    }
}

TEST_F(AnnouncerTest, ALongSilenceBringsARemarkFromThePresentationStream)
{
    random_state().main_seed = 777;
    int remarks = 0;
    for (int round = 0; round < 20; ++round) {
        // Each round resets the silence count, so every round reaches its draw on the same step.
        announcer_state_reset();
        for (int i = 0; i < ANNOUNCER_QUIET_FRAMES; ++i)
            announcer_step();
        EXPECT_EQ(queued()[0], 0) << round;
        announcer_step(); // frame 2001
        const int offset = queued()[0];
        // A draw can land on an empty row and queue nothing, which leaves 0 here.
        if (offset) {
            EXPECT_GE(offset + ANNOUNCEMENT_SAMPLE_BASE, 700);
            ++remarks;
        }
        // As with the crowd remarks, the draw must leave the main seed untouched.
        EXPECT_EQ(random_state().main_seed, 777u);
    }
    // Row 137 is empty, so a draw of it queues nothing; most draws queue.
    EXPECT_GT(remarks, 10);
}

} // namespace
