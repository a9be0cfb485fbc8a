// A fresh game state on the null platform for every test: a new heap, a
// virtual clock, an input where nothing arrives, a temporary DOS root
// holding the files start-up reads, every state topic reset; then the
// defaults of init_game_state and a start-up to the front end, after which
// the clock starts again from 0.
#pragma once
#include <gtest/gtest.h>

#include "game/core/memory_areas.h"
#include "game/session/game_clock.h"
#include "game/shell/main_loop.h"
#include "game/shell/startup.h"
#include "game/shell/state_topics.h"
#include "library/clock.h"
#include "library/keyboard.h"
#include "library/memory.h"
#include "library/mouse.h"
#include "library/spritesheet.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "tests/shell/startup_files.h"

// Start-up's palette fade takes time on the clock. Tests that count frames
// and ticks from 0 take the end of start-up as the moment the clock started:
// no frame has run and no tick has come since.
inline void count_clocks_from_now()
{
    const uint32_t now = GaTimerMilliseconds();
    game_clock().last_tick_time = now;
    main_loop_state().last_frame_time = now;
}

struct ShellTest : ::testing::Test {
    platform::VirtualClock* clock = nullptr;

    void SetUp() override
    {
        auto c = std::make_unique<platform::VirtualClock>(platform::virtual_clock_start());
        clock = c.get();
        platform::set_clock(std::move(c));
        platform::set_files(platform::make_temp_files());
        ASSERT_TRUE(startup_files::write_all());
        GaMemoryStateReset();
        ASSERT_EQ(GaMemorySetup(), 1);
        platform::set_input(platform::make_null_input());
        GaKeyboardStateReset();
        GaMouseStateReset();
        GaSpriteSheetStateReset();
        reset_every_state_topic();
        init_game_state();
        ASSERT_EQ(init_game(), 0);
        // Start-up's fades wait for the display; every test starts its own
        // time from 0.
        restart_clock();
    }

    void restart_clock()
    {
        auto c = std::make_unique<platform::VirtualClock>(platform::virtual_clock_start());
        clock = c.get();
        platform::set_clock(std::move(c));
    }

    void TearDown() override
    {
        free_memory_areas();
        reset_every_state_topic();
        GaMouseStateReset();
        platform::set_input(nullptr);
        GaMemoryStateReset();
        platform::set_files(nullptr);
        platform::set_clock(nullptr);
    }
};
