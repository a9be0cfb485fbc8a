/*
 * Tests per-thing status icons on the script fixture's patient. Each icon number indexes a table
 * with a priority, animation and duration. set_status_icon stores the number in the thing,
 * negative for an armed icon, and tick advances icon_count and icon_frame. restart_status_icon and
 * shown_icon_frame work on the separate icon_attention record, so the pointer's display leaves the
 * thing's record as it was.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "game/world/sounds.h"
#include "tests/world/script_fixture.h"

namespace {

struct StatusIconTest : ScriptTest {
    uint16_t p = 0;
    void SetUp() override
    {
        ScriptTest::SetUp();
        p = person(THING_PATIENT, 0, 10, 10);
    }
    Thing& t() const { return *thing_record(p); }
    // Maps the current icon frame back to the animation that owns it through the fixture's
    // frame_owner, or gives -1.
    int animation_of_icon() const
    {
        const auto it = frame_owner.find(t().icon_frame);
        return it == frame_owner.end() ? -1 : it->second.first;
    }
};

// The new icon 10 replaces a shown one whose priority value is 30 or more: 30, 35 and 255 give
// way, 29 and 10 don't. The empty icon 0 has priority 255, so any icon replaces it.
TEST_F(StatusIconTest, AnIconReplacesTheShownOneOnlyWhenItsPriorityValueIsNotLarger)
{
    // Icon 10 (tired) has priority 30.
    const struct {
        int shown;
        int shown_priority;
        bool replaced;
    } cases[] = {
        {9, 29, false}, {6, 30, true}, {8, 35, true}, {13, 10, false}, {0, 255, true},
    };
    for (const auto& c : cases) {
        reset_status_icon(p);
        set_status_icon(p, c.shown);
        ASSERT_EQ(val(status_icon(c.shown)->priority), c.shown_priority);
        set_status_icon(p, 10);
        // std::abs lets armed icons, stored negative, compare by number.
        EXPECT_EQ(std::abs(t().icon), c.replaced ? 10 : c.shown) << "shown " << c.shown;
    }
}

TEST_F(StatusIconTest, TheModeDecidesSignAndCount)
{
    // Endless icons keep a count of -1, timed ones start from their duration, and armed ones are
    // stored negative with that count.
    const struct {
        int icon;
        int8_t sign_icon;
        int16_t count;
    } cases[] = {
        {1, 1, -1},      // endless
        {8, 8, -1},      // endless, though it has a duration
        {19, 19, 120},   // timed
        {11, -11, 120},  // armed
    };
    for (const auto& c : cases) {
        reset_status_icon(p);
        set_status_icon(p, c.icon);
        EXPECT_EQ(t().icon, c.sign_icon) << c.icon;
        EXPECT_EQ(val(t().icon_count), c.count) << c.icon;
        EXPECT_EQ(animation_of_icon(), val(status_icon(c.icon)->animation)) << c.icon;
    }
}

TEST_F(StatusIconTest, AnArmedIconWaitsForThePointerAndStaysWhenCleared)
{
    set_status_icon(p, 12);
    const uint16_t frame = t().icon_frame;
    // An armed icon neither counts down nor animates on ticks.
    tick(5);
    EXPECT_EQ(t().icon, -12);
    EXPECT_EQ(val(t().icon_count), 120);
    EXPECT_EQ(val(t().icon_frame), frame);
    uint16_t shown = 0;
    EXPECT_FALSE(shown_icon_frame(p, shown));
    clear_status_icon(p, 12);
    EXPECT_EQ(t().icon, -12);
}

// A file-scope counter, so the hook's lambda needs no capture.
int attention_sounds = 0;

// The pointer rests on the thing on one machine only: the icon it calls up
// is that machine's, shown and counted apart from the thing, whose saved
// record stays as every other machine has it.
TEST_F(StatusIconTest, AnArmedIconThePointerCallsUpShowsWithoutTouchingTheThing)
{
    attention_sounds = 0;
    sound_hooks().play_world_sound = [](Sound effect) { attention_sounds += effect == Sound::ATTENTION; };
    set_status_icon(p, 12);
    const uint16_t frame = t().icon_frame;
    Thing before;
    // A byte copy, so memcmp can prove that restart and tick write nothing to the thing.
    std::memcpy(&before, &t(), sizeof before);
    auto thing_unchanged = [&] { return std::memcmp(&before, &t(), sizeof before) == 0; };

    restart_status_icon(p);
    EXPECT_TRUE(thing_unchanged());
    EXPECT_EQ(attention_sounds, 1);
    uint16_t shown = 0;
    ASSERT_TRUE(shown_icon_frame(p, shown));
    EXPECT_EQ(shown, frame);
    tick(2);
    EXPECT_TRUE(thing_unchanged());
    // The attention count drops one per tick, 120 to 118, and its frame animates apart from the
    // thing's.
    EXPECT_EQ(val(icon_attention().count), 118);
    ASSERT_TRUE(shown_icon_frame(p, shown));
    EXPECT_NE(shown, frame);
    restart_status_icon(p); // counts again from its duration, without a new sound
    EXPECT_EQ(val(icon_attention().count), 120);
    EXPECT_EQ(attention_sounds, 1);

    // Counted out, it is not called up again for this thing and icon.
    tick(120);
    EXPECT_FALSE(shown_icon_frame(p, shown));
    restart_status_icon(p);
    EXPECT_FALSE(shown_icon_frame(p, shown));
    EXPECT_EQ(attention_sounds, 1);
    EXPECT_TRUE(thing_unchanged());

    // A new icon of the thing ends the attention; the pointer calls it up
    // anew.
    set_status_icon(p, 11);
    // The tick sees the new icon and ends the attention, so the restart plays the sound again.
    tick();
    EXPECT_EQ(val(icon_attention().thing), 0);
    restart_status_icon(p);
    EXPECT_EQ(attention_sounds, 2);
    EXPECT_TRUE(shown_icon_frame(p, shown));
    EXPECT_EQ(t().icon, -11);
}

TEST_F(StatusIconTest, ATimedIconOfDurationTwoIsGoneInTheSecondTick)
{
    set_status_icon(p, 26);
    tick();
    EXPECT_EQ(t().icon, 26);
    tick();
    EXPECT_EQ(t().icon, 0);
    EXPECT_EQ(val(t().icon_frame), 0);
}

TEST_F(StatusIconTest, AnEndlessIconAnimatesEveryTickAndNeverGoes)
{
    set_status_icon(p, 7);
    const uint16_t first = t().icon_frame;
    tick();
    EXPECT_EQ(val(t().icon_frame), first + 1);
    // CYCLE ticks in all bring the frame round to its start.
    tick(CYCLE - 1);
    EXPECT_EQ(val(t().icon_frame), first); // round its cycle
    tick(500);
    EXPECT_EQ(t().icon, 7);
}

TEST_F(StatusIconTest, ADeadPatientGetsNoIconAndNoRestart)
{
    // With zero health, setting an icon does nothing, and a restart leaves the attention empty.
    t().patient.health = 0;
    set_status_icon(p, 1);
    EXPECT_EQ(t().icon, 0);
    t().icon = -12;
    restart_status_icon(p);
    EXPECT_EQ(t().icon, -12);
    EXPECT_EQ(val(icon_attention().thing), 0);
}

TEST_F(StatusIconTest, AnIconNumberOutsideTheTableIsRefusedAndADamagedOneGivesWay)
{
    // Both 29 and -3 fall outside the table and are refused. A stored 100 gives way to any valid
    // icon whatever its priority.
    set_status_icon(p, 29);
    set_status_icon(p, -3);
    EXPECT_EQ(t().icon, 0);
    t().icon = 100; // from a damaged record
    set_status_icon(p, 28);
    EXPECT_EQ(t().icon, 28);
}

TEST_F(StatusIconTest, ResetClearsWhateverShows)
{
    set_status_icon(p, 17);
    reset_status_icon(p);
    EXPECT_EQ(t().icon, 0);
    EXPECT_EQ(val(t().icon_count), 0);
    EXPECT_EQ(val(t().icon_frame), 0);
}

} // namespace
