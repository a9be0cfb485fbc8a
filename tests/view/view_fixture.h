// A fresh world view for every test: a new heap, every state topic at its
// defaults, the memory areas taken (the map, the things, the pixel buffer and
// the background screen among them), the null display in the 640 x 480 VESA mode with a work buffer of
// the screen's size, the 640 x 480 layout, no view hooks, and a translucency
// table whose entries tell their order apart ([a][b] = a + 2b mod 256).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/core/memory_areas.h"
#include "game/shell/state_topics.h"
#include "game/core/random.h"
#include "game/sim/sim_state.h"
#include "game/view/dirty_cells.h"
#include "game/view/pixel_buffer.h"
#include "game/view/screen_layout.h"
#include "game/view/view_hooks.h"
#include "game/view/wave.h"
#include "game/view/world_view.h"
#include "game/world/things.h"
#include "library/memory.h"
#include "library/mouse.h"
#include "library/screen.h"
#include "library/vesa.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dosmem.h"

struct ViewTest : ::testing::Test {
    std::vector<uint8_t> work;
    std::vector<uint8_t> table = std::vector<uint8_t>(65536);

    void SetUp() override
    {
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
        platform::set_display(platform::make_null_display());
        platform::dos_memory_reset();
        GaScreenStateReset();
        GaVesaStateReset();
        GaMouseStateReset();
        GaMemoryStateReset();
        ASSERT_EQ(GaMemorySetup(), 1);
        reset_every_state_topic();
        view_hooks_reset();
        ASSERT_TRUE(allocate_memory_areas());
        auto block = platform::dos_allocate(512 / 16);
        ASSERT_TRUE(block.has_value());
        ga_vesa_state().buffer = platform::dos_address(block->segment);
        set_mode(MODE_640_480_8, 640, 480);
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                table[static_cast<size_t>(a * 256 + b)] = static_cast<uint8_t>(a + 2 * b);
        ga_screen().translucency_table = table.data();
    }

    void TearDown() override
    {
        view_hooks_reset();
        GaScreenStateReset();
        GaMouseStateReset();
        free_memory_areas();
        reset_every_state_topic();
        GaMemoryStateReset();
        platform::set_display(nullptr);
        platform::set_clock(nullptr);
        platform::dos_memory_reset();
    }

    // Enters a mode with a work buffer of exactly the screen's size.
    void set_mode(int mode, int width, int height)
    {
        work.assign(static_cast<size_t>(width) * height, 0);
        ga_screen().work_buffer = work.data();
        ASSERT_EQ(GaScreenSetup(mode, width, height, nullptr), 1);
    }

    // One open view over the screen above the panel, looking at (sx, sy).
    static void one_view(int32_t sx, int32_t sy)
    {
        init_world_view();
        WorldView& v = world_view(0);
        v.scroll_x = v.previous_scroll_x = sx;
        v.scroll_y = v.previous_scroll_y = sy;
        view_state().view_area = ViewRect{0, 0, ga_screen().screen_width, screen_layout().panel_top};
        dirty_grid_reset();
    }

    uint8_t& pixel(int x, int y) { return work[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]; }
    static uint8_t* pixbuff() { return pixel_buffer_data(); }
};
