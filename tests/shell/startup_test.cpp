#include <gtest/gtest.h>

#include <string>

#include "game/core/memory_areas.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/shell/display.h"
#include "game/shell/game_clock.h"
#include "game/shell/headless.h"
#include "game/shell/player_details.h"
#include "game/shell/startup.h"
#include "game/shell/state_topics.h"
#include "game/view/screen_layout.h"
#include "shell_fixture.h"

namespace {

using StartupTest = ShellTest;

TEST_F(StartupTest, DefaultsOfTheGameState)
{
    EXPECT_EQ(+player_details().game_speed, 25);
    EXPECT_EQ(player_details().music_volume, 127);
    EXPECT_EQ(player_details().advisor_on, 1);
    EXPECT_EQ(screen_layout().resolution, 13);
    EXPECT_EQ(screen_layout().tile_width, 64);
    EXPECT_EQ(screen_layout().tile_height, 32);
    EXPECT_EQ(startup_state().world_view_height, 432);
    EXPECT_EQ(startup_state().video_mode, 13);
    for (int i = 0; i < AREA_COUNT; ++i)
        EXPECT_NE(memory_areas().areas[i].data, nullptr) << memory_areas().areas[i].name;
}

TEST_F(StartupTest, ShutDownFreesTheAreasAndIsSafeTwice)
{
    // The areas and the screen's work buffer are all start-up took.
    EXPECT_EQ(ga_memory_state().heap.allocated_count, AREA_COUNT + 1);
    shutdown_game();
    EXPECT_EQ(ga_memory_state().heap.allocated_count, 0);
    EXPECT_EQ(rodadezi_record(0), nullptr);
    EXPECT_EQ(display_layer().mode, 0);
    shutdown_game();
}

TEST_F(StartupTest, FailedScreenIsReported)
{
    shutdown_game();
    display_layer().refuse_modes = 1;
    EXPECT_EQ(init_game(), 1);
    EXPECT_EQ(startup_state().exit_reason, 4);
    testing::internal::CaptureStdout();
    shutdown_game();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to initialise VRES256 screen\n");
}

TEST_F(StartupTest, ExitReasonMessages)
{
    struct Case {
        uint8_t reason, code;
        const char* printed;
    };
    const Case cases[] = {
        {0, 0, ""},
        {1, 0, "Language Setup Failed.\n"},
        {2, 0, "No Mouse Detected.\n"},
        {3, 0, "Failed to initialise MCGA screen\n"},
        {5, 1, "Memory allocation failure\n(Reason code: 1)\n"},
        {6, 0, "Heap allocation failure\n"},
        {7, 0, ""},
        {7, 3, "(Reason code: 3)\n"},
        {8, 0, "Speech Setup Failed. Sample too Large\n"},
        {9, 7, "Error loading data file\n(Reason code: 7)\n"},
        {10, 13, "Error couldn't change res\n(Reason code: 13)\n"},
    };
    for (const Case& c : cases) {
        startup_state().exit_reason = c.reason;
        startup_state().reason_code = c.code;
        testing::internal::CaptureStdout();
        shutdown_game();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << int(c.reason);
    }
}

TEST_F(StartupTest, StateHashFollowsTheSavedState)
{
    const uint32_t h = state_hash();
    EXPECT_EQ(state_hash(), h);

    rodadezi_record(3)->score = 1;
    const uint32_t h2 = state_hash();
    EXPECT_NE(h2, h);
    rodadezi_record(3)->score = 0;
    EXPECT_EQ(state_hash(), h);

    random_state().main_seed ^= 1;
    EXPECT_NE(state_hash(), h);
    random_state().main_seed ^= 1;
    game_clock().tick = 5;
    EXPECT_NE(state_hash(), h);
    game_clock().tick = 0;

    // Presentation state is not part of it.
    random_state().second_seed = 77;
    area_data(AREA_PIXBUFF)[0] = 1;
    EXPECT_EQ(state_hash(), h);

    // Areas not taken are left out.
    free_memory_areas();
    EXPECT_NE(state_hash(), h);
}

TEST(HeadlessSettings, FromTheEnvironment)
{
    struct Case {
        const char *headless, *frames, *hash;
        bool is_headless;
        uint32_t limit;
        bool prints;
        bool refused; // the frame count is given back as bad
    };
    const Case cases[] = {{nullptr, nullptr, nullptr, false, 0, false, false},
                          {"1", "250", "1", true, 250, true, false},
                          {"0", "0", "0", false, 0, false, true},
                          {"yes", "12x", "", false, 0, false, true},
                          {"1", "", nullptr, true, 0, false, false},
                          {"1", "-5", nullptr, true, 0, false, true},
                          {"1", " 5", nullptr, true, 0, false, true},
                          {"1", "000", nullptr, true, 0, false, true},
                          {"1", "99999999999", nullptr, true, 0, false, true},
                          {"1", "4294967296", nullptr, true, 0, false, true},
                          {"1", "4294967295", nullptr, true, 4294967295u, false, false},
                          {"1", "007", nullptr, true, 7, false, false}};
    for (const Case& c : cases) {
        const HeadlessSettings s = headless_settings_from(c.headless, c.frames, c.hash);
        const char* frames = c.frames ? c.frames : "null";
        EXPECT_EQ(s.headless, c.is_headless) << frames;
        EXPECT_EQ(s.frame_limit, c.limit) << frames;
        EXPECT_EQ(s.print_state_hash, c.prints) << frames;
        EXPECT_EQ(s.bad_frames, c.refused ? c.frames : nullptr) << frames;
    }
}

} // namespace
