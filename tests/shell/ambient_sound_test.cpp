// The ambient sounds (the crowd loop and its remarks, the emergency loop,
// the earthquake) and the sounds that follow things.
#include <gtest/gtest.h>

#include "game/sound/thing_sounds.h"
#include "game/world/sounds.h"
#include "game/world/things.h"
#include "tests/shell/sound_fixture.h"

namespace {

using namespace game_sound_test;

// Each test starts with the sound system loaded from numbered(299, 500) and the second volume held
// at 100, so that every expected volume below is measured against that one setting.
struct AmbientTest : GameSoundTest {
    void SetUp() override
    {
        GameSoundTest::SetUp();
        // A fatal failure here skips the test body, so no test runs without a started sound
        // system.
        ASSERT_EQ(start_sound(numbered(299, 500)), 0);
        player_details().second_volume = 100;
    }
};

TEST_F(AmbientTest, TheCrowdSwellsWithThePeopleOnTheScreen)
{
    const struct {
        uint16_t people;
        int volume;
    } cases[] = {{10, 50}, {0, 0}, {20, 100}, {45, 100}, {3, 15}};
    for (const auto& c : cases) {
        view_state().people_drawn = c.people;
        update_ambient_sounds();
        GaSampleSlot* loop = slot_of(SOUND_CROWD, CROWD_LOOP_SAMPLE);
        // Even with 0 people the loop slot must exist, only at volume 0.
        ASSERT_NE(loop, nullptr) << c.people;
        EXPECT_EQ(loop->volume, c.volume) << c.people;
        EXPECT_EQ(ambient_state().crowd_volume, c.volume);
    }
    // One loop, however many frames.
    int loops = 0;
    // The end pointer is inclusive, hence the <=. Counting every slot proves that repeated updates
    // reuse one crowd loop instead of starting a new one each frame.
    for (GaSampleSlot* s = GaSoundGetSampleSlots(); s <= GaSoundGetSampleSlotsEnd(); ++s)
        loops += s->sound_id == SOUND_CROWD && s->sample_number == CROWD_LOOP_SAMPLE;
    EXPECT_EQ(loops, 1);
}

TEST_F(AmbientTest, ARemarkEvery401FramesFromThePresentationStream)
{
    view_state().people_drawn = 20;
    random_state().main_seed = 42;
    int remarks = 0;
    // Four periods of 401 frames, so exactly four remarks are expected, one on each multiple of
    // 401.
    for (int frame = 1; frame <= 4 * 401; ++frame) {
        update_ambient_sounds();
        for (GaSampleSlot* s = GaSoundGetSampleSlots(); s <= GaSoundGetSampleSlotsEnd(); ++s) {
            if (s->sound_id == SOUND_GENERAL && GaSoundIsSamplePlaying(0, 0, s->voice)) {
                EXPECT_EQ(frame % 401, 0) << frame;
                EXPECT_GE(s->sample_number, 270);
                EXPECT_LE(s->sample_number, 299);
                ++remarks;
                // Stopping the remark once counted keeps it from being counted again on the frames
                // after it.
                GaSoundStopSample(s->sound_id, s->sample_number);
            }
        }
    }
    EXPECT_EQ(remarks, 4);
    // The main seed is untouched, so picking a remark must not draw from the stream the simulation
    // uses.
    EXPECT_EQ(random_state().main_seed, 42u);
}

TEST_F(AmbientTest, TheEmergencyLoopGrowsLouderAsItsTimeRunsOut)
{
    const struct {
        uint16_t half_days;
        int volume;
    } cases[] = {{40, 50}, {33, 50}, {32, 51}, {1, 98}, {0, -1}};
    for (const auto& c : cases) {
        // Stopping every sample and resetting the ambient state keeps the loop from one case from
        // being seen by the next.
        GaSoundStopAllSamples();
        ambient_state_reset();
        local_hospital().emergency_time_left = c.half_days;
        update_ambient_sounds();
        GaSampleSlot* loop = slot_of(SOUND_EMERGENCY, EMERGENCY_LOOP_SAMPLE);
        if (c.volume < 0) {
            EXPECT_EQ(loop, nullptr);
            continue;
        }
        ASSERT_NE(loop, nullptr) << c.half_days;
        EXPECT_EQ(loop->volume, c.volume) << c.half_days;
    }
}

TEST_F(AmbientTest, AnEarthquakeRumblesBesideTheCrowd)
{
    sim_state().quake_strength = 4;
    update_ambient_sounds();
    GaSampleSlot* rumble = slot_of(SOUND_CROWD, QUAKE_LOOP_SAMPLE);
    ASSERT_NE(rumble, nullptr);
    EXPECT_EQ(rumble->volume, 100);
    // The rumble shares the crowd's sound id as a different sample, and both slots coexist.
    EXPECT_NE(slot_of(SOUND_CROWD, CROWD_LOOP_SAMPLE), nullptr);
}

TEST_F(AmbientTest, NothingWhilePausedOrSwitchedOff)
{
    // The emergency and the quake are set so that, without the quiet condition, loops would start.
    // The 500 updates also pass frame 401, where a remark would be due.
    local_hospital().emergency_time_left = 10;
    sim_state().quake_strength = 4;
    for (auto quiet :
         {+[] { game_clock().paused = 1; }, +[] { player_details().sound_on = 0; }, +[] { sample_bank().ready = 0; }}) {
        quiet();
        for (int i = 0; i < 500; ++i)
            update_ambient_sounds();
        EXPECT_EQ(playing_count(), 0);
        // All three conditions are restored after each case, so only one of them silences the next
        // pass.
        game_clock().paused = 0;
        player_details().sound_on = 1;
        sample_bank().ready = 1;
    }
}

// --- sounds of things ----------------------------------------------------------------

TEST_F(AmbientTest, AThingsSoundFollowsItsPlaceOnTheScreen)
{
    const int thing = allocate_thing(RESERVE_OBJECT);
    ASSERT_NE(thing, 0);
    thing_record(thing)->kind = THING_OBJECT;
    const struct {
        int x, y;
        int volume, pan;
    } cases[] = {{320, 240, 100, 63}, {160, 100, 50, 31}, {639, 479, 0, 126}, {480, 1, 50, 95}};
    for (const auto& c : cases) {
        GaSampleSlot* s = play_sound_effect(thing_sound_id(thing), static_cast<Sound>(20), -1, -1);
        ASSERT_NE(s, nullptr);
        place_thing_sound(*s, c.x, c.y);
        EXPECT_EQ(s->volume, c.volume) << c.x;
        EXPECT_EQ(s->pan, c.pan) << c.x;
        EXPECT_NE(slot_of(thing_sound_id(thing), 20), nullptr);
        GaSoundStopAllSamples();
    }
    // On the edge or beyond, the sound stops.
    for (const auto& [x, y] : {std::pair{0, 100}, {640, 100}, {100, 0}, {100, 480}, {-5, 100}}) {
        GaSampleSlot* s = play_sound_effect(thing_sound_id(thing), static_cast<Sound>(20), -1, -1);
        ASSERT_NE(s, nullptr);
        place_thing_sound(*s, x, y);
        EXPECT_EQ(slot_of(thing_sound_id(thing), 20), nullptr) << x << ", " << y;
    }
}

// The ids of the general channel and the last channel keep playing through update_thing_sounds.
// The three other ids, none of which names a live thing of the table, are stopped.
TEST_F(AmbientTest, SoundsOfIdsThatNameNoThingStopWhileChannelsPlayOn)
{
    const int thing = allocate_thing(RESERVE_OBJECT);
    ASSERT_NE(thing, 0);
    ASSERT_NE(play_sound_effect(SOUND_GENERAL, static_cast<Sound>(20), -1, -1), nullptr);
    ASSERT_NE(play_sound_effect(SOUND_LAST_CHANNEL, static_cast<Sound>(21), -1, -1), nullptr);
    ASSERT_NE(play_sound_effect(thing_sound_id(MAX_THINGS), static_cast<Sound>(22), -1, -1), nullptr); // beyond the table
    ASSERT_NE(play_sound_effect(thing_sound_id(thing), static_cast<Sound>(23), -1, -1), nullptr);      // a free record
    ASSERT_NE(play_sound_effect(SOUND_LAST_CHANNEL + 1, static_cast<Sound>(24), -1, -1), nullptr);     // below the things
    update_thing_sounds();
    EXPECT_NE(slot_of(SOUND_GENERAL, 20), nullptr);
    EXPECT_NE(slot_of(SOUND_LAST_CHANNEL, 21), nullptr);
    EXPECT_EQ(slot_of(thing_sound_id(MAX_THINGS), 22), nullptr);
    EXPECT_EQ(slot_of(thing_sound_id(thing), 23), nullptr);
    EXPECT_EQ(slot_of(SOUND_LAST_CHANNEL + 1, 24), nullptr);
}

} // namespace
